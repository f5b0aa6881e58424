/*
 * Drives one details page. open() makes the page from its scene and records a load class. Each
 * appearance builds a fresh presenter for the page's period and load; the presenter fetches the
 * data and later calls reloadTable. Every table data source method reads the presenter's
 * usageDetailsList: each entry is a section whose header is the whole load's chart and whose rows
 * are its rooms. A tap on a room opens the room pager on the page's navigation controller.
 */
#include "screens/usage/UsageDetailsViewController.hpp"

#include "platform/ui/NavigationController.hpp"
#include "screens/usage/RoomUsageDetailsViewController.hpp"
#include "screens/usage/UsageChartValues.hpp"
#include "screens/usage/UsageDetailsHeaderTableViewCell.hpp"
#include "screens/usage/UsageRoomTableViewCell.hpp"
#include "utilities/AnalyticsManager.hpp"

using namespace platform::ui;

std::shared_ptr<UsageDetailsViewController> UsageDetailsViewController::instantiate() {
  return instantiateScene<UsageDetailsViewController>();
}

std::shared_ptr<UsageDetailsViewController> UsageDetailsViewController::open(std::optional<LoadTypeEnum> loadType) {
  auto page = instantiate();
  // A failed instantiate gives nullptr, and open returns it as it is, with no load class set.
  if (page) page->loadType = loadType;
  return page;
}

void UsageDetailsViewController::viewDidLoad() {
  UsagePage::viewDidLoad();
  showPeriodTitle();
  setupTableView({"UsageRoomTableViewCell", "UsageDetailsHeaderTableViewCell"});
}

void UsageDetailsViewController::viewWillAppear(bool animated) {
  UsagePage::viewWillAppear(animated);
  // A new presenter on every appearance means a new request each time. Day and light loads are
  // used when the pager gave no period or the page has no load class.
  presenter = std::make_shared<UsageDetailsViewPresenter>(type.value_or(DisplayTypeEnum::day),
                                                          loadType.value_or(LoadTypeEnum::lightLoads));
  presenter->attachView(std::dynamic_pointer_cast<UsageDetailsViewProtocol>(shared_from_this()));
  usage_pager::logScreen("UM_DetailsView", "UsageDetailsViewController");
}

void UsageDetailsViewController::reloadTable() {
  // The reload waits for a later main-queue turn and runs only if the page still exists then.
  later([](UsagePage& page) { page.tableView->reloadData(); });
}

const UsageDetailsData* UsageDetailsViewController::section(int index) const {
  // Gives nullptr before the first appearance has made a presenter, and for any index outside the
  // list. Every data source method can then treat nullptr as an empty or absent section.
  if (!presenter || index < 0 || static_cast<size_t>(index) >= presenter->usageDetailsList.size()) return nullptr;
  return &presenter->usageDetailsList[static_cast<size_t>(index)];
}

int UsageDetailsViewController::numberOfSections(TableView&) {
  return presenter ? static_cast<int>(presenter->usageDetailsList.size()) : 0;
}

int UsageDetailsViewController::numberOfRowsInSection(TableView&, int index) {
  const auto* s = section(index);
  return s ? static_cast<int>(s->rooms.size()) : 0;
}

std::shared_ptr<TableViewCell> UsageDetailsViewController::cellForRowAt(TableView& table, const IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<UsageRoomTableViewCell>(
      table.dequeueReusableCell("UsageRoomTableViewCell", indexPath));
  const auto* s = section(indexPath.section);
  const auto row = static_cast<size_t>(indexPath.row);
  // Returns an empty plain cell when the dequeue or cast fails, the page has no load class, or the
  // indexes no longer match the data, for example a row asked for after a reload shrank the rooms.
  if (!cell || !loadType || !s || row >= s->rooms.size()) return std::make_shared<TableViewCell>();
  cell->tableViewWidth = table.frame().width();
  // Clears the reused cell's chart before it gets new data, so bars from its earlier use are not
  // kept.
  cell->barChart->clear();
  cell->usageLoad = s->rooms[row];
  cell->sections = sectionLabels(s->rooms[row].displayType);
  cell->loadType = loadType;
  cell->setNeedsLayout();
  // Lays the cell out at once, with the width and data set above, instead of waiting for the next
  // layout pass.
  cell->layoutIfNeeded();
  return cell;
}

// Every row and every section header is a fixed 160 points tall.
std::optional<double> UsageDetailsViewController::heightForRowAt(TableView&, const IndexPath&) { return 160; }
std::optional<double> UsageDetailsViewController::heightForHeaderInSection(TableView&, int) { return 160; }

std::shared_ptr<View> UsageDetailsViewController::viewForHeaderInSection(TableView& table, int index) {
  auto cell = std::dynamic_pointer_cast<UsageDetailsHeaderTableViewCell>(
      table.dequeueReusableCell("UsageDetailsHeaderTableViewCell"));
  const auto* s = section(index);
  if (!cell || !s || !s->header) return std::make_shared<View>();
  // The header is 6 narrower than the table, while row cells get the full table width.
  cell->tableViewWidth = table.frame().width() - 6;
  // The labels come from the section's own period, while configure gets the page's period, which
  // may be unset.
  cell->configure(*s->header, sectionLabels(s->displayType), type);
  return cell;
}

void UsageDetailsViewController::didSelectRowAt(TableView&, const IndexPath& indexPath) {
  const auto* s = section(indexPath.section);
  const auto row = static_cast<size_t>(indexPath.row);
  // Taps whose indexes no longer match the data do nothing.
  if (!s || row >= s->rooms.size()) return;
  // The details pager's navigation.
  if (NavigationController* navigation = navigationController())
    RoomUsageDetailsViewController::open(*navigation, s->rooms[row].roomName, loadType, s->rooms[row].roomUid);
}
