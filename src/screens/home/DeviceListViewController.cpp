/*
 * Builds the smart-device page in code: a hidden 44 pt strip and a full-size grid. It creates its
 * presenter on load and wires the grid to itself on each appearance. Tiles are drawn straight from
 * presenter->smartDeviceList, so a grid index is an index into that list, and taps hand those
 * indices back to the presenter. While the page is in front, it listens as the connectivity
 * manager's message delegate. The presenter calls back through DeviceListViewProtocol, and those
 * calls move to the main thread before touching the UI.
 */
#include "screens/home/DeviceListViewController.hpp"

#include "app/model/StoredKeys.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Storyboard.hpp"
#include "screens/common/FanDisconnectDelegate.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "screens/common/SetupScreens.hpp"
#include "screens/common/ZonePlaceHolderCVCell.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/Helper.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/Toast.hpp"

using namespace platform::ui;
using platform::runOnMainWhileAlive;
using platform::whileAlive;

std::shared_ptr<DeviceListViewController> DeviceListViewController::instantiate() {
  return instantiateScene<DeviceListViewController>();
}

DeviceListViewController::~DeviceListViewController() {
  // detach stops the presenter's timer and observers and drops its weak view, so nothing calls
  // back into the controller as it goes away.
  if (presenter) presenter->detach();
  presenter.reset();
}

void DeviceListViewController::loadView() {
  ViewController::loadView();
  // The strip and grid are held weakly; the view hierarchy keeps them alive.
  auto strip = std::make_shared<View>(Rect{0, 0, view()->frame().width(), 44});
  auto tiles = std::make_shared<CollectionView>(view()->bounds(), nullptr);
  view()->addSubview(strip);
  view()->addSubview(tiles);
  navigatioView = strip;
  deviceListCollectionView = tiles;
}

void DeviceListViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  if (auto strip = navigatioView.lock()) strip->setHidden(true);
  // The presenter, and with it the clearing of stored live times, is made once per load, before
  // the first appearance.
  presenter = DeviceListPresenter::create();
  presenter->view = weakAs<DeviceListViewProtocol>();
  presenter->addObservers();
}

void DeviceListViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  AnalyticsManager::shared().logScreenView("SmartDevice_View", "DeviceListViewController");
}

void DeviceListViewController::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  // Cells, data source and layout are set up on appearance, so before the first viewDidAppear the
  // grid shows nothing.
  if (auto tiles = deviceListCollectionView.lock()) {
    tiles->registerClass<SmartDeviceCVCell>(SmartDeviceCVCell::kReuseIdentifier);
    tiles->registerNib(ZonePlaceHolderCVCell::kReuseIdentifier, ZonePlaceHolderCVCell::kReuseIdentifier);
    tiles->setDataSource(weakAs<CollectionViewDataSource>());
    tiles->setDelegate(weakAs<CollectionViewDelegate>());
    tiles->setCollectionViewLayout(std::make_shared<CollectionViewFlowLayout>());
    tiles->backgroundColor = Color::clear();
  }
  view()->backgroundColor = Color::systemGroupedBackground();
  if (!Reachability::isConnectedToNetwork()) Helper::showToast("Please make sure your Internet is ON");
  // Joined here and left in viewWillDisappear, so connectivity messages reach this page only while
  // it is in front.
  ConnectivityManager::shared().messageDelegate.hear(weakAs<StatusMessageDelegate>());
  // The first frame lists the fans; a later appearance refreshes them as the
  // cache answers.
  if (presenter) appeared_ ? presenter->getData() : presenter->getDataNow();
  appeared_ = true;
  setNavigationBarHidden(*this, true);
  setTabBarHidden(*this, false);
  // A new banner is made on each appearance. It is shown only while a set-up MAC is stored, and
  // removeStatusMessage takes it down.
  banner = std::make_shared<FanConnectionAlertView>();
  if (platform::UserDefaults::standard().stringIfPresent(user_default::kConfigMacAddress))
    banner->show(this, "Please wait while ensuring a secure connection with your fan");
}

void DeviceListViewController::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  ConnectivityManager::shared().messageDelegate.leave(this);
  removeStatusMessage();
}

IndicatorInfo DeviceListViewController::indicatorInfo(PagingTabStrip&) { return {kTitle, nullptr, kTitle}; }

// ---- For the presenter ----

void DeviceListViewController::reloadList() {
  // The presenter may ask from another thread; the reload moves to the main thread first.
  runOnMainWhileAlive(this, [](DeviceListViewController& self) {
    if (auto tiles = self.deviceListCollectionView.lock()) tiles->reloadData();
  });
}

void DeviceListViewController::showMessage(const std::string& message) {
  // The toast is always queued, even from the main thread, so it shows after the current work.
  platform::DispatchQueue::main().async([message] { Helper::showToast(message); });
}

