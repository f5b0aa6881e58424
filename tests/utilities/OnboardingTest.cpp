// The onboarding pager: its set-up, the pages before and after each page,
// and the last page leading to a fresh login screen.
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Storyboard.hpp"
#include "utilities/AppWindowFixture.hpp"
#include "utilities/ColorHelpers.hpp"
#include "utilities/OnboardInformationPages.hpp"
#include "utilities/OnboardPageViewController.hpp"
#include "utilities/UtilityScenes.hpp"

namespace {

using namespace platform::ui;

// The account screens' scenes, which live above this layer.
class LoginScreen : public ViewController {
 public:
  // Only kind() of these scenes is looked at by the tests.
  const char* kind() const override { return "LoginViewController"; }
};
class SecondPage : public ViewController {
 public:
  // Registered under the scene id "OnboardViewController2", yet it reports the kind
  // "OnboardPageViewController2" that the pager's second page is checked against.
  const char* kind() const override { return "OnboardPageViewController2"; }
};

class OnboardingTest : public razad_test::AppWindowFixture {
 protected:
  void SetUp() override {
    AppWindowFixture::SetUp();
    registerUtilityScenes();
    // The scenes are registered before instantiate because the pager builds its pages from the
    // storyboard when it is made; AMissingSceneIsLeftOut shows that a missing scene is simply left
    // out.
    Storyboard::registerScene("Main", "LoginViewController", [] { return std::make_shared<LoginScreen>(); });
    Storyboard::registerScene("Main", "OnboardViewController2", [] { return std::make_shared<SecondPage>(); });
    pager_ = OnboardPageViewController::instantiate();
    ASSERT_TRUE(pager_);
    // The pager must be the window's root, because leaving the last page swaps the root for a
    // login screen.
    window().setRootViewController(pager_);
  }
  void TearDown() override {
    // The pager is released before its scenes are unregistered.
    pager_.reset();
    Storyboard::unregisterScene("Main", "LoginViewController");
    Storyboard::unregisterScene("Main", "OnboardViewController2");
    AppWindowFixture::TearDown();
  }
  // orderedViewControllers is the full list of pages in order, while viewControllers holds only
  // what is on screen.
  const std::vector<ViewControllerPtr>& pages() { return pager_->orderedViewControllers(); }
  // Returns nullptr when nothing is on screen, so tests can compare it with a page pointer without
  // a crash.
  ViewController* shownPage() { return pager_->viewControllers().empty() ? nullptr : pager_->viewControllers()[0].get(); }

