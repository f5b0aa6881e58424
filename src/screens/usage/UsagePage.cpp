/*
 * The shared base for the usage pages, plus the helpers the pagers use. loadView builds a header
 * label and a plain table. setupTableView uses shared_from_this, so it must run once the page is
 * held by a shared_ptr (here, from viewDidLoad). indicatorInfo titles the strip segment from the
 * page's period. The usage_pager helpers show the navigation bar, log analytics screen events, and
 * add a back button and header label.
 */
#include "screens/usage/UsagePage.hpp"

#include "platform/Dispatch.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/usage/UsageChartValues.hpp"
#include "screens/usage/UsageDateFormats.hpp"
#include "utilities/AnalyticsManager.hpp"

using namespace platform::ui;
using platform::runOnMainWhileAlive;
using platform::whileAlive;

void UsagePage::loadView() {
  BaseViewController::loadView();
  headerLabel = std::make_shared<Label>();
  tableView = std::make_shared<TableView>(TableView::Style::Plain);
  view()->addSubview(headerLabel);
  view()->addSubview(tableView);
}

IndicatorInfo UsagePage::indicatorInfo(PagingTabStrip&) {
  const std::string title = pageTitle(type);
  return {title, nullptr, title};
}

void UsagePage::setupTableView(const std::vector<const char*>& nibs) {
  for (const char* nib : nibs) tableView->registerNib(nib, nib);
  // The page itself is handed to the table as both its data source and its delegate.
  auto self = std::dynamic_pointer_cast<UsagePage>(shared_from_this());
  tableView->setDataSource(std::static_pointer_cast<TableViewDataSource>(self));
  tableView->setDelegate(std::static_pointer_cast<TableViewDelegate>(self));
  tableView->separatorStyle = TableView::SeparatorStyle::None;
}

void UsagePage::showPeriodTitle() {
  if (type) headerLabel->setText(UsageDateFormats::periodTitle(type));
}

// runOnMainWhileAlive skips `f` if the page no longer exists when its turn comes.
void UsagePage::later(std::function<void(UsagePage&)> f) { runOnMainWhileAlive(this, std::move(f)); }

namespace usage_pager {

void appear(PagingTabStrip& pager, const char* screenName) {
  // The strip's segments sit in the navigation bar.
  if (auto* navigation = pager.navigationController()) navigation->setNavigationBarHidden(false, false);
  logScreen(screenName, pager.kind());
}

void logScreen(const char* screenName, const char* screenClass) {
  // The event is named after the screen and carries the screen name and class as parameters.
  AnalyticsManager::shared().logEvent(screenName, platform::Value::Map{{"screen_name", platform::Value(screenName)},
                                                                       {"screen_class", platform::Value(screenClass)}});
}

void addChrome(PagingTabStrip& pager, std::shared_ptr<Label> headerLabel) {
  auto back = std::make_shared<BarButtonItem>("Back", BarButtonItem::Style::Plain,
                                              whileAlive(&pager, [](PagingTabStrip& self, BarButtonItem&) {
                                                if (self.navigationController())
                                                  self.navigationController()->popViewController(true);
                                              }));
  pager.navigationItem().leftBarButtonItems = {back};
  // Inserted at index 0, beneath the view's other subviews.
  if (headerLabel) pager.view()->insertSubview(std::move(headerLabel), 0);
}

}  // namespace usage_pager
