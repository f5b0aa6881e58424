/*
 * Shows the summary page of one period: a header comparing it with the previous period and one
 * chart row per load class. Each appearance creates a fresh UsageSummaryPresenter and attaches
 * this page as its view. The reply arrives in updateUsage, which stores the data, refreshes the
 * header and reloads the table, and leaving the page drops the presenter.
 */
#include "screens/usage/UsageViewController.hpp"

#include "platform/ui/NavigationController.hpp"
#include "screens/usage/UsageChartValues.hpp"
#include "screens/usage/UsageFooterTableViewCell.hpp"
#include "screens/usage/UsageMonitorDetailsViewController.hpp"
#include "screens/usage/UsageTableViewCell.hpp"

using namespace platform::ui;

namespace {

const char* comparisonPhrase(DisplayTypeEnum type, bool greater) {
  static const char* kPhrases[][2] = {{"less than yesterday", "greater than yesterday"},
                                      {"less than last week", "greater than last week"},
                                      {"less than last month", "greater than last month"},
                                      {"less than last year", "greater than last year"}};
  // Rows are picked by the enum's integer value, so the row order here has to follow the order of
  // DisplayTypeEnum; the second column is chosen when usage grew.
  return kPhrases[static_cast<int>(type)][greater ? 1 : 0];
}

}  // namespace

std::shared_ptr<UsageViewController> UsageViewController::instantiate() {
  return instantiateScene<UsageViewController>();
}

void UsageViewController::loadView() {
  UsagePage::loadView();
  grossImageView = std::make_shared<ImageView>();
  grossLable = std::make_shared<Label>();
  view()->insertSubview(grossImageView, 1);
  view()->insertSubview(grossLable, 2);
}

void UsageViewController::viewDidLoad() {
  UsagePage::viewDidLoad();
  setupTableView({"UsageTableViewCell", "UsageFooterTableViewCell"});
  // Header and comparison texts start empty until the first reply arrives.
  headerLabel->setText(std::nullopt);
  grossLable->setText(std::nullopt);
}

void UsageViewController::viewWillAppear(bool animated) {
  UsagePage::viewWillAppear(animated);
  presenter = std::make_shared<UsageSummaryPresenter>(type);
  // The cast hands the presenter this page through its summary view interface, and the presenter
  // keeps it only weakly.
  presenter->attachView(std::dynamic_pointer_cast<UsageSummaryViewProtocol>(shared_from_this()));
}

void UsageViewController::viewWillDisappear(bool animated) {
  UsagePage::viewWillDisappear(animated);
  // Clearing the view before dropping the presenter means a reply still in flight finds no page to
  // update.
  if (presenter) presenter->view.reset();
  presenter.reset();
}

void UsageViewController::updateUsage(const UsageData& received) {
  // The update is handed to later with its own copy of the data, and it is dropped when the page
  // has no period.
  later([received](UsagePage& page) {
    auto& self = static_cast<UsageViewController&>(page);
    if (!self.type) return;
    self.data = received;
    self.updateHeader();
    self.tableView->reloadData();
  });
}

void UsageViewController::updateHeader() {
  if (!data || !type) return;
  grossImageView->image = Image::named(data->isGreaterToPrevious ? "gross_increase_icon" : "gross_decrease_icon");
  headerLabel->setText(data->headerTitle.value_or(""));
  grossLable->setText(data->consumption.value_or("") + "% " + comparisonPhrase(*type, data->isGreaterToPrevious));
}

int UsageViewController::numberOfRowsInSection(TableView&, int) {
  return data && data->load ? static_cast<int>(data->load->size()) : 0;
}

std::shared_ptr<TableViewCell> UsageViewController::cellForRowAt(TableView& table, const IndexPath& indexPath) {
  auto cell = table.dequeueReusableCell("UsageTableViewCell", indexPath);
  auto usage = std::dynamic_pointer_cast<UsageTableViewCell>(cell);
  const auto row = static_cast<size_t>(indexPath.row);
  // A dequeued cell that is not a UsageTableViewCell, or a row past the loaded data, is returned
  // unfilled.
  if (!usage || !data || !data->load || row >= data->load->size()) return cell;
  usage->tableViewWidth = table.frame().width();
  // Clearing first keeps a reused cell from showing the previous row's bars; the forced layout at
  // the end runs the cell's layoutSubviews, which draws from the fields set here.
  usage->barChart->clear();
  usage->usageLoad = (*data->load)[row];
  usage->sections = sectionLabels(data->displayType);
  usage->displayType = type;
  usage->setNeedsLayout();
  usage->layoutIfNeeded();
  return usage;
}

std::optional<double> UsageViewController::heightForRowAt(TableView&, const IndexPath&) { return 150; }
std::optional<double> UsageViewController::heightForHeaderInSection(TableView&, int) { return 0.01; }
std::optional<double> UsageViewController::heightForFooterInSection(TableView&, int) { return 80; }

std::shared_ptr<View> UsageViewController::viewForFooterInSection(TableView& table, int) {
  auto footer = std::dynamic_pointer_cast<UsageFooterTableViewCell>(table.dequeueReusableCell("UsageFooterTableViewCell"));
  if (!footer) return nullptr;
  footer->headingLabel->setText(" Tips / suggestions  ");
  footer->messageLabel->setText(
      "''Turn off the lights when not in use. On an average an Indian can save 20% on electricity bill.''");
  // The footer is a dequeued cell, and its content view is what goes into the table.
  return footer->contentView();
}

void UsageViewController::didSelectRowAt(TableView&, const IndexPath& indexPath) {
  const auto row = static_cast<size_t>(indexPath.row);
  auto actions = delegate.lock();
  // Nothing opens without data for that row and a live delegate; the details pager opens on the
  // tapped row's load type through the delegate's navigation controller.
  if (!data || !data->load || row >= data->load->size() || !actions) return;
  if (NavigationController* navigation = actions->usageNavigationController())
    UsageMonitorDetailsViewController::open(*navigation, (*data->load)[row].type);
}
