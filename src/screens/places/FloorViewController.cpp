/*
 * One page of the floor pager: a header summing up one floor's loads and a grid with one tile per
 * room, or a single add-device placeholder when the floor has no rooms. The page's model, title
 * and on-load counts are all set once in open() before the view loads. The grid callbacks and
 * updateFloorDetails read only that stored data. Taps on tiles, the header switch and the floor
 * button go to the weak FloorActionDelegate. Bridge notifications are observed only while the page
 * is on screen.
 */
#include "screens/places/FloorViewController.hpp"

#include "app/model/AppNotifications.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/Storyboard.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/common/ZonePlaceHolderCVCell.hpp"
#include "screens/places/InstallerFlow.hpp"
#include "screens/places/PlaceViewCell.hpp"
#include "screens/places/PlaceViewPresenter.hpp"
#include "screens/places/RoomTexts.hpp"
#include "screens/places/SwitchboardCommands.hpp"
#include "utilities/AnalyticsManager.hpp"

using namespace platform::ui;
using platform::whileAlive;
namespace cmd = switchboard_commands;


// Fills every field before the view exists, so viewDidLoad and the first data-source calls see the
// final floor. If the scene cannot be instantiated, nothing is set and the caller gets null.
std::shared_ptr<FloorViewController> FloorViewController::open(std::string title, std::optional<PlaceModel> floor,
                                                               std::map<std::string, int64_t> loadsOn,
                                                               std::weak_ptr<FloorActionDelegate> delegate) {
  auto page = instantiateScene<FloorViewController>();
  if (!page) return nullptr;
  page->floorTitle_ = std::move(title);
  page->currentFloor_ = std::move(floor);
  page->loadsOn_ = std::move(loadsOn);
  page->actionDelegate_ = std::move(delegate);
  return page;
}

// Builds the header and the grid in code. The grid's frame starts kHeaderHeight down, so it sits
// below the header. The header's height constraint is kept so updateFloorDetails can collapse the
// header to 0 for a page without a named floor.
void FloorViewController::loadView() {
  ViewController::loadView();
  auto header = std::make_shared<View>(Rect{0, 0, 375, kHeaderHeight});
  auto name = std::make_shared<Label>();
  auto status = std::make_shared<Label>();
  auto floorSwitch = std::make_shared<Switch>();
  floorSwitch->addTarget(this, [this](Control&) { floorSwitchFlipped(); }, ValueChanged);
  auto button = std::make_shared<Button>();
  button->setTitle("Floor on/off");
  button->addTarget(this, [this](Control&) { floorOnOffAction(); }, TouchUpInside);
  for (auto v : std::initializer_list<std::shared_ptr<View>>{name, status, floorSwitch, button}) header->addSubview(v);
  auto height = LayoutConstraint::make(header.get(), LayoutAttribute::Height, LayoutRelation::Equal, nullptr,
                                       LayoutAttribute::NotAnAttribute, 1, kHeaderHeight);
  header->addConstraint(height);
  auto layout = std::make_shared<CollectionViewFlowLayout>();
  auto grid = std::make_shared<CollectionView>(Rect{0, kHeaderHeight, 375, 600}, layout);
  view()->addSubview(header);
  view()->addSubview(grid);
  // The view tree owns these views, and the page keeps only weak references. Each later use locks
  // them and does nothing if a view is gone.
  floorDetailsView = header;
  floorNameLabel = name;
  floorStatusLabel = status;
  floorStatusSwitch = floorSwitch;
  floorStatusButton = button;
  floorDetailsViewConstraint = height;
  collectionView = grid;
}

// The page is its grid's data source and delegate. PlaceViewCell is registered here, while the
// placeholder nib is registered in viewWillAppear.
void FloorViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  if (auto grid = collectionView.lock()) {
    grid->setDataSource(weakAs<CollectionViewDataSource>());
    grid->setDelegate(weakAs<CollectionViewDelegate>());
    grid->backgroundColor = Color::systemGroupedBackground();
    grid->setClipsToBounds(true);
    grid->registerClass<PlaceViewCell>(PlaceViewCell::kReuseIdentifier);
  }
  if (auto l = floorStatusLabel.lock()) l->setText("");
  if (auto l = floorNameLabel.lock()) l->setText("");
  view()->backgroundColor = Color::systemGroupedBackground();
  if (auto s = floorStatusSwitch.lock()) s->setHidden(true);
  // The "Floor on/off" button shows only on pages that carry a floor model, so the "No floors"
  // page hides it.
  if (auto b = floorStatusButton.lock()) b->setHidden(!currentFloor_);
}

void FloorViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  if (auto grid = collectionView.lock()) grid->reloadData();
  updateFloorDetails();
  auto& center = platform::NotificationCenter::defaultCenter();
  // Observers are added on each appearance and removed on each disappearance, so they are
  // registered only while visible. whileAlive drops callbacks that arrive after the page is freed.
  observers_.push_back(center.addObserver(
      AppNotification::bridgeConnected,
      whileAlive(this, [](FloorViewController& self, const auto&) { self.updateBridgeConnected(); })));
  observers_.push_back(center.addObserver(
      AppNotification::bridgeDisconnected,
      whileAlive(this, [](FloorViewController& self, const auto&) { self.updateBridgeDisconnected(); })));
  if (auto grid = collectionView.lock()) {
    grid->registerNib(ZonePlaceHolderCVCell::kReuseIdentifier, ZonePlaceHolderCVCell::kReuseIdentifier);
  }
  AnalyticsManager::shared().logScreenView("Halvern_View", "FloorViewController");
}

void FloorViewController::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  auto& center = platform::NotificationCenter::defaultCenter();
  // Tokens are removed and the list is cleared, so the next appearance starts with an empty list
  // and adds exactly two again.
  for (auto token : observers_) center.removeObserver(token);
  observers_.clear();
}

// The title-cased floor title fills both text slots of the tab indicator, and the middle slot is
// left null.
IndicatorInfo FloorViewController::indicatorInfo(PagingTabStrip&) {
  const std::string title = room_texts::titleCased(floorTitle_);
  return IndicatorInfo{title, nullptr, title};
}

// A room absent from loadsOn_ counts as 0. So does a room without a uuid, which is looked up under
// the empty string.
int64_t FloorViewController::activeLoadCount(const std::string& roomUid) const {
  auto it = loadsOn_.find(roomUid);
  return it == loadsOn_.end() ? 0 : it->second;
}

// Sums over the floor's rooms: on comes from the counts passed in, total from cmd::loadCount. For
// example, rooms with 2 and 0 loads on and 4 and 3 loads in all give "2 Active / 7 Devices".
void FloorViewController::updateFloorDetails() {
  auto height = floorDetailsViewConstraint.lock();
  const auto floor = currentFloor_ ? currentFloor_->floor : nullptr;
  // Without a floor, or a floor without a name, the header is collapsed to height 0 and no labels
  // or switch are touched.
  if (!floor || !floor->name) {
    if (height) height->constant = 0;
    return;
  }
  if (height) height->constant = kHeaderHeight;
  if (auto header = floorDetailsView.lock()) header->setHidden(false);
  if (auto l = floorNameLabel.lock()) l->setText(room_texts::titleCased(*floor->name));
  int64_t on = 0, total = 0;
  bool anySwitch = false;
  for (const auto& room : currentFloor_->rooms.value_or(std::vector<std::shared_ptr<Room>>{})) {
    if (!room) continue;
    on += activeLoadCount(room->uuid.value_or(""));
    total += cmd::loadCount(*room);
    anySwitch = anySwitch || cmd::hasSwitchBoard(*room);
  }
  if (auto l = floorStatusLabel.lock())
    l->setText(std::to_string(on) + " Active / " + std::to_string(total) + " Devices");
  if (auto s = floorStatusSwitch.lock()) {
    // The switch is on when at least one load is on. It is shown only if some room has a
    // switchboard.
    s->setOn(on >= 1);
    s->setHidden(!anySwitch);
  }
}

int FloorViewController::numberOfItemsInSection(CollectionView&, int) {
  // No model, no room list or an empty list all give one item: the add-device placeholder.
  if (!currentFloor_ || !currentFloor_->rooms || currentFloor_->rooms->empty()) return 1;
  return static_cast<int>(currentFloor_->rooms->size());
}

std::shared_ptr<CollectionViewCell> FloorViewController::cellForItemAt(CollectionView& grid, const IndexPath& path) {
  if (!currentFloor_ || !currentFloor_->rooms || currentFloor_->rooms->empty()) {
    auto cell = std::dynamic_pointer_cast<ZonePlaceHolderCVCell>(
        grid.dequeueReusableCell(ZonePlaceHolderCVCell::kReuseIdentifier, path));
    // If the dequeued cell is not a placeholder cell, a bare cell is returned so the grid still
    // gets a cell.
    if (!cell) return std::make_shared<CollectionViewCell>();
    cell->configureForSwitch();
    cell->addDeviceButton->addTarget(this, [this](Control&) { addNewDevcie(); }, TouchUpInside);
    return cell;
  }
  auto tile = std::dynamic_pointer_cast<PlaceViewCell>(grid.dequeueReusableCell(PlaceViewCell::kReuseIdentifier, path));
  const auto& rooms = *currentFloor_->rooms;
  // An index outside the list or a null room gets the dequeued tile unconfigured. If nothing was
  // dequeued, a bare cell is returned.
  if (!tile || path.item() < 0 || path.item() >= static_cast<int>(rooms.size()) || !rooms[path.item()])
    return tile ? tile : std::make_shared<CollectionViewCell>();
  const auto& room = *rooms[path.item()];
  tile->menuButton->tag = path.item();
  tile->roomUid = room.uuid;
  const std::string type = room_texts::iconBase(room.roomType);
  const bool content = cmd::roomHasContent(room);
  // Only rooms with content whose icon base lacks "smartloads" get a full tile with counts and a
  // menu button. The button's tag carries the item index back to didTapOnMenuButtonWithSender.
  if (type.find("smartloads") == std::string::npos && content) {
    tile->contentView()->setHidden(false);
    tile->configure(type, room.name.value_or(""), activeLoadCount(room.uuid.value_or("")), cmd::loadCount(room));
    tile->menuButton->addTarget(this, [this](Control& sender) { didTapOnMenuButtonWithSender(sender.tag); },
                                TouchUpInside);
    return tile;
  }
  // Other rooms with content only get their name with the "light_on" image. Rooms without content
  // are sized 0 by sizeForItemAt.
  if (content) tile->setRoomName("light_on", room.name.value_or(""));
  return tile;
}

