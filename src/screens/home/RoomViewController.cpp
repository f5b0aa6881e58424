/*
 * Runs the room screen. open() pushes it with the room's uid and name, and loadView builds the
 * header and the tile grid. Each time the screen appears it makes a fresh RoomPresenter; the
 * presenter's room has already been read, so it is drawn before that frame, together with an
 * on-load count read at once. Later redraws come through reloadUI, which draws the tiles and title
 * first and then reads the count asynchronously for the status line. The status button, the room
 * menu and the confirmation alert each read the count before choosing between on and off. A tap on
 * a tile toggles that load through the presenter, and a tile's menu button opens the gateway card
 * or the load palette by index.
 */
#include "screens/home/RoomViewController.hpp"

#include "app/model/Device.hpp"
#include "app/model/GatewayDevice.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Layer.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/TabBarController.hpp"
#include "screens/common/SuccessViewController.hpp"
#include "screens/home/RoomViewCell.hpp"
#include "screens/home/SwitchPalateViewController.hpp"
#include "screens/places/DeviceTypeViewController.hpp"
#include "screens/places/RenameViewController.hpp"
#include "screens/places/SwitchboardCommands.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/Helper.hpp"
#include "utilities/StringExtensions.hpp"
#include "utilities/Toast.hpp"
#include "utilities/ViewControllerExtensions.hpp"

using namespace platform::ui;

using platform::runOnMainWhileAlive;
using platform::whileAlive;

std::shared_ptr<RoomViewController> RoomViewController::open(ViewController& opener, const std::shared_ptr<Room>& room,
                                                             bool isSmartLoads) {
  // Without a room nothing is pushed and the result is null. The uid stored in the block is what
  // viewWillAppear hands to the presenter.
  if (!room) return nullptr;
  return pushScene<RoomViewController>(opener, false, [&](RoomViewController& screen) {
    screen.setTitle(capitalizedWords(room->name.value_or("")));
    screen.roomUid_ = room->uuid;
    screen.roomName_ = room->name.value_or("");
    screen.isSmartLoads_ = isSmartLoads;
    screen.modalPresentationStyle = ModalPresentationStyle::OverFullScreen;
  });
}

std::shared_ptr<RoomViewController> RoomViewController::instantiate() {
  return instantiateScene<RoomViewController>();
}

void RoomViewController::loadView() {
  ViewController::loadView();
  auto header = std::make_shared<View>();
  auto back = std::make_shared<Button>();
  back->setTitle("< Back");
  // Back pops the navigation stack. With no navigation controller the tap does nothing.
  back->addTarget(this, [this](Control&) {
    if (auto* navigation = navigationController()) navigation->popViewController(true);
  }, TouchUpInside);
  auto title = std::make_shared<Label>();
  auto menu = std::make_shared<Button>();
  menu->setTitle("Menu");
  auto status = std::make_shared<Button>();
  status->addTarget(this, [this](Control&) { masterOnOffAction(); }, TouchUpInside);
  auto line = std::make_shared<Label>();
  auto tiles = std::make_shared<CollectionView>();
  tiles->registerClass<RoomViewCell>(RoomViewCell::kReuseIdentifier);
  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{back, title, menu, status, line})
    header->addSubview(v);
  view()->addSubview(header);
  view()->addSubview(tiles);
  navigationView = header;
  backButton = back;
  titleLabel = title;
  menuButton = menu;
  statusButton = status;
  statusLabel = line;
  collectionView = tiles;
  // The status button and line stay hidden until updateStatusButton learns the room has at least
  // one load.
  status->setHidden(true);
  line->setHidden(true);
}

void RoomViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  setupUI();
}

void RoomViewController::setupUI() {
  if (auto* tabs = tabBarController()) tabs->tabBar().setHidden(true);
  setStatusBarColor(*this);
  setupCollectionView();
  if (auto menu = menuButton.lock()) menu->addTarget(this, [this](Control&) { showRoomMenu(); }, TouchUpInside);
  if (auto header = navigationView.lock()) header->layer().contents = Image::named("roomDetailHeader");
  setStatusBarColor(*this);
}

