// The custom alert: how it is laid over the window, how its buttons route to
// the delegate, and how the manager takes it and the connection choice away.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Image.hpp"
#include "utilities/AlertViewController.hpp"
#include "utilities/UtilityScenes.hpp"
#include "utilities/AppWindowFixture.hpp"
#include "utilities/Helper.hpp"
#include "utilities/KeyWindowBanner.hpp"
#include "utilities/SelectionAlertManager.hpp"

namespace {

using namespace platform::ui;

// A screen that asked for an alert and records what it hears.
class RequestingScreen : public ViewController, public AlertDelegate {
 public:
  // Records which button was reported, then runs onHeard, so a test can inspect the window at the
  // very moment the delegate is told, while the tap is still in progress.
  void didTapOnAlertAction() override { heard.push_back("action"); onHeard(); }
  void didTapOnAlertErrorAction() override { heard.push_back("error"); onHeard(); }
  std::vector<std::string> heard;
  // Does nothing by default, so a test that sets no hook can still tap. A test whose hook captures
  // loop locals by reference sets it again on each pass, because the screen outlives every pass.
  std::function<void()> onHeard = [] {};
};

// The connection-choice screen of the home screens, as this layer sees it.
class ConnectionChoiceScreen : public ViewController {
 public:
  // This kind string is all that sets the screen apart from a plain ViewController. The last test
  // therefore shows that dismissSelectionAlert tells the connection choice apart from other
  // children by it.
  const char* kind() const override { return "SelectionAlertViewController"; }
};

// Each test gets a key window with a root screen, the utility scenes registered, a "success" image
// in the catalog and a fresh requesting screen.
class AlertsTest : public razad_test::AppWindowFixture {
 protected:
  void SetUp() override {
    AppWindowFixture::SetUp();
    registerUtilityScenes();
    // Added so the first test can expect the alert's image view to name this image.
    ImageCatalog::shared().add("success");
    screen_ = std::make_shared<RequestingScreen>();
  }
  void TearDown() override {
    // The screen is dropped before the window fixture tears down the window and root it was shown
    // over.
    screen_.reset();
    AppWindowFixture::TearDown();
  }
  // A process-wide shared object, so every test reaches the same manager.
  SelectionAlertManager& manager() { return SelectionAlertManager::shared(); }
  // The alert screens in the window, bottom first.
  std::vector<AlertViewController*> shownAlerts() {
    // Walks the window's top-level subviews and keeps those whose owning controller is an
    // AlertViewController. A banner label or the root's view is passed over.
    std::vector<AlertViewController*> out;
    for (const auto& v : window().subviews())
      if (auto* alert = dynamic_cast<AlertViewController*>(v->owningViewController())) out.push_back(alert);
    return out;
  }
  AlertViewController& onlyAlert() {
    // Records a failure unless exactly one alert is in the window, then returns the bottom one.
    auto alerts = shownAlerts();
    EXPECT_EQ(alerts.size(), 1u);
    return *alerts.front();
  }
  bool rootHasAlertChild() {
    // The other half of a presentation: the alert is also a child of the root controller, and
    // dismissal has to take it from there too.
    for (const auto& child : root_->children())
      if (dynamic_cast<AlertViewController*>(child.get())) return true;
    return false;
  }

