/*
 * Hosts the Care pager: loadView builds the 85-point header with two buttons, viewDidLoad tags
 * them 100 and 200 and selects the rooms page, and the pager's callbacks keep segmentChangeIndex
 * in step with the page shown. Each page gets this controller as its power-on delegate, and
 * powerOn passes the room or device, with a shared pointer to this controller, to a CarePresenter
 * made on each appearance. Bluetooth connection statuses are shown as toasts.
 */
#include "screens/places/CareViewController.hpp"

#include "connectivity/ConnectivityManager.hpp"
#include "platform/ui/Storyboard.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "screens/places/CareDevicesViewController.hpp"
#include "screens/places/CareRoomsViewController.hpp"
#include "screens/places/PagerChrome.hpp"
#include "utilities/ColorHelpers.hpp"
#include "utilities/Toast.hpp"
#include "utilities/ViewControllerExtensions.hpp"

using namespace platform::ui;

std::shared_ptr<CareViewController> CareViewController::instantiate() { return instantiateScene<CareViewController>(); }

CareViewController::CareViewController() : PagingTabStrip(Style::Segmented), careBlue(colorFromHex("#465AEF")) {}

CareViewController::~CareViewController() = default;

void CareViewController::loadView() {
  PagingTabStrip::loadView();
  // Button taps come back with the button's tag, set to 100 or 200 in viewDidLoad.
  auto h = pager_chrome::makeHeader(85, "Rooms", "Appliances", this, [this](int tag) { selectSegment(tag); });
  auto height = LayoutConstraint::make(h.view.get(), LayoutAttribute::Height, LayoutRelation::Equal, nullptr,
                                       LayoutAttribute::NotAnAttribute, 1, 85);
  h.view->addConstraint(height);
  view()->insertSubview(h.view, 0);
  navigationView = h.view;
  navigationTitleLabel = h.title;
  navigationSubTitleLabel = h.subtitle;
  navigationHeightCnstrnt = height;
  segmentedView = h.segments;
  roomsButton = h.first;
  devicesButton = h.second;
}

void CareViewController::viewDidLoad() {
  // Set before the base class's viewDidLoad runs, so that call already sees the colour.
  settings.segmentedControlColor = Color::systemBlue();
  PagingTabStrip::viewDidLoad();
  pager_chrome::styleHeader(navigationView.lock().get(), navigationTitleLabel.lock().get(),
                            navigationSubTitleLabel.lock().get(), "Care");
  if (auto b = roomsButton.lock()) b->tag = kRoomsTag;
  if (auto b = devicesButton.lock()) b->tag = kDevicesTag;
  if (auto frame = segmentedView.lock()) pager_chrome::styleFrame(*frame, careBlue);
  selectSegment(kRoomsTag);
  setStatusBarColor(*this);
  if (auto height = navigationHeightCnstrnt.lock()) height->constant = 85;
}

void CareViewController::viewWillAppear(bool animated) {
  PagingTabStrip::viewWillAppear(animated);
  presenter = std::make_shared<CarePresenter>();
  presenter->view = weakAs<CareViewProtocol>();
  if (auto title = navigationTitleLabel.lock()) title->setText("Care with love");
  // Registered while shown; viewWillDisappear leaves the same delegate slot before the presenter
  // is dropped.
  ConnectivityManager::shared().messageDelegate.hear(weakAs<StatusMessageDelegate>());
}

void CareViewController::viewWillDisappear(bool animated) {
  PagingTabStrip::viewWillDisappear(animated);
  ConnectivityManager::shared().messageDelegate.leave(this);
  if (presenter) presenter->view.reset();
  presenter.reset();
}

std::vector<ViewControllerPtr> CareViewController::viewControllersForPagerTabStrip() {
  // Order matters: the rooms page must be index 0 and the devices page index 1, the indices
  // selectSegment and updateIndicator use.
  std::vector<ViewControllerPtr> pages;
  auto self = weakAs<PowerOnRoomOrDeviceDelegate>();
  if (auto rooms = CareRoomsViewController::instantiate()) {
    rooms->powerOnDelegate = self;
    pages.push_back(rooms);
  }
  if (auto devices = CareDevicesViewController::instantiate()) {
    devices->powerOnDelegate = self;
    pages.push_back(devices);
  }
  return pages;
}

void CareViewController::selectSegment(int tag) {
  const bool first = tag == kRoomsTag;
  pager_chrome::highlight((first ? roomsButton : devicesButton).lock(), (first ? devicesButton : roomsButton).lock(),
                             careBlue);
  segmentedControl()->setSelectedSegmentIndex(first ? 0 : 1);
  // Example: a tap on the devices button sets index 1, reads it back and stores 200, then moves
  // the pager to page 1 with animation.
  segmentChangeIndex = segmentedControl()->selectedSegmentIndex() == 0 ? kRoomsTag : kDevicesTag;
  shouldUpdateSegmentedControl = false;
  moveToViewController(first ? 0 : 1, true);
}

void CareViewController::updateIndicator(int, int toIndex) { segmentChangeIndex = toIndex != 0 ? kDevicesTag : kRoomsTag; }

void CareViewController::scrollViewDidEndDecelerating(ScrollView& scrollView) {
  // Example: a swipe to page 1 sets 200 in updateIndicator; when the container stops,
  // selectSegment(200) moves the highlight to the devices button. Other scroll views are ignored.
  if (&scrollView == containerView().get() && segmentChangeIndex) selectSegment(*segmentChangeIndex);
}

void CareViewController::powerOn(const std::shared_ptr<Room>& room, const std::shared_ptr<Device>& device) {
  if (!presenter) return;
  auto self = shared_from_this();
  // A room wins when both are given; the presenter gets a shared pointer to this controller.
  if (room) return presenter->toggleRoom(room, self);
  if (device) presenter->toggleDevice(device, self);
}

void CareViewController::showStatusMessage(ConnectionError code, DeviceIdentifier family) {
  // Statuses of other device families are dropped without a message.
  if (family == DeviceIdentifier::ble) Toast::show(rawValue(code));
}
