/*
 * Builds the place screen's header views in code, styles the pager's button bar and supplies one
 * floor page per entry of the presenter's place list. Each appearance creates a fresh presenter,
 * fills it synchronously from the cache and registers for switch-update notifications, which
 * re-read the cache; each disappearance removes the observer and drops the presenter. Floor pages
 * call back through FloorActionDelegate: opening a room, a room menu built after an asynchronous
 * count of loads that are on, and master on/off confirmations whose "Yes" asks the presenter to
 * send the commands. Callbacks built with whileAlive receive the controller as a reference instead
 * of capturing it directly.
 */
#include "screens/home/PlaceViewController.hpp"

#include "app/model/AppNotifications.hpp"
#include "app/model/CurrentPlace.hpp"
#include "app/model/StoredKeys.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Storyboard.hpp"
#include "platform/ui/TabBarController.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/common/SetupScreens.hpp"
#include "screens/common/SuccessViewController.hpp"
#include "screens/home/RoomViewController.hpp"
#include "screens/places/DeviceTypeViewController.hpp"
#include "screens/places/RenameViewController.hpp"
#include "screens/places/RoomLoadCounter.hpp"
#include "screens/places/RoomTexts.hpp"
#include "screens/places/SwitchboardCommands.hpp"
#include "utilities/StringExtensions.hpp"
#include "utilities/Toast.hpp"

using namespace platform::ui;
using platform::runOnMainWhileAlive;
using platform::whileAlive;

namespace {

// The messages end in a space because the room's or place's name is appended after them.
constexpr const char* kTurnOnTitle = "Turn on Everything?";
constexpr const char* kTurnOffTitle = "Turn off Everything?";
constexpr const char* kTurnOnMessage = "Do you want to turn on everything in ";
constexpr const char* kTurnOffMessage = "Do you want to turn off everything in ";

}  // namespace

std::shared_ptr<PlaceViewController> PlaceViewController::instantiate() {
  return instantiateScene<PlaceViewController>();
}

// Only matters if the controller dies while still registered; viewWillDisappear normally removes
// the observer and clears the token first.
PlaceViewController::~PlaceViewController() {
  if (updateObserver_) platform::NotificationCenter::defaultCenter().removeObserver(*updateObserver_);
}

bool PlaceViewController::isSmartLoads(const std::optional<std::string>& roomType) {
  // A missing room type is never Smart Loads; otherwise both strings go through iconBase and are
  // compared.
  return roomType && room_texts::iconBase(roomType) == room_texts::iconBase(std::string("Smart Loads"));
}

void PlaceViewController::loadView() {
  PagingTabStrip::loadView();
  // The header gets a fixed 375 by 90 frame.
  auto header = std::make_shared<View>(Rect{0, 0, 375, 90});
  auto title = std::make_shared<Label>();
  auto subtitle = std::make_shared<Label>();
  auto add = std::make_shared<Button>();
  add->accessibilityLabel = "Add device";
  header->addSubview(title);
  header->addSubview(subtitle);
  header->addSubview(add);
  auto shadow = std::make_shared<View>();
  view()->addSubview(header);
  view()->addSubview(shadow);
  // A height constraint on the button bar with no second item; viewControllersForPagerTabStrip
  // later sets its constant to kPagingHeight when floor pages exist, or to 0 for the placeholder
  // page.
  auto height = LayoutConstraint::make(buttonBarView().get(), LayoutAttribute::Height, LayoutRelation::Equal, nullptr,
                                       LayoutAttribute::NotAnAttribute, 1, 0);
  buttonBarView()->addConstraint(height);
  // These members are weak, so the views stay alive only through whatever the view hierarchy holds
  // after addSubview.
  navigationView = header;
  navigationTitleLabel = title;
  navigationSubTitleLabel = subtitle;
  addDeviceButton = add;
  pageHeaderShadowView = shadow;
  pagingViewHeight = height;
}

