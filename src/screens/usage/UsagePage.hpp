#pragma once
// What the three usage page classes and the three pagers share. A page is a
// table under a header label, made by its pager with a period (`type`) and
// titled "D", "W", "M" or "Y" in the strip. A pager holds four pages, day to
// year, or none at all when one cannot be made, and records its screen event
// on each appearance. Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Label.hpp"
#include "platform/ui/PagingTabStrip.hpp"
#include "platform/ui/TableView.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/usage/UsageModels.hpp"

class UsagePage : public BaseViewController,
                  public platform::ui::TableViewDataSource,
                  public platform::ui::TableViewDelegate,
                  public platform::ui::IndicatorInfoProvider {
 public:
  std::shared_ptr<platform::ui::TableView> tableView;
  std::shared_ptr<platform::ui::Label> headerLabel;
  std::optional<DisplayTypeEnum> type;

  void loadView() override;
  platform::ui::IndicatorInfo indicatorInfo(platform::ui::PagingTabStrip& strip) override;

 protected:
  // Registers the nibs under their own names, makes the page the table's
  // data source and delegate, and turns the separators off.
  void setupTableView(const std::vector<const char*>& nibs);
  // Shows the period title of `type` in the header; keeps the storyboard's
  // text without one.
  void showPeriodTitle();
  // Runs `f` later on the main queue while the page still exists.
  void later(std::function<void(UsagePage&)> f);
};

namespace usage_pager {

// Four pages, day to year, each made by `make` and set up by `setUp`; none
// when any cannot be made.
template <typename Page>
std::vector<platform::ui::ViewControllerPtr> fourPages(std::function<std::shared_ptr<Page>()> make,
                                                       std::function<void(Page&)> setUp) {
  std::vector<platform::ui::ViewControllerPtr> pages;
  for (DisplayTypeEnum type : {DisplayTypeEnum::day, DisplayTypeEnum::week, DisplayTypeEnum::month,
                               DisplayTypeEnum::year}) {
    auto page = make();
    if (!page) return {};
    page->type = type;
    setUp(*page);
    pages.push_back(page);
  }
  return pages;
}

void logScreen(const char* screenName, const char* screenClass);
// A pager's appearance: the navigation bar (which holds the strip's
// segments) shown, and the screen event under the pager's class name.
void appear(platform::ui::PagingTabStrip& pager, const char* screenName);
// The strip, a back button bound to popping the screen, and a header label.
void addChrome(platform::ui::PagingTabStrip& pager, std::shared_ptr<platform::ui::Label> headerLabel);

}  // namespace usage_pager
