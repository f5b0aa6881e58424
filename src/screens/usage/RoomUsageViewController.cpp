/*
 * Runs one room page. Each appearance seeds a RoomUsageData with the period, room name and room id
 * and builds a new presenter around it. Attaching the page to that presenter sends the request,
 * and the response calls reloadTable. The table then reads the presenter's data: one row per
 * device, and a header drawn from the room's summed bars. Both the header and the rows use the
 * device cell type.
 */
#include "screens/usage/RoomUsageViewController.hpp"

#include "screens/usage/UsageChartValues.hpp"
#include "screens/usage/UsageDeviceTableViewCell.hpp"

using namespace platform::ui;

std::shared_ptr<RoomUsageViewController> RoomUsageViewController::instantiate() {
  return instantiateScene<RoomUsageViewController>();
}

void RoomUsageViewController::viewDidLoad() {
  UsagePage::viewDidLoad();
  showPeriodTitle();
  setupTableView({"UsageDeviceTableViewCell"});
}

void RoomUsageViewController::viewWillAppear(bool animated) {
  UsagePage::viewWillAppear(animated);
  RoomUsageData first;
  // The period falls back to day when the page has no type, so the seed data always has one.
  first.displayType = type.value_or(DisplayTypeEnum::day);
  first.roomName = roomName;
  first.roomUid = roomUuid;
  presenter = std::make_shared<RooomUsageDetailsViewPresenter>(type, loadType, roomUuid, first);
  // The presenter keeps this page only weakly, so it cannot keep a page that is gone alive.
  presenter->attachView(std::dynamic_pointer_cast<RooomUsageDetailsViewProtocol>(shared_from_this()));
}

void RoomUsageViewController::reloadTable() {
  // The reload is deferred through later instead of being done inside the response handler.
  later([](UsagePage& page) { page.tableView->reloadData(); });
}

bool RoomUsageViewController::roomHasBars() const {
  return presenter && presenter->roomUsageData && presenter->roomUsageData->load &&
         !presenter->roomUsageData->load->empty();
}

int RoomUsageViewController::numberOfRowsInSection(TableView&, int) {
  // No presenter or no data yet gives 0 rows, so the first layout before any response is empty.
  return presenter && presenter->roomUsageData ? static_cast<int>(presenter->roomUsageData->devices.size()) : 0;
}

std::shared_ptr<TableViewCell> RoomUsageViewController::cellForRowAt(TableView& table, const IndexPath& indexPath) {
  auto cell = table.dequeueReusableCell("UsageDeviceTableViewCell", indexPath);
  auto device = std::dynamic_pointer_cast<UsageDeviceTableViewCell>(cell);
  const auto row = static_cast<size_t>(indexPath.row);
  // A missing load class, period, presenter or data, or a row past the device list (when the data
  // changed after the count), returns the plain dequeued cell unconfigured.
  if (!device || !loadType || !type || !presenter || !presenter->roomUsageData ||
      row >= presenter->roomUsageData->devices.size())
    return cell;
  // Cells are reused, so the table's width is set again on each one before it is configured.
  device->tableViewWidth = table.frame().width();
  device->configure(presenter->roomUsageData->devices[row], sectionLabels(*type), type, loadType);
  device->isHeader = false;
  device->setNeedsLayout();
  device->layoutIfNeeded();
  return device;
}

std::optional<double> RoomUsageViewController::heightForRowAt(TableView&, const IndexPath&) { return 140; }

std::optional<double> RoomUsageViewController::heightForHeaderInSection(TableView&, int) {
  // 0.1 instead of 0 keeps the header almost invisible while the room has no bars.
  return roomHasBars() ? 140 : 0.1;
}

std::shared_ptr<View> RoomUsageViewController::viewForHeaderInSection(TableView& table, int) {
  auto cell = table.dequeueReusableCell("UsageDeviceTableViewCell");
  auto header = std::dynamic_pointer_cast<UsageDeviceTableViewCell>(cell);
  if (!header || !loadType || !type || !roomHasBars()) return cell;
  header->tableViewWidth = table.frame().width();
  header->isHeader = true;
  // The header is a device cell with no device name, carrying the room's summed bars.
  header->configure({std::nullopt, presenter->roomUsageData->load}, sectionLabels(*type), type, loadType);
  header->setNeedsLayout();
  header->layoutIfNeeded();
  return header;
}