void RoomViewController::setupCollectionView() {
  auto tiles = collectionView.lock();
  if (!tiles) return;
  // The data source and delegate are this screen, passed through weak references.
  tiles->setDataSource(weakAs<CollectionViewDataSource>());
  tiles->setDelegate(weakAs<CollectionViewDelegate>());
  auto layout = std::make_shared<CollectionViewFlowLayout>();
  layout->scrollDirection = CollectionViewFlowLayout::ScrollDirection::Vertical;
  tiles->setCollectionViewLayout(layout);
  view()->backgroundColor = Color::systemGroupedBackground();
  tiles->backgroundColor = Color::clear();
}

void RoomViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // A new presenter is made on every appearance. create reads the room synchronously, so userRoom
  // and devices are already filled when drawRoom runs below.
  presenter = RoomPresenter::create(roomUid_);
  // The view is set only after create returns, so only work the presenter queued can reach the
  // screen.
  presenter->view = weakAs<RoomViewProtocol>();
  // The presenter read the room at once; its count too, so that the first
  // frame shows the room as it is, never an empty room.
  updateStatusButton(RoomPresenter::countOnLoadsNow(presenter->userRoom->uuid.value_or("")), drawRoom());
  // Connectivity codes are heard only while the screen is shown; viewWillDisappear stops them.
  ConnectivityManager::shared().messageDelegate.hear(weakAs<StatusMessageDelegate>());
  AnalyticsManager::shared().logScreenView("Corvane_Room", "RoomViewController");
}

void RoomViewController::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  ConnectivityManager::shared().messageDelegate.leave(this);
  if (!presenter) return;
  // Observers are removed and the view link is cut before the presenter is dropped. A notification
  // or cache reply that arrives later then has no path back to this screen.
  presenter->removeObservers();
  presenter->view.reset();
  presenter.reset();
}

void RoomViewController::reloadUI() {
  // The body runs on the main queue and only while the screen lives, so presenter replies from any
  // queue may call this.
  runOnMainWhileAlive(this, [](RoomViewController& self) {
    if (!self.presenter) return;
    // The total comes from the room at once, and the on-count arrives later. For example, 6 loads
    // with 2 on gives "2 Active / 6 Devices".
    const int64_t total = self.drawRoom();
    RoomPresenter::countOnLoads(self.presenter->userRoom->uuid.value_or(""),
                                whileAlive(&self, [total](RoomViewController& screen, std::optional<int64_t> on) {
                                  screen.updateStatusButton(on, total);
                                }));
  });
}

int64_t RoomViewController::drawRoom() {
  const auto& room = *presenter->userRoom;
  // The grid is reloaded only when there is at least one tile. The title is set from the room
  // every time.
  if (!presenter->devices.empty())
    if (auto tiles = collectionView.lock()) tiles->reloadData();
  if (auto title = titleLabel.lock()) title->setText(capitalizedWords(room.name.value_or("")));
  return switchboard_commands::loadCount(room);
}

// A missing count is read as 0. With a total of 0 the line and button are hidden and the image is
// left alone. Otherwise the image is "room_on" when any load is on and "floor_off" when none is.
void RoomViewController::updateStatusButton(std::optional<int64_t> on, int64_t total) {
  auto line = statusLabel.lock();
  auto status = statusButton.lock();
  if (line) line->setText(statusText(on.value_or(0), total));
  if (status && total >= 1) status->setImage(Image::named(statusImage(on.value_or(0))));
  if (line) line->setHidden(total < 1);
  if (status) status->setHidden(total < 1);
}

void RoomViewController::presentModally(std::shared_ptr<ViewController> screen) {
  screen->modalPresentationStyle = ModalPresentationStyle::FullScreen;
  present(std::move(screen), true);
}

void RoomViewController::showSuccess(const SuccessAlertStruct& content) {
  runOnMainWhileAlive(this, [content](RoomViewController& self) {
    if (auto popUp = SuccessViewController::instantiate()) {
      popUp->alertContent = content;
      self.presentModally(popUp);
    }
  });
}

void RoomViewController::showFailure(const std::string& message) {
  // The toast is queued on the main queue even when this is called there, so it never runs inside
  // the caller.
  platform::DispatchQueue::main().async([message] { Helper::showToast(message); });
}