  std::shared_ptr<RequestingScreen> screen_;
};

TEST_F(AlertsTest, TheAlertLiesOverTheWholeWindowWithItsContent) {
  // The fields are the image name, the text, whether the action button is enabled, its title and
  // whether this is an error. Here the last one is false, so the close button stays hidden.
  manager().showAlert(AlertContent{"success", "Password changed", true, "Login", false}, screen_);
  AlertViewController& alert = onlyAlert();
  auto view = alert.view();
  // The alert's view is the topmost subview, fills the window's bounds and has a half-transparent
  // black backdrop.
  EXPECT_EQ(window().subviews().back(), view);
  EXPECT_EQ(view->frame(), window().bounds());
  EXPECT_EQ(view->backgroundColor, Color::black().withAlphaComponent(0.5));
  EXPECT_TRUE(rootHasAlertChild());
  EXPECT_EQ(alert.customView.lock()->layer().cornerRadius, 15);
  EXPECT_EQ(alert.alertImageView.lock()->imageName(), "success");
  EXPECT_EQ(alert.decpLabel.lock()->text(), "Password changed");
  EXPECT_EQ(alert.actionButton.lock()->title(StateNormal), "Login");
  EXPECT_FALSE(alert.actionButton.lock()->isHidden());
  EXPECT_TRUE(alert.closeButton.lock()->isHidden());
}

TEST_F(AlertsTest, EmptyContentShowsNoImageNoTextAndNoCloseButton) {
  // With every optional unset, the image name and text read back as empty strings. The action
  // button still shows, but the enabled test below shows it has no title and ignores taps.
  manager().showAlert(AlertContent{}, screen_);
  AlertViewController& alert = onlyAlert();
  EXPECT_EQ(alert.alertImageView.lock()->imageName(), "");
  EXPECT_EQ(alert.decpLabel.lock()->text(), "");
  EXPECT_TRUE(alert.closeButton.lock()->isHidden());
  EXPECT_FALSE(alert.actionButton.lock()->isHidden());
}

TEST_F(AlertsTest, TheActionButtonRoutesByErrorAfterTheAlertIsGone) {
  struct Case {
    std::optional<bool> isError;
    std::string heard;
  };
  // Both false and unset isError report "action"; only true reports "error".
  for (const Case& c : {Case{false, "action"}, Case{std::nullopt, "action"}, Case{true, "error"}}) {
    SCOPED_TRACE(c.heard);
    screen_->heard.clear();
    // Start values the hook must overwrite. If the delegate is never told, they stay as they are
    // and the last two checks fail.
    size_t alertsWhenHeard = 99;
    bool childWhenHeard = true;
    screen_->onHeard = [&] {
      alertsWhenHeard = shownAlerts().size();
      childWhenHeard = rootHasAlertChild();
    };
    manager().showAlert(AlertContent{std::nullopt, "Wrong code", true, "Retry", c.isError}, screen_);
    // The close button shows only for an error. True gives hidden false; false and unset give
    // hidden true.
    EXPECT_EQ(onlyAlert().closeButton.lock()->isHidden(), !c.isError.value_or(false));
    // The flag tap() returns is required here, because the checks after it mean nothing if the tap
    // was not taken.
    ASSERT_TRUE(onlyAlert().actionButton.lock()->tap());
    EXPECT_EQ(screen_->heard, std::vector<std::string>{c.heard});
    // Seen from inside the delegate call: the alert had already left the window and the root
    // before the delegate heard anything.
    EXPECT_EQ(alertsWhenHeard, 0u);
    EXPECT_FALSE(childWhenHeard);
  }
}

TEST_F(AlertsTest, TheCloseButtonTellsNobody) {
  manager().showAlert(AlertContent{std::nullopt, "Wrong code", true, "Retry", true}, screen_);
  // The close button takes the alert off the window and the root but reports nothing to the
  // delegate.
  ASSERT_TRUE(onlyAlert().closeButton.lock()->tap());
  EXPECT_TRUE(shownAlerts().empty());
  EXPECT_FALSE(rootHasAlertChild());
  EXPECT_TRUE(screen_->heard.empty());
}

TEST_F(AlertsTest, WithoutAnEnabledButtonTheActionDoesNothing) {
  // Both a false and an unset enabled flag give a button with no title, and tapping it leaves the
  // alert up and tells nobody.
  for (std::optional<bool> enabled : {std::optional<bool>(false), std::optional<bool>()}) {
    manager().showAlert(AlertContent{std::nullopt, "Done", enabled, "Ignored", false}, screen_);
    AlertViewController& alert = onlyAlert();
    EXPECT_EQ(alert.actionButton.lock()->title(StateNormal), std::nullopt);
    alert.actionButton.lock()->tap();
    EXPECT_EQ(shownAlerts().size(), 1u);
    EXPECT_TRUE(screen_->heard.empty());
    // Dismissed by hand so the next pass starts on an empty window; otherwise onlyAlert would find
    // two alerts.
    manager().dismissAlert();
  }
}

TEST_F(AlertsTest, AnEnabledButtonWithoutTitleStillWorks) {
  manager().showAlert(AlertContent{std::nullopt, "Done", true, std::nullopt, false}, screen_);
  // An enabled button with no title gets an empty title rather than none, and a tap still reports
  // "action".
  EXPECT_EQ(onlyAlert().actionButton.lock()->title(StateNormal), "");
  onlyAlert().actionButton.lock()->tap();
  EXPECT_EQ(screen_->heard, std::vector<std::string>{"action"});
}

TEST_F(AlertsTest, ACallerThatIsNoDelegateStillGetsItsAlert) {
  // A plain ViewController is no AlertDelegate, so the alert holds no delegate (its weak pointer
  // is expired), and a tap just takes the alert away.
  auto plain = std::make_shared<ViewController>();
  manager().showAlert(AlertContent{std::nullopt, "Saved", true, "OK", false}, plain);
  ASSERT_EQ(shownAlerts().size(), 1u);
  EXPECT_TRUE(onlyAlert().alertDelegate.expired());
  onlyAlert().actionButton.lock()->tap();
  EXPECT_TRUE(shownAlerts().empty());
}

TEST_F(AlertsTest, ADelegateMayShowTheNextAlertOnACleanWindow) {
  // The delegate shows the next alert from inside the tap. The first alert is already gone by
  // then, so onlyAlert finds exactly one, the new one.
  screen_->onHeard = [this] { manager().showAlert(AlertContent{std::nullopt, "Next", true, "OK", false}, screen_); };
  manager().showAlert(AlertContent{std::nullopt, "First", true, "OK", false}, screen_);
  onlyAlert().actionButton.lock()->tap();
  EXPECT_EQ(onlyAlert().decpLabel.lock()->text(), "Next");
}

TEST_F(AlertsTest, DismissingTakesTheAlertNotABannerAboveItNorTheRoot) {
  manager().dismissAlert();  // nothing shown: the root's view stays
  EXPECT_EQ(window().subviews().size(), 1u);
  // With an alert below and a toast banner above it, dismissing takes only the alert. The banner
  // label and the root's view stay in the window.
  manager().showAlert(AlertContent{std::nullopt, "Saved", true, "OK", false}, screen_);
  Helper::showToast("Device is offline");
  manager().dismissAlert();
  EXPECT_TRUE(shownAlerts().empty());
  EXPECT_EQ(Helper::banner().label()->superview(), &window());
  EXPECT_EQ(root_->viewIfLoaded()->superview(), &window());
}

TEST_F(AlertsTest, AManagerMadeBeforeTheWindowNeverShows) {
  // The window is taken away, so the shared manager is created while the delegate has none. A
  // window set up afterwards is not picked up, and the manager shows nothing in it or under its
  // root.
  delegate_->window.reset();
  SelectionAlertManager& early = manager();  // made now, without a window
  delegate_->window = std::make_shared<Window>(Screen::main().bounds());
  delegate_->window->setRootViewController(root_);
  delegate_->window->makeKeyAndVisible();
  early.showAlert(AlertContent{std::nullopt, "Lost", true, "OK", false}, screen_);
  EXPECT_TRUE(shownAlerts().empty());
  EXPECT_FALSE(rootHasAlertChild());
}

TEST_F(AlertsTest, DismissSelectionAlertRemovesOnlyTheConnectionChoice) {
  manager().dismissSelectionAlert();  // nothing to remove
  EXPECT_TRUE(root_->children().empty());

  auto choice = std::make_shared<ConnectionChoiceScreen>();
  auto other = std::make_shared<ViewController>();
  // Each child is added both as the root's child and as a window subview, the way an alert shows.
  // This lets the test see that the choice leaves both places and the other child keeps both.
  for (const auto& child : {std::static_pointer_cast<ViewController>(choice), other}) {
    root_->addChild(child);
    window().addSubview(child->view());
  }
  manager().dismissSelectionAlert();
  EXPECT_EQ(root_->children(), std::vector<ViewControllerPtr>{other});
  EXPECT_EQ(choice->viewIfLoaded()->superview(), nullptr);
  EXPECT_EQ(other->viewIfLoaded()->superview(), &window());
}

}  // namespace