void DeviceListViewController::showFanDisconnected(std::shared_ptr<WifiFan> fan) {
  if (!fan) return;
  // The tab bar stays hidden while the card is open. If the card cannot open, the bar comes back
  // at once; otherwise showTabBar brings it back when the card is done.
  setTabBarHidden(*this, true);
  if (!setup_screens::openFanDisconnected(*this, std::move(fan), weakAs<FanDisconnectDelegate>()))
    setTabBarHidden(*this, false);
}

void DeviceListViewController::showTabBar() { setTabBarHidden(*this, false); }

// ---- Tiles ----

void DeviceListViewController::didTapMenu(size_t index) {
  // The index is checked against the current list; only Wi-Fi fans open a screen.
  if (!presenter || index >= presenter->smartDeviceList.size()) return;
  if (presenter->smartDeviceList[index]->type() == DeviceType::wifiFan) openDeviceScreen(index);
}

void DeviceListViewController::didTapPower(size_t index) {
  if (presenter) presenter->toggleDevice(index);
}

void DeviceListViewController::openDeviceScreen(size_t index) {
  // Relies on didTapMenu having checked the presenter and the index.
  auto fan = std::dynamic_pointer_cast<WifiFan>(presenter->smartDeviceList[index]);
  if (!fan || DeviceListPresenter::isUnderSetUp(fan->macAddress)) return;
  setup_screens::openWifiFanControl(*this, fan);
}

void DeviceListViewController::addNewDevcie() {
  setup_screens::openAddDevice(*this, false);
}

void DeviceListViewController::showDeleteAlert(size_t index) {
  auto alert = std::make_shared<AlertController>("Delete Device", "Are you sure?", AlertController::Style::Alert);
  alert->addAction(std::make_shared<AlertAction>("Cancel", AlertAction::Style::Default));
  alert->addAction(
      std::make_shared<AlertAction>("Delete", AlertAction::Style::Destructive,
                                    whileAlive(this, [index](DeviceListViewController& self, AlertAction&) {
                                      if (self.presenter) self.presenter->deleteDevice(index);
                                    })));
  present(alert, true);
}

// ---- Connectivity messages ----

void DeviceListViewController::showStatusMessage(ConnectionError code, DeviceIdentifier family) {
  // Messages for the ble family are ignored; other families show the code's raw value as a toast.
  if (family != DeviceIdentifier::ble) Toast::show(rawValue(code));
}

void DeviceListViewController::removeStatusMessage() {
  if (banner) banner->removeFromSuperview();
}

// ---- Collection view ----

int DeviceListViewController::numberOfItemsInSection(CollectionView&, int) {
  // An empty or missing list still shows one tile: the placeholder.
  return isEmpty() ? 1 : static_cast<int>(presenter->smartDeviceList.size());
}

std::shared_ptr<CollectionViewCell> DeviceListViewController::cellForItemAt(CollectionView& tiles,
                                                                            const IndexPath& path) {
  if (isEmpty()) {
    auto cell = std::dynamic_pointer_cast<ZonePlaceHolderCVCell>(
        tiles.dequeueReusableCell(ZonePlaceHolderCVCell::kReuseIdentifier, path));
    if (!cell) return std::make_shared<CollectionViewCell>();
    cell->configureForDevice();
    // Targets are removed before one is added, so a reused placeholder cell does not collect
    // handlers.
    cell->addDeviceButton->removeTarget(this);
    cell->addDeviceButton->addTarget(this, [this](Control&) { addNewDevcie(); }, TouchUpInside);
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<SmartDeviceCVCell>(
      tiles.dequeueReusableCell(SmartDeviceCVCell::kReuseIdentifier, path));
  if (!cell) return std::make_shared<CollectionViewCell>();
  cell->delegate = weakAs<SmartDeviceOperationDelegate>();
  const auto item = static_cast<size_t>(path.item());
  const auto& list = presenter->smartDeviceList;
  // An item beyond the list configures the cell with null instead of reading out of range.
  cell->configure(item < list.size() ? list[item].get() : nullptr, item);
  return cell;
}

void DeviceListViewController::didSelectItemAt(CollectionView&, const IndexPath& path) {
  // A tap on a fan tile toggles its power like the power button; taps on the placeholder and
  // negative items are ignored.
  if (!isEmpty() && path.item() >= 0) presenter->toggleDevice(static_cast<size_t>(path.item()));
}

std::optional<Size> DeviceListViewController::sizeForItemAt(CollectionView& tiles, const IndexPath&) {
  // The placeholder fills the grid. Fan tiles are width / 2.25 wide; for example, a 360 pt grid
  // gives 160 pt tiles.
  if (isEmpty()) return tiles.frame().size;
  return Size{tiles.frame().width() / 2.25, kTileHeight};
}

std::optional<EdgeInsets> DeviceListViewController::insetForSectionAt(CollectionView&, int) {
  return EdgeInsets{10, 10, 5, 10};
}
