// The application object: launch, foreground and background with their
// notifications, links received, and links opened (recorded only).
#include <gtest/gtest.h>

#include "platform/NotificationCenter.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Storyboard.hpp"
#include "platform/ui/Window.hpp"
#include "support/AppTest.hpp"

using namespace platform::ui;

namespace {

// Records each callback as text. continueUserActivity returns false, so deliverUniversalLink
// reports the link as not handled.
class Delegate : public ApplicationDelegate {
 public:
  std::vector<std::string> calls;
  bool didFinishLaunching(const platform::Value::Map&) override {
    // "launch with window" shows that launch sets the delegate's window before calling
    // didFinishLaunching.
    calls.push_back(window ? "launch with window" : "launch");
    return true;
  }
  void didBecomeActive() override { calls.push_back("active"); }
  void willResignActive() override { calls.push_back("resign"); }
  void didEnterBackground() override { calls.push_back("background"); }
  void willEnterForeground() override { calls.push_back("foreground"); }
  bool openURL(const std::string& url, const platform::Value::Map&) override {
    calls.push_back("open " + url);
    return true;
  }
  bool continueUserActivity(const UserActivity& activity) override {
    calls.push_back(activity.activityType + " " + activity.webpageURL.value_or(""));
    return false;
  }
};

class ApplicationTest : public razad_test::AppTest {};

TEST_F(ApplicationTest, LifeCycleReachesTheDelegateAndTheNotificationCentre) {
  std::vector<std::string> posted;
  // The observer keeps only names that start with UIApplication, so posts from elsewhere are
  // ignored.
  auto token = platform::NotificationCenter::defaultCenter().addObserver("", [&](const platform::Notification& n) {
    if (n.name.rfind("UIApplication", 0) == 0) posted.push_back(n.name);
  });
  auto delegate = std::make_shared<Delegate>();
  auto& app = Application::shared();
  app.launch(delegate);
  EXPECT_EQ(app.applicationState(), ApplicationState::Active);
  // Going to the background passes through resign and then background, each posting its own
  // notification.
  app.enterBackground();
  EXPECT_EQ(app.applicationState(), ApplicationState::Background);
  app.enterForeground();
  app.enterForeground();  // already in front: nothing
  EXPECT_EQ(delegate->calls, (std::vector<std::string>{"launch with window", "active", "resign", "background",
                                                       "foreground", "active"}));
  EXPECT_EQ(posted, (std::vector<std::string>{
                        Application::kDidFinishLaunchingNotification, Application::kDidBecomeActiveNotification,
                        Application::kWillResignActiveNotification, Application::kDidEnterBackgroundNotification,
                        Application::kWillEnterForegroundNotification, Application::kDidBecomeActiveNotification}));
  // The observer's lambda refers to posted, so it is removed before posted goes away.
  platform::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(ApplicationTest, LinksReceivedAreHandedToTheDelegateAndRecorded) {
  auto delegate = std::make_shared<Delegate>();
  auto& app = Application::shared();
  app.launch(delegate);
  // Clears the launch entries so that only the link calls are compared.
  delegate->calls.clear();
  EXPECT_TRUE(app.deliverURL("razad://anything"));
  // The result is the delegate's false. The activity carries kBrowsingWeb and the link as its
  // webpage URL.
  EXPECT_FALSE(app.deliverUniversalLink("https://example.test/link?client_id=1"));
  EXPECT_EQ(delegate->calls, (std::vector<std::string>{
                                 "open razad://anything",
                                 std::string(UserActivity::kBrowsingWeb) + " https://example.test/link?client_id=1"}));
  // Both links are recorded whether or not the delegate handled them.
  EXPECT_EQ(app.receivedLinks().size(), 2u);
}

TEST_F(ApplicationTest, OpeningLinksIsRecordedWithWhetherThePhoneCouldOpenThem) {
  auto& app = Application::shared();
  std::vector<bool> results;
  // tel opens by default, whatsapp does not until it is allowed, and text with no scheme cannot be
  // opened.
  EXPECT_TRUE(app.canOpenURL("tel://9876543210"));
  EXPECT_FALSE(app.canOpenURL("whatsapp://send?phone=919876543210"));
  EXPECT_FALSE(app.canOpenURL("not a url"));
  app.open("whatsapp://send?phone=919876543210", false, [&](bool ok) { results.push_back(ok); });
  // The scheme is allowed in mixed case yet still matches the lowercase URL, so matching ignores
  // case.
  app.setCanOpenScheme("WhatsApp", true);
  app.open("whatsapp://send?phone=919876543210", false, [&](bool ok) { results.push_back(ok); });
  app.open("https://skill.example.test/link", true, [&](bool ok) { results.push_back(ok); });
  // A universal-link-only open fails until its host is registered, and the host also matches
  // regardless of case.
  app.addUniversalLinkHost("Skill.Example.test");
  app.open("https://skill.example.test/link", true, [&](bool ok) { results.push_back(ok); });
  EXPECT_TRUE(results.empty()) << "answers come on the main queue";
  drain();
  // One answer per open, in order: whatsapp before and after it was allowed, then the host before
  // and after it was registered.
  EXPECT_EQ(results, (std::vector<bool>{false, true, false, true}));
  // All four opens are recorded, the failed ones as well.
  ASSERT_EQ(app.openedURLs().size(), 4u);
  EXPECT_TRUE(app.openedURLs()[2].universalLinksOnly);
  // urlHost drops the user, port, path and query, and lowercases what is left.
  EXPECT_EQ(urlHost("https://user@Host.test:8443/path?q"), "host.test");

  // The first background task gets id 1, and ending it is counted.
  EXPECT_EQ(app.beginBackgroundTask("smartconfig"), 1);
  app.endBackgroundTask(1);
  EXPECT_EQ(app.backgroundTasksEnded(), 1);
}

TEST_F(ApplicationTest, TheMainStoryboardsFirstScreenShowsWhenTheDelegateShowsNothing) {
  Storyboard::registerScene("Main", "TestFirstScreen", [] { return std::make_shared<ViewController>(); });
  Storyboard::setInitialScene("Main", "TestFirstScreen");
  auto delegate = std::make_shared<Delegate>();
  Application::shared().launch(delegate);
  // The scene is cleared and unregistered again because the Storyboard registry is shared by every
  // test.
  Storyboard::setInitialScene("Main", "");
  Storyboard::unregisterScene("Main", "TestFirstScreen");
  // The delegate never set a root, so launch used the initial scene of the Main storyboard and
  // showed it in a key window.
  ASSERT_NE(delegate->window->rootViewController(), nullptr);
  EXPECT_EQ(delegate->window->rootViewController()->storyboardIdentifier, "TestFirstScreen");
  EXPECT_TRUE(delegate->window->isKeyWindow());
  EXPECT_TRUE(delegate->window->rootViewController()->isVisible());
}

TEST_F(ApplicationTest, WindowsStackByLevel) {
  auto& app = Application::shared();
  auto main = std::make_shared<Window>();
  auto alerts = std::make_shared<Window>();
  alerts->windowLevel = Window::kLevelAlert;
  alerts->makeKeyAndVisible();
  main->makeKeyAndVisible();
  // Windows are listed by level, lowest first: main comes before the alert-level window even
  // though it was shown later, yet main becomes the key window.
  EXPECT_EQ(app.windows(), (std::vector<std::shared_ptr<Window>>{main, alerts}));
  EXPECT_EQ(app.keyWindow(), main);
  alerts->setHidden(true);
  // A hidden window drops out of the list.
  EXPECT_EQ(app.windows().size(), 1u);
}

}  // namespace
