// Tabs: selection by a person and in code, the delegate's veto, and the
// appearance of the tab's screen.
#include <gtest/gtest.h>

#include "platform/ui/NavigationController.hpp"
#include "platform/ui/TabBarController.hpp"
#include "platform/ui/Window.hpp"
#include "support/AppTest.hpp"
#include "tests/platform/ui/UiTestSupport.hpp"

using namespace platform::ui;
using ui_test::Journal;
using ui_test::screen;

namespace {

class Veto : public TabBarControllerDelegate {
 public:
  // Refuses a tab only when its view controller's title is "Locked", so index 2 can never be
  // picked by a tap.
  bool shouldSelect(TabBarController&, ViewController& vc) override { return vc.title() != "Locked"; }
  // Keeps the titles in the order the delegate was told of a selection, so the test can show that
  // only taps reach it.
  void didSelect(TabBarController&, ViewController& vc) override { selected.push_back(*vc.title()); }
  std::vector<std::string> selected;
};

class TabBarTest : public razad_test::AppTest {};

TEST_F(TabBarTest, APersonsTapSelectsTheTabUnlessTheDelegateRefuses) {
  Journal journal = ui_test::makeJournal();
  // All three screens write into one journal, so their life-cycle calls land in one ordered list.
  auto home = screen("Home", journal), care = screen("Care", journal), locked = screen("Locked", journal);
  auto tabs = std::make_shared<TabBarController>();
  tabs->setViewControllers({std::make_shared<NavigationController>(home), care, locked});
  auto veto = std::make_shared<Veto>();
  tabs->setDelegate(veto);
  auto window = std::make_shared<Window>();
  window->setRootViewController(tabs);
  window->makeKeyAndVisible();
  // Each tab gets didMove when added, but only the first, selected tab loads and appears once the
  // window shows.
  EXPECT_EQ(*journal, (std::vector<std::string>{"Home.didMove", "Care.didMove", "Locked.didMove", "Home.load",
                                                "Home.willAppear", "Home.didAppear"}));
  EXPECT_EQ(home->tabBarController(), tabs.get());

  journal->clear();
  EXPECT_TRUE(tabs->tapTab(1));
  EXPECT_EQ(tabs->selectedIndex(), 1);
  // Care loads on its first selection; then both will-calls come before both did-calls.
  EXPECT_EQ(*journal, (std::vector<std::string>{"Care.load", "Home.willDisappear", "Care.willAppear",
                                                "Home.didDisappear", "Care.didAppear"}));
  // The tap is accepted even though the delegate refuses it, so the index stays 1; false comes
  // only from a hidden bar or an index past the three tabs.
  EXPECT_TRUE(tabs->tapTab(2));
  EXPECT_EQ(tabs->selectedIndex(), 1) << "refused by the delegate";
  EXPECT_EQ(veto->selected, std::vector<std::string>{"Care"});

  tabs->setSelectedIndex(0);
  EXPECT_EQ(veto->selected.size(), 1u) << "selection in code does not tell the delegate";
  tabs->tabBar().setHidden(true);
  EXPECT_FALSE(tabs->tapTab(1)) << "a hidden tab bar cannot be tapped";
  EXPECT_FALSE(tabs->tapTab(7));
}

}  // namespace
