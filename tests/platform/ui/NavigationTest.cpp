// Navigation stacks, window roots and modal presentation: the order of the
// life-cycle calls and the state a screen can read.
#include <gtest/gtest.h>

#include "platform/RunLoop.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/TabBarController.hpp"
#include "platform/ui/Window.hpp"
#include "support/AppTest.hpp"
#include "tests/platform/ui/UiTestSupport.hpp"

using namespace platform::ui;
using ui_test::Journal;
using ui_test::screen;

namespace {

class NavigationTest : public razad_test::AppTest {
 protected:
  // Shared with every screen the test makes; each screen writes its life-cycle calls into it.
  Journal journal = ui_test::makeJournal();
  std::shared_ptr<Window> window = std::make_shared<Window>();

  // Puts a stack with the given root into the window, shows it, and clears the journal so a test
  // sees only its own steps.
  std::shared_ptr<NavigationController> showStack(std::shared_ptr<ViewController> root) {
    auto nav = std::make_shared<NavigationController>(root);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    journal->clear();
    return nav;
  }
};

TEST_F(NavigationTest, PushAndPopMoveScreensInAndOutOfViewInOrder) {
  auto a = screen("A", journal);
  auto nav = showStack(a);
  auto b = screen("B", journal);

  nav->pushViewController(b, true);
  // A "+" follows will-calls made with animated true, as the animated push here and the plain pop
  // below show. B loads first, and its didMove comes before either did-call.
  EXPECT_EQ(*journal, (std::vector<std::string>{"B.load", "A.willDisappear+", "B.willAppear+", "B.didMove",
                                                "A.didDisappear", "B.didAppear"}));
  EXPECT_EQ(nav->topViewController(), b);
  EXPECT_EQ(b->navigationController(), nav.get());
  EXPECT_TRUE(nav->lastTransitionAnimated());

  journal->clear();
  EXPECT_EQ(nav->popViewController(false), b);
  EXPECT_EQ(*journal, (std::vector<std::string>{"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear",
                                                "B.didMove(nil)"}));
  EXPECT_FALSE(nav->lastTransitionAnimated());
  EXPECT_EQ(b->parent(), nullptr);
  // With only the root left, popViewController returns null.
  EXPECT_EQ(nav->popViewController(true), nullptr) << "the root is never popped";
}

TEST_F(NavigationTest, PopToAndSetStackTellOnlyTheTopScreens) {
  auto a = screen("A", journal), b = screen("B", journal), c = screen("C", journal);
  auto nav = showStack(a);
  nav->setViewControllers({a, b, c}, false);
  EXPECT_EQ(nav->viewControllers().size(), 3u);
  // Only the top screen, C, is loaded.
  EXPECT_FALSE(b->isViewLoaded()) << "a screen under the top is not loaded";

  journal->clear();
  auto popped = nav->popToRootViewController(true);
  // The popped screens come back in stack order, bottom first.
  EXPECT_EQ(popped, (std::vector<std::shared_ptr<ViewController>>{b, c}));
  // Only C and A get appearance calls; B was never shown, so it gets only didMove(nil).
  EXPECT_EQ(*journal, (std::vector<std::string>{"C.willDisappear+", "A.willAppear+", "C.didDisappear", "A.didAppear",
                                                "B.didMove(nil)", "C.didMove(nil)"}));

  // popToViewController on a screen that is not on the stack pops nothing and returns an empty
  // list.
  EXPECT_TRUE(nav->popToViewController(b.get(), false).empty()) << "not on the stack";
  nav->pushViewController(b, false);
  nav->pushViewController(b, false);
  EXPECT_EQ(nav->viewControllers().size(), 2u) << "pushing a screen twice is refused";
}

TEST_F(NavigationTest, ScreensSeeTheirContainersAndTheBarState) {
  auto a = screen("A", journal);
  auto nav = showStack(a);
  EXPECT_FALSE(nav->isNavigationBarHidden());
  nav->setNavigationBarHidden(true, false);
  EXPECT_TRUE(nav->isNavigationBarHidden());
  EXPECT_EQ(a->tabBarController(), nullptr);
  // rootAncestor goes up to the outermost container, here the stack.
  EXPECT_EQ(a->rootAncestor(), nav.get());
  EXPECT_EQ(a->view()->window(), window.get());
}

// Notes, at each life-cycle call, which containers the screen can reach.
class ContainerProbe : public ViewController {
 public:
  explicit ContainerProbe(Journal journal) : journal_(std::move(journal)) {}
  void viewDidLoad() override { note("load"); }
  void viewWillAppear(bool) override { note("willAppear"); }
  void viewDidAppear(bool) override { note("didAppear"); }
  void viewWillDisappear(bool) override { note("willDisappear"); }
  void viewDidDisappear(bool) override { note("didDisappear"); }