void RoomViewController::editDidSucceed(bool isName) {
  showSuccess(isName ? SuccessAlertStruct::deviceNameChanged() : SuccessAlertStruct::deviceIconChanged());
}

void RoomViewController::showStatusMessage(ConnectionError code, DeviceIdentifier family) {
  // Only codes for the Bluetooth family show a toast, and the code's raw value is its text.
  if (family == DeviceIdentifier::ble) Toast::show(rawValue(code));
}

void RoomViewController::gatewayDidDelete() {
  if (auto* navigation = navigationController()) navigation->popViewController(true);
}

void RoomViewController::gatewayStatusDidDismiss() {
  // The result is ignored. The redraw that follows a new read comes back through reloadUI.
  if (presenter) presenter->fetchData([](bool) {});
}

void RoomViewController::masterOnOffAction() {
  // With no presenter it falls back to the uid the screen was opened with. No count, or 0 loads
  // on, asks to turn everything on; one load on or more asks to turn everything off.
  const std::string uuid = presenter ? presenter->userRoom->uuid.value_or("") : roomUid_.value_or("");
  RoomPresenter::countOnLoads(uuid, whileAlive(this, [](RoomViewController& self, std::optional<int64_t> on) {
                                self.confirmMasterOnOff(on.value_or(0) < 1);
                              }));
}

void RoomViewController::showRoomMenu() {
  auto sheet = std::make_shared<AlertController>(std::nullopt, std::nullopt, AlertController::Style::ActionSheet);
  sheet->addAction(std::make_shared<AlertAction>(
      "Rename Room", AlertAction::Style::Default,
      whileAlive(this, [](RoomViewController& self, AlertAction&) { self.openRename(); })));
  sheet->addAction(std::make_shared<AlertAction>(
      "Edit Room Icon", AlertAction::Style::Default,
      whileAlive(this, [](RoomViewController& self, AlertAction&) { self.openIconChoice(); })));
  // The Care entry's label follows the flag at menu time. The tap acts on a copy of the room taken
  // when tapped.
  const bool favourite = presenter && presenter->userRoom->favourite.value_or(false);
  sheet->addAction(std::make_shared<AlertAction>(
      favourite ? "Remove from Care" : "Add to Care", AlertAction::Style::Default,
      whileAlive(this, [favourite](RoomViewController& self, AlertAction&) {
        if (!self.presenter) return;
        const Room room = *self.presenter->userRoom;
        favourite ? self.presenter->removeRoomFromCare(room) : self.presenter->addRoomToCare(room);
      })));
  // The on/off entry appears when some board has type "SWITCH", or when the room has no board list
  // at all. A list without a switch board leaves the entry out.
  bool hasSwitch = false;
  const bool listed = presenter && presenter->userRoom->switchboards;
  if (listed)
    for (const auto& board : *presenter->userRoom->switchboards)
      hasSwitch = hasSwitch || (board->deviceType && *board->deviceType == "SWITCH");
  // The on/off entry needs the count; it is added once the count is read.
  RoomPresenter::countOnLoads(
      presenter ? presenter->userRoom->uuid.value_or("") : "",
      whileAlive(this, [sheet, hasSwitch, listed](RoomViewController& self, std::optional<int64_t> on) {
        // The sheet is presented only from the count's reply, after the on/off and Cancel entries
        // are added, so it waits for the cache.
        if (hasSwitch || !listed) {
          // One load on or more offers turning everything off in the destructive style; none
          // offers turning everything on.
          const bool turnOff = on.value_or(0) >= 1;
          sheet->addAction(std::make_shared<AlertAction>(
              turnOff ? "Turn off Everything" : "Turn on Everything",
              turnOff ? AlertAction::Style::Destructive : AlertAction::Style::Default,
              whileAlive(&self, [turnOff](RoomViewController& screen, AlertAction&) {
                screen.confirmMasterOnOff(!turnOff);
              })));
        }
        sheet->addAction(std::make_shared<AlertAction>("Cancel", AlertAction::Style::Cancel));
        self.present(sheet, false);
      }));
}

