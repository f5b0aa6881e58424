// Pagers: the page view controller's data source, and the paging tab strip's
// page list, tabs, index-change hook and swipes.
#include <gtest/gtest.h>

#include "platform/ui/PageViewController.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/PagingTabStrip.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/Window.hpp"
#include "support/AppTest.hpp"
#include "tests/platform/ui/UiTestSupport.hpp"

using namespace platform::ui;
using ui_test::Journal;

namespace {

// A data source over a fixed list: it finds the current page by pointer identity and returns the
// page step places away. It returns null past either end, or when the current page is not in the
// list, and counts every call in asked.
class Pages : public PageViewControllerDataSource {
 public:
  std::vector<ViewControllerPtr> pages;
  int asked = 0;
  // Example: with two pages and the current one at index 1, step +1 gives next = 2, which is not
  // below the size 2, so the result is null.
  ViewControllerPtr at(ViewController& current, int step) {
    ++asked;
    for (size_t i = 0; i < pages.size(); ++i) {
      if (pages[i].get() == &current) {
        // The index is widened to a signed long so that step -1 from index 0 gives -1 and is
        // refused, instead of wrapping round as a size_t would.
        const long next = static_cast<long>(i) + step;
        return next >= 0 && next < static_cast<long>(pages.size()) ? pages[static_cast<size_t>(next)] : nullptr;
      }
    }
    // Reached only when the current page is not one of the listed pages.
    return nullptr;
  }
  ViewControllerPtr viewControllerBefore(PageViewController&, ViewController& c) override { return at(c, -1); }
  ViewControllerPtr viewControllerAfter(PageViewController&, ViewController& c) override { return at(c, +1); }
};

// Each test gets its own journal and a fresh window, so recorded events never carry over between
// tests.
class PagingTest : public razad_test::AppTest {
 protected:
  Journal journal = ui_test::makeJournal();
  std::shared_ptr<Window> window = std::make_shared<Window>();
  // Installs the root and makes the window visible, then clears the journal, so a test checks only
  // what happens after its screen is up.
  void show(ViewControllerPtr root) {
    window->setRootViewController(std::move(root));
    window->makeKeyAndVisible();
    journal->clear();
  }
};

TEST_F(PagingTest, SwipesTurnPagesWhereTheDataSourceGivesOne) {
  auto pages = std::make_shared<Pages>();
  pages->pages = {ui_test::screen("One", journal), ui_test::screen("Two", journal)};
  auto pager = std::make_shared<PageViewController>();
  pager->setDataSource(pages);
  // Only the first page is given; every later page must come from the data source.
  pager->setViewControllers({pages->pages[0]}, PageDirection::Forward, true);
  show(pager);

  // There is nothing before the first page, so the swipe is refused and the journal stays empty.
  EXPECT_FALSE(pager->swipeBackward());
  EXPECT_TRUE(pager->swipeForward());
  EXPECT_EQ(pager->viewControllers().front(), pages->pages[1]);
  // The second page loads only when it is turned to. The appearance calls of both pages bracket
  // the containment move, and the old page is detached before the new one reports its move.
  EXPECT_EQ(*journal, (std::vector<std::string>{"Two.load", "One.willDisappear+", "Two.willAppear+",
                                                "One.didMove(nil)", "Two.didMove", "One.didDisappear",
                                                "Two.didAppear"}));
  EXPECT_FALSE(pager->swipeForward());
  // One ask per swipe, counting the refused ones at either end, is all the data source sees:
  // showing the pager and setting its first page ask nothing.
  EXPECT_EQ(pages->asked, 3);
}

// A recording screen that also supplies indicator info, with its name in the first and third
// places and null between.
class Page : public ui_test::RecordingScreen, public IndicatorInfoProvider {
 public:
  using RecordingScreen::RecordingScreen;
  IndicatorInfo indicatorInfo(PagingTabStrip&) override { return {name(), nullptr, name()}; }
};

// A segmented strip whose page list is built fresh on every call, so a reload yields new page
// objects. It counts the lists asked for, records each indicator change after the base has handled
// it, and counts settled scrolls.
class Usage : public PagingTabStrip {
 public:
  explicit Usage(Journal j) : PagingTabStrip(Style::Segmented), journal(std::move(j)) {}
  std::vector<ViewControllerPtr> viewControllersForPagerTabStrip() override {
    ++lists;
    std::vector<ViewControllerPtr> out;
    // Four pages, D, W, M and Y, all writing to the test's shared journal.
    for (const char* t : {"D", "W", "M", "Y"}) out.push_back(std::make_shared<Page>(t, journal));
    return out;
  }
  void updateIndicator(int from, int to) override {
    // The base runs first; the check that the segmented control follows a swipe depends on it.
    PagingTabStrip::updateIndicator(from, to);
    changes.push_back({from, to});
  }
  // Overriding replaces the base handling entirely; here it only counts.
  void scrollViewDidEndDecelerating(ScrollView&) override { ++settled; }
  Journal journal;
  int lists = 0, settled = 0;
  std::vector<std::pair<int, int>> changes;
};

TEST_F(PagingTest, TheStripShowsItsPagesTitlesAndReportsPageChanges) {
  auto usage = std::make_shared<Usage>(journal);
  show(usage);
  // Showing the strip asks for its page list exactly once.
  EXPECT_EQ(usage->lists, 1);
  ASSERT_EQ(usage->pages().size(), 4u);
  EXPECT_EQ(usage->indicatorInfo(1).title, "W");
  EXPECT_EQ(usage->segmentedControl()->numberOfSegments(), 4u);
  EXPECT_EQ(usage->segmentedControl()->selectedSegmentIndex(), 0);
  EXPECT_TRUE(usage->pages()[0]->isVisible());

  // A tap jumps straight from index 0 to 2: the journal shows only D and M, and W is never loaded.
  EXPECT_TRUE(usage->tapTab(2));
  EXPECT_EQ(usage->currentIndex(), 2);
  EXPECT_EQ(*journal, (std::vector<std::string>{"M.load", "D.willDisappear+", "M.willAppear+", "D.didDisappear",
                                                "M.didAppear"}));
  EXPECT_TRUE(usage->swipe(true));
  EXPECT_EQ(usage->segmentedControl()->selectedSegmentIndex(), 3) << "kept in step by the hook's base";
  // Only the swipe counts as a settled scroll; the earlier tap did not end in a deceleration.
  EXPECT_EQ(usage->settled, 1);
  EXPECT_FALSE(usage->swipe(true)) << "no page after the last";
  // Only real moves are recorded, {0,2} from the tap and {2,3} from the swipe; the refused swipe
  // adds nothing.
  EXPECT_EQ(usage->changes, (std::vector<std::pair<int, int>>{{0, 2}, {2, 3}}));

  // With the flag off, moving to page 0 leaves the control on 3. The flag is turned back on so
  // later steps see the usual behaviour.
  usage->shouldUpdateSegmentedControl = false;
  usage->moveToViewController(0, true);
  EXPECT_EQ(usage->segmentedControl()->selectedSegmentIndex(), 3);
  usage->shouldUpdateSegmentedControl = true;

  // The strip is now on page 0, so a page follows, yet the swipe is refused because its container
  // cannot scroll.
  usage->containerView()->isScrollEnabled = false;
  EXPECT_FALSE(usage->swipe(true));
  // A reload asks for the list again and puts the new first page in view.
  usage->reloadPagerTabStripView();
  EXPECT_EQ(usage->lists, 2);
  EXPECT_EQ(usage->pages().size(), 4u);
  EXPECT_TRUE(usage->pages()[0]->isVisible()) << "the new first page is in view";
}

// Inside a navigation controller, the strip is drawn as one pager line with handle p1 and tab
// handles b1 to b4, the selected tab between asterisks.
TEST_F(PagingTest, TheSegmentedStripIsDrawnUnderTheNavigationBarWithItsSwipeHandle) {
  auto usage = std::make_shared<Usage>(journal);
  usage->setTitle("Usage");
  show(std::make_shared<NavigationController>(usage));
  Rendering r = Renderer::render();
  EXPECT_NE(r.text.find("pager p1: [b1 *D*] [b2 W] [b3 M] [b4 Y]\n"), std::string::npos) << r.text;
  ASSERT_NE(r.find("p1"), nullptr);
  // The swipe on the rendered pager handle goes from D to W; the tap on M then sets index 2 and
  // moves the asterisks.
  EXPECT_TRUE(r.find("p1")->swipe(true));
  EXPECT_TRUE(r.find("M")->tap());
  EXPECT_EQ(usage->currentIndex(), 2);
  EXPECT_NE(Renderer::render().text.find("[b1 D] [b2 W] [b3 *M*] [b4 Y]"), std::string::npos);
}

}  // namespace