 private:
  // Adds " nav" and " tabs" for each container the screen can reach at that moment.
  void note(const std::string& when) {
    const bool nav = navigationController() != nullptr;
    const bool tabs = tabBarController() != nullptr;
    journal_->push_back(when + (nav ? " nav" : "") + (tabs ? " tabs" : ""));
  }
  Journal journal_;
};

TEST_F(NavigationTest, APushedScreenIsAChildFromLoadingUntilItHasLeft) {
  auto nav = std::make_shared<NavigationController>(screen("A", journal));
  auto tabs = std::make_shared<TabBarController>();
  tabs->setViewControllers({nav});
  window->setRootViewController(tabs);
  window->makeKeyAndVisible();

  auto probes = ui_test::makeJournal();
  auto probe = std::make_shared<ContainerProbe>(probes);
  nav->pushViewController(probe, true);
  // Both containers can be reached from viewDidLoad on, so the screen is a child before it loads.
  EXPECT_EQ(*probes, (std::vector<std::string>{"load nav tabs", "willAppear nav tabs", "didAppear nav tabs"}));
  EXPECT_EQ(nav->topViewController(), probe);

  probes->clear();
  // swipeFromEdge pops the top screen and returns true when it did. The containers can still be
  // reached during both disappear calls, and the parent is null only afterwards.
  ASSERT_TRUE(nav->swipeFromEdge());
  EXPECT_EQ(*probes, (std::vector<std::string>{"willDisappear nav tabs", "didDisappear nav tabs"}));
  EXPECT_EQ(probe->parent(), nullptr);
  EXPECT_EQ(nav->viewControllers().size(), 1u);

  probes->clear();
  auto other = std::make_shared<ContainerProbe>(probes);
  // A new top set through setViewControllers loads and appears like a pushed one.
  nav->setViewControllers({nav->topViewController(), other}, false);
  EXPECT_EQ(*probes, (std::vector<std::string>{"load nav tabs", "willAppear nav tabs", "didAppear nav tabs"}));
}

TEST_F(NavigationTest, SwappingTheWindowRootReplacesTheScreenInView) {
  auto a = screen("A", journal);
  window->setRootViewController(a);
  // Before makeKeyAndVisible the root loads but gets no appear calls.
  EXPECT_EQ(*journal, std::vector<std::string>{"A.load"}) << "a hidden window shows nothing";
  window->makeKeyAndVisible();
  EXPECT_EQ(*journal, (std::vector<std::string>{"A.load", "A.willAppear", "A.didAppear"}));
  EXPECT_TRUE(window->isKeyWindow());
  EXPECT_EQ(Application::shared().keyWindow(), window);

  journal->clear();
  auto b = screen("B", journal);
  window->setRootViewController(b);
  // The swap keeps the push order (new load, both wills, then both dids), with no "+" because it
  // is not animated.
  EXPECT_EQ(*journal, (std::vector<std::string>{"B.load", "A.willDisappear", "B.willAppear", "A.didDisappear",
                                                "B.didAppear"}));
  // The new root's view replaces the old one in the window, and the old view is taken out.
  EXPECT_EQ(window->subviews().front(), b->view());
  EXPECT_EQ(a->view()->superview(), nullptr);
}

TEST_F(NavigationTest, FullScreenPresentationTakesThePresenterOutOfViewAndOthersDoNot) {
  auto a = screen("A", journal);
  auto nav = showStack(a);
  auto sheet = screen("Sheet", journal);
  sheet->modalPresentationStyle = ModalPresentationStyle::OverFullScreen;
  bool presented = false;
  a->present(sheet, true, [&] { presented = true; });
  // OverFullScreen leaves A in view, so A gets no calls.
  EXPECT_EQ(*journal, (std::vector<std::string>{"Sheet.load", "Sheet.willAppear+", "Sheet.didAppear"}));
  // a calls present, yet the stack becomes the presenter, while a still reports the sheet as
  // presented.
  EXPECT_EQ(sheet->presentingViewController(), nav.get()) << "the outer container presents";
  EXPECT_EQ(a->presentedViewController(), sheet);
  // The completion runs only after kTransitionDuration has passed on the run loop.
  EXPECT_FALSE(presented) << "completions run on the run loop";
  runFor(ViewController::kTransitionDuration);
  EXPECT_TRUE(presented);

  auto other = screen("Other", journal);
  a->present(other, false);
  // While a screen is presented, a second present is ignored.
  EXPECT_EQ(other->presentingViewController(), nullptr) << "already presenting: refused";

  journal->clear();
  sheet->dismiss(false);
  // Only the sheet gets calls: A never left the screen, so it does not appear again.
  EXPECT_EQ(*journal, (std::vector<std::string>{"Sheet.willDisappear", "Sheet.didDisappear"}));
  EXPECT_EQ(a->presentedViewController(), nullptr);
  EXPECT_EQ(sheet->view()->superview(), nullptr);

  auto full = screen("Full", journal);
  full->modalPresentationStyle = ModalPresentationStyle::FullScreen;
  journal->clear();
  a->present(full, false);
  // FullScreen takes A out of view, so A's calls interleave with Full's in the usual order.
  EXPECT_EQ(*journal, (std::vector<std::string>{"Full.load", "A.willDisappear", "Full.willAppear", "A.didDisappear",
                                                "Full.didAppear"}));
  journal->clear();
  // Dismissing from the stack that presented Full removes it and brings A back into view.
  nav->dismiss(false);
  EXPECT_EQ(*journal, (std::vector<std::string>{"Full.willDisappear", "A.willAppear", "Full.didDisappear",
                                                "A.didAppear"}));
}

}  // namespace