void PlaceViewController::viewDidLoad() {
  settings.buttonBarBackgroundColor = Color::systemGroupedBackground();
  settings.buttonBarItemBackgroundColor = Color::systemGroupedBackground();
  settings.buttonBarItemFont = Font::systemFont(13);
  settings.buttonBarItemTitleColor = Color::gray();
  settings.buttonBarMinimumLineSpacing = 0;
  settings.buttonBarLeftContentInset = 15;
  settings.buttonBarRightContentInset = 15;
  settings.buttonBarItemsShouldFillAvailableWidth = false;
  settings.selectedBarBackgroundColor = Color(0.2823529411764706, 0.3843137254901961, 0.9215686274509803, 1.0);
  settings.selectedBarHeight = 8;
  settings.selectedBarRoundedEnds = true;
  PagingTabStrip::viewDidLoad();
  // The header sits above the pager but starts hidden.
  if (auto header = navigationView.lock()) {
    view()->bringSubviewToFront(header.get());
    header->setHidden(true);
  }
  if (auto shadow = pageHeaderShadowView.lock()) {
    shadow->layer().shadowColor = Color::black();
    shadow->layer().shadowOpacity = 1.0;
    shadow->layer().shadowRadius = 6.0;
    shadow->layer().masksToBounds = false;
  }
  buttonBarView()->setClipsToBounds(true);
  view()->backgroundColor = Color::systemGroupedBackground();
  containerView()->backgroundColor = Color::systemGroupedBackground();
  if (auto add = addDeviceButton.lock()) {
    add->tintColor = Color::whiteColor();
    add->setImage(Image::named("add_icon"));
    // The handler captures this directly rather than through whileAlive.
    add->addTarget(this, [this](Control&) { addDeviceButtonAction(); }, TouchUpInside);
  }
  // Stores "zone" as the current view type on every load.
  platform::UserDefaults::standard().set(user_default::kViewType, "zone");
}

void PlaceViewController::viewWillAppear(bool animated) {
  // The base class always gets false, whatever animated is.
  PagingTabStrip::viewWillAppear(false);
  // A new presenter on each appearance; it refers back to this screen only weakly, through the
  // protocol.
  presenter = std::make_shared<PlaceViewPresenter>();
  presenter->view = weakAs<PlaceViewProtocol>();
  // At once: the frame drawn as the screen appears shows the floors, never
  // the "No floors" page the pager was built with, nor pages of an earlier
  // read that a renamed room or a switched load has made untrue.
  if (auto placeUid = currentPlaceUidIfPresent()) {
    // With no current place nothing is fetched, and the pager keeps the pages it already has.
    presenter->fetchPlaceNow(*placeUid);
    refresh();
  }
  // The token is cleared in viewWillDisappear, so each appearance registers exactly one observer.
  if (!updateObserver_) {
    updateObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        AppNotification::updateSwitchesUI,
        whileAlive(this, [](PlaceViewController& self, const auto&) { self.reloadPlaceInfo(); }));
  }
  if (auto* tabs = tabBarController()) tabs->tabBar().setHidden(false);
  ConnectivityManager::shared().messageDelegate.hear(weakAs<StatusMessageDelegate>());
  (void)animated;
}

void PlaceViewController::viewDidAppear(bool animated) {
  PagingTabStrip::viewDidAppear(animated);
  ConnectivityManager::shared().messageDelegate.leave(this);
}

void PlaceViewController::viewWillDisappear(bool animated) {
  PagingTabStrip::viewWillDisappear(animated);
  if (updateObserver_) platform::NotificationCenter::defaultCenter().removeObserver(*updateObserver_);
  updateObserver_.reset();
  // The weak back-pointer is cleared before the presenter is dropped, so anything still holding
  // the presenter (floorPresenter hands it out) can no longer call into this screen.
  if (presenter) presenter->view.reset();
  presenter.reset();
}

IndicatorInfo PlaceViewController::indicatorInfo(PagingTabStrip&) { return IndicatorInfo{"Place", nullptr, "Place"}; }