// The placeholder fills the whole grid. A room with content gets width/2.25 by kTileHeight: on a
// 375-wide grid that is about 166.7 wide, two per row, leaving about 41.7 points for the 10-point
// side insets and the gap between the tiles. Every other item is 0 by 0.
std::optional<Size> FloorViewController::sizeForItemAt(CollectionView& grid, const IndexPath& path) {
  const Rect frame = grid.frame();
  if (!currentFloor_) return Size{frame.width(), frame.height()};
  if (!currentFloor_->rooms) return Size{0, 0};
  const auto& rooms = *currentFloor_->rooms;
  if (rooms.empty()) return Size{frame.width(), frame.height()};
  if (path.item() < 0 || path.item() >= static_cast<int>(rooms.size()) || !rooms[path.item()]) return Size{0, 0};
  if (cmd::roomHasContent(*rooms[path.item()])) return Size{frame.width() / 2.25, kTileHeight};
  return Size{0, 0};
}

std::optional<EdgeInsets> FloorViewController::insetForSectionAt(CollectionView&, int) {
  return EdgeInsets{10, 10, 5, 10};
}

std::optional<double> FloorViewController::minimumLineSpacingForSectionAt(CollectionView&, int) { return 10; }

// Looks up the room in the floor's own room list, not in the list the grid draws from. Any index
// outside it yields null, so the tap does nothing.
std::shared_ptr<Room> FloorViewController::floorRoomAt(int index) const {
  if (!currentFloor_ || !currentFloor_->floor) return nullptr;
  const auto& rooms = currentFloor_->floor->rooms;
  if (index < 0 || index >= static_cast<int>(rooms.size())) return nullptr;
  return rooms[index];
}

void FloorViewController::didSelectItemAt(CollectionView&, const IndexPath& path) {
  auto room = floorRoomAt(path.item());
  auto delegate = actionDelegate_.lock();
  if (room && delegate) delegate->openRoom(room);
}

// When the bridge connects, the place screen's presenter is asked to query device states. Nothing
// happens when the page has no floor or the delegate is gone.
void FloorViewController::updateBridgeConnected() {
  auto delegate = actionDelegate_.lock();
  if (!currentFloor_ || !delegate) return;
  if (auto presenter = delegate->floorPresenter()) presenter->queryDeviceStates();
}

void FloorViewController::updateBridgeDisconnected() {
  if (auto grid = collectionView.lock()) grid->reloadData();
}

void FloorViewController::floorSwitchFlipped() {
  // The switch shows the floor's state, never a wish: it goes back to that
  // state, which the floor's on/off then reads, so that the question asks
  // for the opposite of what the floor shows. It moves once the loads have.
  updateFloorDetails();
  floorOnOffAction();
}

void FloorViewController::floorOnOffAction() {
  auto delegate = actionDelegate_.lock();
  if (!delegate) return;
  auto s = floorStatusSwitch.lock();
  // The wanted state is the opposite of what the switch shows: a switch that is on asks for 0
  // (off). A missing or off switch asks for 1 (on). The delegate gets the floor's rooms and its
  // name, or the empty string.
  const int wanted = (s && s->isOn()) ? 0 : 1;
  const auto floor = currentFloor_ ? currentFloor_->floor : nullptr;
  delegate->confirmMasterOnOff(currentFloor_ ? currentFloor_->rooms : std::nullopt, wanted,
                               floor ? floor->name.value_or("") : "");
}

void FloorViewController::didTapOnMenuButtonWithSender(int tag) {
  auto room = floorRoomAt(tag);
  auto delegate = actionDelegate_.lock();
  if (room && delegate) delegate->showRoomMenu(room);
}

// The installer status is fetched asynchronously. The reply is handled only if the page still
// exists.
void FloorViewController::addNewDevcie() {
  installer_flow::requestStatus(
      whileAlive(this, [](FloorViewController& self, const std::optional<platform::Json>& reply) {
        self.handlePlaceConfigStatus(reply);
      }));
}

void FloorViewController::handlePlaceConfigStatus(const std::optional<platform::Json>& reply) {
  // A missing reply still opens the installer flow, using an empty JSON object as the reply data.
  installer_flow::open(*this, installer_flow::decide(reply, true), reply.value_or(platform::Json::object()));
}
