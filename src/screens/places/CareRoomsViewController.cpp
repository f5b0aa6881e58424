/*
 * Shows the Care rooms as a grouped table, one section per floor, fed by a CareRoomPresenter that
 * is made anew on each appearance and dropped on disappearance. viewWillAppear fills the presenter
 * synchronously and reloads the table, and later changes come back through reloadUI and
 * showSuccess, which hop onto the main queue. The data source reads only presenter->floorList and
 * presenter->loadsOn; with no presenter there are no sections, and with an empty list there is one
 * section holding the full-height placeholder row. Row taps go to powerOnDelegate; the row's menu
 * button opens an action sheet whose removal goes to the presenter.
 */
#include "screens/places/CareRoomsViewController.hpp"

#include "platform/Dispatch.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Storyboard.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "screens/common/SuccessViewController.hpp"
#include "screens/places/RoomTexts.hpp"
#include "utilities/AnalyticsManager.hpp"

using namespace platform::ui;
using platform::runOnMainWhileAlive;
using platform::whileAlive;

// The header's frame starts 10 points in and the label 10 points down; with no name the label
// stays empty.
std::shared_ptr<View> makeCareSectionHeader(double width, double height, const std::optional<std::string>& name) {
  auto header = std::make_shared<View>(Rect{10, 0, width, height});
  header->backgroundColor = Color::systemGroupedBackground();
  auto label = std::make_shared<Label>();
  label->setFrame({10, 10, width, 20});
  label->font = Font::named("Helvetica-Bold", 16);
  if (name) label->setText(room_texts::firstUpper(*name));
  header->addSubview(label);
  return header;
}

std::shared_ptr<CareRoomsViewController> CareRoomsViewController::instantiate() {
  return instantiateScene<CareRoomsViewController>();
}

void CareRoomsViewController::loadView() {
  ViewController::loadView();
  auto table = std::make_shared<TableView>();
  table->setFrame(view()->bounds());
  view()->addSubview(table);
  careTableView = table;
}

void CareRoomsViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  if (auto table = careTableView.lock()) {
    // The identifier is used both as the nib name and as the reuse identifier, matching the
    // registration in the cell's file.
    table->registerNib(CareRoomTableViewCell::kReuseIdentifier, CareRoomTableViewCell::kReuseIdentifier);
    table->registerClass<CarePlaceholderTableViewCell>(CarePlaceholderTableViewCell::kReuseIdentifier);
    table->separatorStyle = TableView::SeparatorStyle::None;
    table->backgroundColor = Color::systemGroupedBackground();
    table->setDataSource(weakAs<TableViewDataSource>());
    table->setDelegate(weakAs<TableViewDelegate>());
  }
  view()->backgroundColor = Color::systemGroupedBackground();
  setTabBarHidden(*this, false);
  setNavigationBarHidden(*this, true);
}

void CareRoomsViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  presenter = std::make_shared<CareRoomPresenter>();
  presenter->view = weakAs<CareRoomViewProtocol>();
  // At once: the first frame shows what is in Care, never the placeholder.
  presenter->loadNow();
  // loadNow does not redraw, so this reload is what puts the read rows on screen, before observers
  // start.
  if (auto table = careTableView.lock()) table->reloadData();
  presenter->observeNotifications();
  AnalyticsManager::shared().logScreenView("Care_RoomView", "CareRoomsViewController");
}

void CareRoomsViewController::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  // Observers come off before the presenter is dropped; clearing view means a presenter still held
  // elsewhere, such as by a pending read, finds no controller to call.
  if (presenter) {
    presenter->removeObservers();
    presenter->view.reset();
  }
  presenter.reset();
}

IndicatorInfo CareRoomsViewController::indicatorInfo(PagingTabStrip&) { return {"MyFamily", nullptr, "MyFamily"}; }

int CareRoomsViewController::numberOfSections(TableView&) {
  if (!presenter) return 0;
  // Example: three floors give three sections; no floors give one, for the placeholder.
  return presenter->floorList.empty() ? 1 : static_cast<int>(presenter->floorList.size());
}

int CareRoomsViewController::numberOfRowsInSection(TableView&, int section) {
  if (!presenter) return 0;
  if (presenter->floorList.empty()) return 1;
  // A section past the current list, as after the list has shrunk, gives no rows rather than a
  // read out of range.
  if (section < 0 || section >= static_cast<int>(presenter->floorList.size())) return 0;
  const auto& rooms = presenter->floorList[section].rooms;
  return rooms ? static_cast<int>(rooms->size()) : 0;
}