std::vector<ViewControllerPtr> PlaceViewController::viewControllersForPagerTabStrip() {
  std::vector<ViewControllerPtr> pages;
  auto height = pagingViewHeight.lock();
  std::weak_ptr<FloorActionDelegate> self = weakAs<FloorActionDelegate>();
  if (presenter) {
    for (const auto& model : presenter->placeList) {
      // A floor with no floor object, or with no name, gets an empty title; every page shares the
      // presenter's loadsOn and has this screen as its weak delegate.
      auto page = FloorViewController::open(model.floor ? model.floor->name.value_or("") : "", model,
                                            presenter->loadsOn, self);
      if (!page) continue;
      page->modalPresentationStyle = ModalPresentationStyle::OverFullScreen;
      // Any floor page at all shows the button bar at its 50-point height.
      if (height) height->constant = kPagingHeight;
      pages.push_back(page);
    }
  }
  // The placeholder page has no model, no load counts and no delegate, and the bar's height drops
  // to 0; if even that page fails to open, the pager gets an empty list.
  if (pages.empty()) {
    auto page = FloorViewController::open("No floors", std::nullopt, {}, {});
    if (!page) return {};
    page->modalPresentationStyle = ModalPresentationStyle::OverFullScreen;
    if (height) height->constant = 0;
    pages.push_back(page);
  }
  // Swiping between pages works only with two or more pages; a place with one floor stays fixed.
  containerView()->isScrollEnabled = pages.size() >= 2;
  return pages;
}

void PlaceViewController::addDeviceButtonAction() {
  setup_screens::openAddDevice(*this, false);
}

void PlaceViewController::reloadPlaceInfo() {
  // Without a presenter (before the first appearance or after a disappearance), a notification
  // changes nothing.
  if (!presenter) return;
  // New states are in the cache: redraw them, without asking the boards again.
  if (auto placeUid = currentPlaceUidIfPresent()) presenter->fetchPlace(*placeUid, false);
}

void PlaceViewController::reloadUI() {
  runOnMainWhileAlive(this, [](PlaceViewController& self) { self.refresh(); });
}

void PlaceViewController::refresh() {
  // The pager is rebuilt only when the list has floors, so an empty read leaves the current pages
  // in place.
  if (presenter && !presenter->placeList.empty()) reloadPagerTabStripView();
  const std::string name = presenter ? presenter->place.name.value_or("") : "";
  if (auto title = navigationTitleLabel.lock()) {
    title->setText("Welcome Home");
    title->textColor = Color::whiteColor();
  }
  // The subtitle shows the name title-cased, while user defaults get the raw name, which is empty
  // when there is no presenter or no name.
  if (auto subtitle = navigationSubTitleLabel.lock()) subtitle->setText(room_texts::titleCased(name));
  platform::UserDefaults::standard().set(user_default::kPlaceName, name);
}

void PlaceViewController::showSuccess(const SuccessAlertStruct& content) {
  runOnMainWhileAlive(this, [content](PlaceViewController& self) { self.presentSuccess(content); });
}

void PlaceViewController::presentSuccess(const SuccessAlertStruct& content) {
  SuccessViewController::present(*this, content);
}

void PlaceViewController::editDidSucceed(bool isName) {
  presentSuccess(isName ? SuccessAlertStruct::roomRenamed() : SuccessAlertStruct::roomTypeChanged());
}

void PlaceViewController::showStatusMessage(ConnectionError code, DeviceIdentifier family) {
  // Messages for the wifi family are dropped; any other family shows a toast with the code's raw
  // value.
  platform::DispatchQueue::main().async([code, family] {
    if (family != DeviceIdentifier::wifi) Toast::show(rawValue(code));
  });
}

void PlaceViewController::openRoom(const std::shared_ptr<Room>& room) {
  if (!room) return;
  RoomViewController::open(*this, room, isSmartLoads(room->roomType));
}

void PlaceViewController::showRoomMenu(const std::shared_ptr<Room>& room) {
  if (!room) return;
  // A room with no uuid is counted under an empty key. If the count fails, the menu is built with
  // 0 loads on, so it offers "Turn on Everything".
  const std::string uid = room->uuid.value_or("");
  RoomLoadCounter::countLoadsOn(
      {uid}, whileAlive(this, [room, uid](PlaceViewController& self, std::optional<RoomLoadCounter::Counts> counts) {
        self.presentRoomMenu(room, counts ? (*counts)[uid] : 0);
      }));
}

