// Start-up: the first screen chosen from what is stored, the launch order,
// the Wi-Fi name after the Internet probe, and the foreground refresh.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "AppFixture.hpp"
#include "utilities/CrashReporter.hpp"
#include "startup/FirstScreen.hpp"
#include "cache/CacheManager.hpp"
#include "mesh/app/DIZDatabaseManager.hpp"
#include "platform/BindAtLoad.hpp"
#include "platform/FileManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/Singletons.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/Keyboard.hpp"
#include "platform/ui/ProgressHUD.hpp"
#include "platform/ui/Storyboard.hpp"
#include "screens/ScreenScenes.hpp"
#include "support/LoopbackServer.hpp"
#include "utilities/NWLog.hpp"

namespace app_test {
namespace {

using platform::Keychain;
using platform::UserDefaults;
using platform::ui::Storyboard;

class AppStartTest : public AppFixture {
 protected:
  void TearDown() override {
    // The storyboard outlives the test: put back what a test replaced.
    for (const auto& scene : {"LoginViewController", "HomeNameViewController"}) {
      Storyboard::unregisterScene("Main", scene);
    }
    registerScreenScenes();
    AppFixture::TearDown();
  }
};

TEST_F(AppStartTest, TheFirstScreenFollowsTheStoredUserAndViewType) {
  struct Case {
    bool userStored;
    std::optional<std::string> viewType;
    std::string scene;
    bool insideNavigation;
  };
  const Case cases[] = {
      {true, "electrician", "ElectricianVerifyViewController", true},
      {true, "verify", "OtpVerificationViewController", true},
      {true, "configuration", "ConfigurationViewController", true},
      {true, "homeName", "HomeNameViewController", true},
      // The home only with its place in the cache (SignedInStartTest); here
      // there is none, and no password to download it with.
      {true, "zone", "LoginViewController", true},
      // Exact text only: letter case and a trailing space show the login screen.
      {true, "Zone", "LoginViewController", true},
      {true, "zone ", "LoginViewController", true},
      {true, "", "LoginViewController", true},
      {true, std::nullopt, "LoginViewController", true},
      {false, "zone", "LoginViewController", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.viewType.value_or("(absent)") + (c.userStored ? " with a user" : " without a user"));
    platform::Singletons::resetAll();
    Keychain::shared().removeAll();
    UserDefaults::standard().clear();
    if (c.userStored) Keychain::shared().set("UserName", "9000000001");
    if (c.viewType) UserDefaults::standard().set("view.type", *c.viewType);
    launch();
    bool insideNavigation = false;
    EXPECT_EQ(shownScene(&insideNavigation), c.scene);
    EXPECT_EQ(insideNavigation, c.insideNavigation);
    EXPECT_TRUE(platform::ui::Application::shared().delegate()->window->isKeyWindow());
    // The cache is opened (and migrated) only for a stored user, and the crash
    // reporter learns the user whatever the screen.
    EXPECT_EQ(platform::ResettableSingleton<CacheManager>::exists(), c.userStored);
    EXPECT_EQ(CrashReporter::shared().userID(), c.userStored ? std::optional<std::string>("9000000001") : std::nullopt);
  }
}

TEST_F(AppStartTest, StartingRemovesTheTemporariesThatAKilledWriteLeft) {
  const std::string stale = platform::FileManager::libraryDir() + "/keychain.json.tmp-a1B2c3";
  ASSERT_TRUE(platform::FileManager::writeAtomically(stale, "{\"items\":{}}"));
  launch();
  EXPECT_FALSE(platform::FileManager::exists(stale));
}

TEST_F(AppStartTest, AFirstScreenThatCannotBeMadeLeavesTheWindowAsItWas) {
  auto delegate = launch();
  const auto before = root();
  Keychain::shared().set("UserName", "9000000001");
  UserDefaults::standard().set("view.type", "homeName");
  Storyboard::unregisterScene("Main", "HomeNameViewController");
  delegate->showFirstScreen();
  EXPECT_EQ(root(), before);
}

// Every step before the first screen has run when that screen is made, and
// the steps after it have not; the usage event comes last.
TEST_F(AppStartTest, TheLaunchRunsItsStepsInOrder) {
  UserDefaults::standard().set("config.macAddress", "AA:BB");
  struct AtFirstScreen {
    bool made = false, macAddressGone = false, crashConfigured = false, logStarted = false;
    bool locationAsked = false, keyboardEnabled = true, eventRecorded = true;
  } seen;
  Storyboard::registerScene("Main", "LoginViewController", [&]() -> platform::ui::ViewControllerPtr {
    seen.made = true;
    seen.macAddressGone = !UserDefaults::standard().contains("config.macAddress");
    seen.crashConfigured = CrashReporter::shared().configurations() == 1;
    seen.logStarted = NWLog::logFileURL() && std::filesystem::exists(*NWLog::logFileURL());
    seen.locationAsked = platform::Reachability::shared().locationRequests() == 1;
    seen.keyboardEnabled = platform::ui::KeyboardManager::shared().enable;
    seen.eventRecorded = !events->names().empty();
    return std::make_shared<platform::ui::ViewController>();
  });
  auto delegate = launch();
  ASSERT_TRUE(seen.made);
  EXPECT_TRUE(seen.macAddressGone);
  EXPECT_TRUE(seen.crashConfigured);
  EXPECT_TRUE(seen.logStarted);
  EXPECT_TRUE(seen.locationAsked);
  EXPECT_FALSE(seen.keyboardEnabled);
  EXPECT_FALSE(seen.eventRecorded);

  // The overlay takes its settings on the main queue.
  const auto& hud = platform::ui::ProgressHUD::state();
  EXPECT_EQ(hud.fadeInAnimationDuration, 0);
  EXPECT_EQ(hud.fadeOutAnimationDuration, 0);
  EXPECT_EQ(hud.defaultMaskType, platform::ui::ProgressHUDMaskType::Custom);
  EXPECT_EQ(delegate->window->overrideUserInterfaceStyle, platform::ui::UserInterfaceStyle::Light);
  EXPECT_EQ(delegate->sessionRequestTimeout, 10);
  EXPECT_EQ(delegate->sessionResourceTimeout, 10);
  EXPECT_TRUE(platform::ui::KeyboardManager::shared().enable);
  EXPECT_EQ(events->names(), std::vector<std::string>{"AppDelegate"});
  // The day's log file carries the launch date.
  EXPECT_NE(NWLog::logFileURL()->find("Razad Ezed "), std::string::npos);
}

// A process that could not be started again bound at load says so on the
// day's log as well as on standard error, once the application starts that
// log. In a process of its own (this program started again), since what a
// process could not do stays for its life.
TEST_F(AppStartTest, AStartNotBoundAtLoadIsOnTheDaysLog) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto child = [this] {
    ::unsetenv("LD_BIND_NOW");
    char name[] = "app_tests";
    char* argv[] = {name, nullptr};
    platform::bindEverySymbolAtLoad(argv, "/nonexistent/app_tests");  // no such program: not started
    ::setenv("LD_BIND_NOW", "1", 1);
    launch();
    const auto log = NWLog::logData();
    const std::string text = log ? std::string(log->begin(), log->end()) : "";
    const bool said = text.find("could not start again bound at load (No such file or directory)") !=
                      std::string::npos;
    std::fprintf(stderr, "on the day's log: %s\n", said ? "yes" : "no");
    std::fflush(stderr);
    _exit(said ? 0 : 1);
  };
  EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "on the day's log: yes");
  GTEST_FLAG_SET(death_test_style, style);
}