  std::shared_ptr<OnboardPageViewController> pager_;
};

TEST_F(OnboardingTest, SetUpShowsTheFirstOfFourPagesWithItsDots) {
  // Four pages: pages one, two and four (no third), with the login scene last.
  ASSERT_EQ(pages().size(), 4u);
  EXPECT_STREQ(pages()[0]->kind(), "OnboardPageViewController1");
  EXPECT_STREQ(pages()[1]->kind(), "OnboardPageViewController2");
  EXPECT_STREQ(pages()[2]->kind(), "OnboardPageViewController4");
  EXPECT_STREQ(pages()[3]->kind(), "LoginViewController");
  EXPECT_EQ(shownPage(), pages()[0].get());

  auto dots = pager_->pageControl;
  ASSERT_TRUE(dots);
  const auto view = pager_->view();
  // The dots sit 10 pt from the left edge and 55 pt above the bottom of the pager's view, in a 100
  // by 20 frame.
  EXPECT_EQ(dots->frame(), Rect(10, view->frame().height() - 55, 100, 20));
  EXPECT_EQ(dots->numberOfPages(), 4);
  EXPECT_EQ(dots->currentPageIndicatorTintColor, colorFromHex("#4c84ff"));
  EXPECT_EQ(dots->pageIndicatorTintColor, colorFromHex("#e3e3e3"));
  // Added last, so the dots are drawn above the pages.
  EXPECT_EQ(view->subviews().back(), dots);
  EXPECT_EQ(view->backgroundColor, Color::whiteColor());
  // The pager is its own data source, so the neighbour calls below are the ones the pager itself
  // uses.
  EXPECT_EQ(pager_->dataSource().get(), static_cast<PageViewControllerDataSource*>(pager_.get()));
}

TEST_F(OnboardingTest, InformationPagesRoundTheirButtons) {
  auto first = std::dynamic_pointer_cast<OnboardPageViewController1>(pages()[0]);
  auto fourth = std::dynamic_pointer_cast<OnboardPageViewController4>(pages()[2]);
  ASSERT_TRUE(first && fourth);
  // The buttons exist only once a view has loaded, and they are held weakly, so the views are
  // loaded before lock() is called.
  first->loadViewIfNeeded();
  fourth->loadViewIfNeeded();
  for (const auto& button : {first->skipButton.lock(), fourth->continueButton.lock()}) {
    ASSERT_TRUE(button);
    // Each button has a corner radius of 5, and clipsToBounds makes the rounding show.
    EXPECT_EQ(button->layer().cornerRadius, 5);
    EXPECT_TRUE(button->clipsToBounds());
  }
}

TEST_F(OnboardingTest, NeighboursAndTheDotsFollowTheAskedPage) {
  OnboardPageViewController& pager = *pager_;
  // Asking for a neighbour also moves the dots to the page asked about: the page after index 1
  // sets the dot to 1, and the page before index 2 sets it to 2.
  EXPECT_EQ(pager.viewControllerAfter(pager, *pages()[1]), pages()[2]);
  EXPECT_EQ(pager.pageControl->currentPage(), 1);
  EXPECT_EQ(pager.viewControllerBefore(pager, *pages()[2]), pages()[1]);
  EXPECT_EQ(pager.pageControl->currentPage(), 2);
  // The first page has no page before it, but the dot still moves to 0.
  EXPECT_EQ(pager.viewControllerBefore(pager, *pages()[0]), nullptr);
  EXPECT_EQ(pager.pageControl->currentPage(), 0);

  ViewController stranger;
  // A controller that is not in the list gets nullptr both ways and leaves the dot where it was.
  EXPECT_EQ(pager.viewControllerAfter(pager, stranger), nullptr);
  EXPECT_EQ(pager.viewControllerBefore(pager, stranger), nullptr);
  EXPECT_EQ(pager.pageControl->currentPage(), 0);  // a stranger moves no dot
}

TEST_F(OnboardingTest, SwipingPastTheLoginPageOpensAFreshLoginScreen) {
  // Three swipes from index 0 reach index 3, the login page.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(pager_->swipeForward());
  ViewControllerPtr loginPage = pages()[3];
  EXPECT_EQ(shownPage(), loginPage.get());
  EXPECT_EQ(window().rootViewController(), pager_);

  auto keep = pager_;
  // A fourth swipe finds no page, so the window's root becomes a navigation controller holding a
  // newly made login scene, and the window is made key and visible.
  EXPECT_FALSE(pager_->swipeForward());  // no page after the login screen
  auto navigation = std::dynamic_pointer_cast<NavigationController>(window().rootViewController());
  ASSERT_TRUE(navigation);
  ASSERT_EQ(navigation->viewControllers().size(), 1u);
  EXPECT_STREQ(navigation->viewControllers()[0]->kind(), "LoginViewController");
  // Compared by pointer: the screen is a new instance from the storyboard, not the page that was
  // on screen.
  EXPECT_NE(navigation->viewControllers()[0], loginPage);  // a new one, not the fourth page
  EXPECT_TRUE(window().isKeyWindow());
  EXPECT_FALSE(window().isHidden());
}

TEST_F(OnboardingTest, TappingADotDoesNotTurnThePage) {
  pager_->view();
  // The tap is delivered, but the pager stays on the first page.
  ASSERT_TRUE(pager_->pageControl->tap());
  EXPECT_EQ(shownPage(), pages()[0].get());
}

TEST_F(OnboardingTest, WithoutTheDelegateWindowTheLastPageStays) {
  pager_->view();
  // keepWindow keeps the window alive after the delegate lets go of it, so the test can check that
  // its root did not change.
  auto keepWindow = delegate_->window;
  delegate_->window.reset();
  // With no delegate window, asking for the page after the login page returns nullptr and replaces
  // nothing.
  EXPECT_EQ(pager_->viewControllerAfter(*pager_, *pages()[3]), nullptr);
  EXPECT_EQ(keepWindow->rootViewController(), pager_);
}

TEST_F(OnboardingTest, WithoutALoginSceneNothingChanges) {
  pager_->view();
  Storyboard::unregisterScene("Main", "LoginViewController");
  // Without a login scene to build, openLoginScreen leaves the pager as the root.
  pager_->openLoginScreen();
  EXPECT_EQ(window().rootViewController(), pager_);
}

TEST_F(OnboardingTest, AMissingSceneIsLeftOut) {
  Storyboard::unregisterScene("Main", "OnboardViewController2");
  auto pager = OnboardPageViewController::instantiate();
  // Without the second scene only three pages are built, and the fourth page moves up to index 1.
  ASSERT_EQ(pager->orderedViewControllers().size(), 3u);
  EXPECT_STREQ(pager->orderedViewControllers()[1]->kind(), "OnboardPageViewController4");
}

}  // namespace