void RoomViewController::confirmMasterOnOff(bool turnOn) {
  const std::string name = presenter ? presenter->userRoom->name.value_or("") : "";
  auto alert = std::make_shared<AlertController>(
      turnOn ? "Turn on Everything" : "Turn off Everything",
      std::string(turnOn ? "Do you want to turn on everything in " : "Do you want to turn off everything in ") + name,
      AlertController::Style::Alert);
  alert->addAction(std::make_shared<AlertAction>("No", AlertAction::Style::Default));
  alert->addAction(std::make_shared<AlertAction>(
      "Yes", AlertAction::Style::Default, whileAlive(this, [](RoomViewController& self, AlertAction&) {
        // Yes hands the work to the presenter, which reads the count again before it builds the
        // commands. No only closes the alert.
        if (self.presenter) self.presenter->toggleMasterOnOff(platform::sharedSelf(self));
      })));
  present(alert, false);
}

void RoomViewController::openDeviceMenu(int index) {
  // An index out of range does nothing.
  if (!presenter || index < 0 || static_cast<size_t>(index) >= presenter->devices.size()) return;
  auto item = presenter->devices[static_cast<size_t>(index)];
  // A gateway opens its status card with this screen as delegate. A load opens the palette. Any
  // other kind of item is ignored.
  if (auto gateway = std::dynamic_pointer_cast<GatewayDevice>(item)) {
    GatewayStatusViewController::open(*this, gateway, weakAs<GatewayStatuDelegate>());
    return;
  }
  if (!std::dynamic_pointer_cast<Device>(item)) return;
  SwitchPalateViewController::open(*this, item, whileAlive(this, [](RoomViewController& self) {
    // When the palette calls back, the room is read again, so the tile shows the load's new name,
    // icon or state.
    if (self.presenter) self.presenter->fetchData([](bool) {});
  }));
}

void RoomViewController::openRename() {
  if (presenter) RenameViewController::open(*this, presenter->userRoom, weakAs<EditSucessDelegate>(), true);
}

void RoomViewController::openIconChoice() {
  if (presenter) DeviceTypeViewController::open(*this, presenter->userRoom, weakAs<EditSucessDelegate>(), false);
}

int RoomViewController::numberOfItemsInSection(CollectionView&, int) {
  return presenter ? static_cast<int>(presenter->devices.size()) : 0;
}

std::shared_ptr<CollectionViewCell> RoomViewController::cellForItemAt(CollectionView& view, const IndexPath& path) {
  // An item out of range, or a dequeued cell of another class, yields a plain empty cell.
  if (!presenter || path.item() < 0 || static_cast<size_t>(path.item()) >= presenter->devices.size())
    return std::make_shared<CollectionViewCell>();
  auto cell = std::dynamic_pointer_cast<RoomViewCell>(view.dequeueReusableCell(RoomViewCell::kReuseIdentifier, path));
  if (!cell) return std::make_shared<CollectionViewCell>();
  if (auto menu = cell->menuButton.lock()) {
    // The tag carries the item index to openDeviceMenu. This screen's old targets are removed
    // first, so a reused button does not also fire for an earlier index.
    menu->tag = path.item();
    menu->removeTarget(this);
    menu->addTarget(this, [this](Control& sender) { openDeviceMenu(sender.tag); }, TouchUpInside);
  }
  cell->configure(*presenter->devices[static_cast<size_t>(path.item())]);
  return cell;
}

void RoomViewController::didSelectItemAt(CollectionView&, const IndexPath& path) {
  if (presenter && path.item() >= 0 && static_cast<size_t>(path.item()) < presenter->devices.size())
    presenter->toggleDevice(shared_from_this(), path.item());
}

std::optional<Size> RoomViewController::sizeForItemAt(CollectionView& view, const IndexPath&) {
  // Tiles sit two to a row at 110 points high. A 360-point grid gives 360 / 2.25 = 160 per tile,
  // which leaves 40 points for the two 10-point side insets and the gap between.
  return Size{view.frame().width() / 2.25, 110};
}

std::optional<EdgeInsets> RoomViewController::insetForSectionAt(CollectionView&, int) {
  return EdgeInsets{10, 10, 5, 10};
}

std::optional<double> RoomViewController::minimumLineSpacingForSectionAt(CollectionView&, int) { return 10; }
