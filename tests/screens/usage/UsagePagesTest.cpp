// The usage pager, details pager and room pager on the simulated cloud.
#include <gtest/gtest.h>

#include "UsageHarness.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Window.hpp"
#include "screens/usage/RoomUsageDetailsViewController.hpp"
#include "screens/usage/RoomUsageViewController.hpp"
#include "screens/usage/UsageDetailsViewController.hpp"
#include "screens/usage/UsageMonitorDetailsViewController.hpp"
#include "screens/usage/UsageMonitorViewController.hpp"

namespace usage_test {
namespace {

using namespace platform::ui;

// Each test runs on the harness's Kitchen and Hall place, with replies from the simulated cloud.
class UsagePages : public UsageHarness {
 protected:
  // Builds the pager from the main storyboard, shows it as the window's root and drains the run
  // loop, so the first page's reply has arrived.
  std::shared_ptr<UsageMonitorViewController> openUsage() {
    auto pager = std::dynamic_pointer_cast<UsageMonitorViewController>(
        Storyboard::main().instantiateViewController("UsageMonitorViewController"));
    EXPECT_TRUE(pager);
    show(pager);
    drain();
    return pager;
  }
  // Collects the tab indicator title of each page by index.
  std::vector<std::string> titles(PagingTabStrip& pager) {
    std::vector<std::string> out;
    for (size_t i = 0; i < pager.pages().size(); ++i) out.push_back(pager.indicatorInfo(i).title);
    return out;
  }
};

// The day page has three rows (total, heavy and light loads), the first one 150 points high.
TEST_F(UsagePages, SummaryPagesDayToYear) {
  auto pager = openUsage();
  EXPECT_EQ(titles(*pager), (std::vector<std::string>{"D", "W", "M", "Y"}));
  auto day = std::dynamic_pointer_cast<UsageViewController>(pager->pages()[0]);
  ASSERT_TRUE(day->data);
  EXPECT_EQ(day->tableView->numberOfRows(0), 3);
  EXPECT_EQ(day->tableView->heightForRow({0, 0}), 150);
  EXPECT_TRUE(hasUsageEvent("UM_UsageView"));
  const std::string text = screenText();
  for (const char* shown : {"Today", "Total consumption >", "Heavy loads >", "Light loads >", "12 AM  6 AM  12 PM  6 PM",
                            " Tips / suggestions  ", "than yesterday"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;

  // Swiping forward shows the week page, whose reply sets the week title and the comparison with
  // last week.
  ASSERT_TRUE(pager->swipe(true));
  drain();
  EXPECT_NE(screenText().find("06 Dec - 12 Dec 2026"), std::string::npos);
  EXPECT_NE(screenText().find("than last week"), std::string::npos);
  // The day page disappeared and dropped its presenter.
  EXPECT_FALSE(day->presenter);
}

// Builds the pager directly and shows it without draining, so both replies are still pending when
// the day page is swiped away.
TEST_F(UsagePages, AReplyForAPageThatHasGoneChangesNothing) {
  auto pager = UsageMonitorViewController::instantiate();
  // Shown without waiting for the replies.
  window().setRootViewController(std::make_shared<NavigationController>(pager));
  window().makeKeyAndVisible();
  auto day = std::dynamic_pointer_cast<UsageViewController>(pager->pages()[0]);
  ASSERT_TRUE(day->presenter);
  pager->swipe(true);  // the day page disappears before its reply
  drain();
  // One summary request each for the day and the week page.
  EXPECT_EQ(cloud().requests("/usage/summary").size(), 2u);
  // The day page's late reply is dropped along with its presenter, so it gets no data; the week
  // page still does.
  EXPECT_FALSE(day->data);
  auto week = std::dynamic_pointer_cast<UsageViewController>(pager->pages()[1]);
  EXPECT_TRUE(week->data);
}

// Row 2 of the day page is light loads, the third of the total, heavy and light rows.
TEST_F(UsagePages, DetailsAndRoomPages) {
  auto pager = openUsage();
  auto day = std::dynamic_pointer_cast<UsageViewController>(pager->pages()[0]);
  day->didSelectRowAt(*day->tableView, {0, 2});  // light loads
  drain();
  auto details = visible<UsageMonitorDetailsViewController>();
  ASSERT_TRUE(details);
  EXPECT_EQ(details->loadType(), LoadTypeEnum::lightLoads);
  EXPECT_EQ(titles(*details), (std::vector<std::string>{"D", "W", "M", "Y"}));
  auto page = std::dynamic_pointer_cast<UsageDetailsViewController>(details->pages()[0]);
  ASSERT_EQ(page->tableView->numberOfSections(), 1);
  // One row for each room with light-load use: Kitchen and Hall.
  EXPECT_EQ(page->tableView->numberOfRows(0), 2);
  EXPECT_TRUE(hasUsageEvent("UM_DetailsView"));
  EXPECT_NE(screenText().find("Kitchen >"), std::string::npos) << screenText();

  page->didSelectRowAt(*page->tableView, {0, 0});
  drain();
  auto room = visible<RoomUsageDetailsViewController>();
  ASSERT_TRUE(room);
  EXPECT_EQ(room->roomName(), "Kitchen");
  EXPECT_EQ(room->roomUuid(), "room-k");
  EXPECT_EQ(titles(*room), (std::vector<std::string>{"D", "W", "M", "Y"}));
  auto roomPage = std::dynamic_pointer_cast<RoomUsageViewController>(room->pages()[0]);
  // Kitchen's light is its only light load; the fan is not listed here.
  EXPECT_EQ(roomPage->tableView->numberOfRows(0), 1);  // the light alone
  EXPECT_EQ(roomPage->tableView->heightForHeader(0), 140);
  EXPECT_TRUE(hasUsageEvent("UM_RoomWiseDetailsView"));
  EXPECT_NE(screenText().find("Light"), std::string::npos);

  // A room pager without a load class has no pages.
  auto navigation = show(std::make_shared<platform::ui::ViewController>());
  // With no period and no load class, both pagers open but build no pages.
  auto empty = RoomUsageDetailsViewController::open(*navigation, "Hall", std::nullopt, std::nullopt);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->viewControllersForPagerTabStrip().empty());
  auto noLoad = UsageMonitorDetailsViewController::open(*navigation, std::nullopt);
  ASSERT_TRUE(noLoad);
  EXPECT_TRUE(noLoad->viewControllersForPagerTabStrip().empty());
}

}  // namespace
}  // namespace usage_test