TEST_F(AppStartTest, TheWifiNameIsStoredOnlyAfterAnAnsweredProbeOnWifi) {
  struct Case {
    platform::ConnectionKind kind;
    int status;
    bool stored;
  };
  razad_test::LoopbackServer probe;
  for (const Case& c : {Case{platform::ConnectionKind::WiFi, 200, true}, Case{platform::ConnectionKind::WiFi, 404, false},
                        Case{platform::ConnectionKind::Cellular, 200, false}}) {
    SCOPED_TRACE(testing::Message() << "status " << c.status);
    platform::Singletons::resetAll();
    AnalyticsManager::shared().setSink(events);
    probe.on("GET", "/", [status = c.status](const razad_test::LoopbackRequest&, razad_test::LoopbackResponse& r) {
      r.status = status;
    });
    platform::Settings::set("net.probeUrl", probe.baseURL() + "/");
    UserDefaults::standard().set("lastUsedSsid", "Old Wi-Fi");
    onNetwork(c.kind, "Home Wi-Fi");
    launch();
    drain();
    EXPECT_EQ(UserDefaults::standard().string("lastUsedSsid"), c.stored ? "Home Wi-Fi" : "Old Wi-Fi");
  }
}

TEST_F(AppStartTest, ComingBackToTheForegroundSavesTheMeshStore) {
  launch();
  auto& context = DIZDatabaseManager::sharedInstance().managedObjectContext();
  context.insertNewObject("DIZPlaceEntity");
  ASSERT_TRUE(context.hasChanges());
  platform::ui::Application::shared().enterBackground();
  platform::ui::Application::shared().enterForeground();
  EXPECT_FALSE(context.hasChanges());
}

TEST_F(AppStartTest, OpenedAddressesAreAcceptedAndActivitiesAreNotRestored) {
  auto delegate = launch();
  const auto before = root();
  EXPECT_TRUE(platform::ui::Application::shared().deliverURL("razad://anything?x=1"));
  EXPECT_FALSE(delegate->continueUserActivity({"NSUserActivityTypeBrowsingWeb", "https://127.0.0.1/link"}));
  EXPECT_EQ(root(), before);
}

}  // namespace
}  // namespace app_test