void PlaceViewController::presentRoomMenu(const std::shared_ptr<Room>& room, int64_t loadsOn) {
  auto sheet = std::make_shared<AlertController>(std::nullopt, std::nullopt, AlertController::Style::ActionSheet);
  using Style = AlertAction::Style;
  // A helper that adds one action; each run closure reaches the controller only through
  // whileAlive.
  auto action = [&](const char* title, Style style, std::function<void(PlaceViewController&)> run) {
    sheet->addAction(std::make_shared<AlertAction>(
        title, style, whileAlive(this, [run](PlaceViewController& self, AlertAction&) { run(self); })));
  };
  action("Rename Room", Style::Default, [room](PlaceViewController& self) {
    RenameViewController::open(self, room, self.weakAs<EditSucessDelegate>(), false);
  });
  action("Edit Room Icon", Style::Default, [room](PlaceViewController& self) {
    DeviceTypeViewController::open(self, room, self.weakAs<EditSucessDelegate>(), false);
  });
  // The care entry flips with the room's favourite flag; a missing flag counts as not in Care.
  const bool inCare = room->favourite.value_or(false);
  action(inCare ? "Remove from Care" : "Add to Care", Style::Default, [room, inCare](PlaceViewController& self) {
    if (!self.presenter) return;
    if (inCare) {
      self.presenter->removeRoomFromCare(room);
    } else {
      self.presenter->addRoomToCare(room);
    }
  });
  const bool qualifies = !room->switchboards || switchboard_commands::hasSwitchBoard(*room);
  // With at least one load on, the menu offers a destructive turn-off (state 0); otherwise it
  // offers turn-on (state 1). For example, a count of 3 gives "Turn off Everything".
  if (qualifies && loadsOn >= 1) {
    action("Turn off Everything", Style::Destructive,
           [room](PlaceViewController& self) { self.confirmRoomMasterOnOff(room, 0); });
  } else if (qualifies) {
    action("Turn on Everything", Style::Default,
           [room](PlaceViewController& self) { self.confirmRoomMasterOnOff(room, 1); });
  }
  // Cancel carries no handler.
  sheet->addAction(std::make_shared<AlertAction>("Cancel", Style::Cancel));
  present(sheet, false);
}

void PlaceViewController::confirmRoomMasterOnOff(const std::shared_ptr<Room>& room, int state) {
  // Only state 1 means on; any other value builds the turn-off alert, e.g. "Do you want to turn
  // off everything in " followed by the room name capitalized word by word.
  const bool on = state == 1;
  auto alert = std::make_shared<AlertController>(
      on ? kTurnOnTitle : kTurnOffTitle,
      std::string(on ? kTurnOnMessage : kTurnOffMessage) + capitalizedWords(room->name.value_or("")),
      AlertController::Style::Alert);
  alert->addAction(std::make_shared<AlertAction>("No", AlertAction::Style::Default));
  alert->addAction(std::make_shared<AlertAction>("Yes", AlertAction::Style::Default,
                                                 whileAlive(this, [room](PlaceViewController& self, AlertAction&) {
                                                   // If the screen has disappeared before "Yes" is
                                                   // tapped, there is no presenter and nothing is sent.
                                                   if (self.presenter)
                                                     self.presenter->roomMasterOnOff(
                                                         room, self.weakAs<StatusMessageDelegate>());
                                                 })));
  present(alert, false);
}

void PlaceViewController::confirmMasterOnOff(const std::optional<std::vector<std::shared_ptr<Room>>>& rooms,
                                             int state, const std::string& name) {
  const bool on = state == 1;
  // Unlike the room alert, this one appends the given name as it is.
  auto alert = std::make_shared<AlertController>(on ? kTurnOnTitle : kTurnOffTitle,
                                                 std::string(on ? kTurnOnMessage : kTurnOffMessage) + name,
                                                 AlertController::Style::Alert);
  alert->addAction(std::make_shared<AlertAction>("No", AlertAction::Style::Default));
  alert->addAction(std::make_shared<AlertAction>("Yes", AlertAction::Style::Default,
                                                 whileAlive(this, [rooms, on](PlaceViewController& self, AlertAction&) {
                                                   // A missing room list sends nothing; the flag goes
                                                   // back to 1 for on or 0 for off.
                                                   if (self.presenter && rooms)
                                                     self.presenter->sendMasterOnOff(
                                                         rooms, on ? 1 : 0, self.weakAs<StatusMessageDelegate>());
                                                 })));
  present(alert, false);
}