std::shared_ptr<Room> CareRoomsViewController::roomAt(const IndexPath& path) const {
  if (!presenter || path.section < 0 || path.section >= static_cast<int>(presenter->floorList.size())) return nullptr;
  const auto& rooms = presenter->floorList[path.section].rooms;
  if (!rooms || path.row < 0 || path.row >= static_cast<int>(rooms->size())) return nullptr;
  return (*rooms)[path.row];
}

std::shared_ptr<TableViewCell> CareRoomsViewController::cellForRowAt(TableView& table, const IndexPath& path) {
  if (!presenter || presenter->floorList.empty()) {
    auto cell = std::dynamic_pointer_cast<CarePlaceholderTableViewCell>(
        table.dequeueReusableCell(CarePlaceholderTableViewCell::kReuseIdentifier, path));
    if (!cell) return std::make_shared<TableViewCell>();
    cell->placeHolderLabel->setText(kNoRooms);
    cell->placeHolderLabel->numberOfLines = 0;
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<CareRoomTableViewCell>(
      table.dequeueReusableCell(CareRoomTableViewCell::kReuseIdentifier, path));
  auto room = roomAt(path);
  if (!cell || !room) return cell ? cell : std::make_shared<TableViewCell>();
  cell->menuButtonDelegate = weakAs<MenuButtonPressedDelegate>();
  // A room with no entry in loadsOn is shown with 0 loads on, that is its Off text and grey name.
  auto count = presenter->loadsOn.find(room->uuid.value_or(""));
  cell->configure(*room, count == presenter->loadsOn.end() ? 0 : count->second);
  return cell;
}

std::optional<double> CareRoomsViewController::heightForRowAt(TableView&, const IndexPath&) {
  // The placeholder row takes the whole view height; without a presenter rows fall back to
  // kRowHeight (140).
  if (presenter && presenter->floorList.empty()) return view()->frame().height();
  return kRowHeight;
}

std::optional<double> CareRoomsViewController::heightForHeaderInSection(TableView&, int) {
  return presenter && !presenter->floorList.empty() ? kHeaderHeight : 0.0;
}

std::shared_ptr<View> CareRoomsViewController::viewForHeaderInSection(TableView& table, int section) {
  if (!presenter || section < 0 || section >= static_cast<int>(presenter->floorList.size())) return nullptr;
  const auto& floor = presenter->floorList[section].floor;
  return makeCareSectionHeader(table.frame().width(), kHeaderHeight, floor ? floor->name : std::nullopt);
}

void CareRoomsViewController::didSelectRowAt(TableView&, const IndexPath& path) {
  auto room = roomAt(path);
  auto delegate = powerOnDelegate.lock();
  // Only the room is passed and the device argument is null, so the Care tab takes its room
  // branch.
  if (room && delegate) delegate->powerOn(room, nullptr);
}

void CareRoomsViewController::reloadUI() {
  // The presenter may call this from its read's completion; the reload runs on the main queue
  // through runOnMainWhileAlive with this controller.
  runOnMainWhileAlive(this, [](CareRoomsViewController& self) {
    if (auto table = self.careTableView.lock()) table->reloadData();
  });
}

void CareRoomsViewController::showSuccess(const SuccessAlertStruct& content) {
  runOnMainWhileAlive(this,
                      [content](CareRoomsViewController& self) { SuccessViewController::present(self, content); });
}

void CareRoomsViewController::menuButtonPressed(CareRoomTableViewCell& cell) {
  auto table = careTableView.lock();
  // The row's current index path is looked up at press time because cells are reused; a cell no
  // longer in the table gives none.
  auto path = table ? table->indexPathForCell(&cell) : std::nullopt;
  if (!path) return;
  if (auto room = roomAt(*path)) showRoomMenu(room);
}

void CareRoomsViewController::showRoomMenu(const std::shared_ptr<Room>& room) {
  auto sheet = std::make_shared<AlertController>(std::nullopt, std::nullopt, AlertController::Style::ActionSheet);
  // Only a room whose favourite flag is true gets the removal action; otherwise the sheet holds
  // just Cancel.
  if (room->favourite.value_or(false))
    sheet->addAction(
        std::make_shared<AlertAction>("Remove from Care", AlertAction::Style::Destructive,
                                      whileAlive(this, [room](CareRoomsViewController& self, AlertAction&) {
                                        // The presenter is read when the action fires, so a sheet
                                        // tapped after the page has disappeared does nothing.
                                        if (self.presenter) self.presenter->removeFromCare(room);
                                      })));
  sheet->addAction(std::make_shared<AlertAction>("Cancel", AlertAction::Style::Cancel));
  present(sheet, false);
}
