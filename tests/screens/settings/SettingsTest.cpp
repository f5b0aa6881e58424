// The settings tab: its rows and their actions, the sign-out questions and
// what sign-out leaves, and mailing the day's log.
#include <gtest/gtest.h>

#include <mutex>
#include <optional>

#include "startup/AppDelegate.hpp"
#include "platform/Keychain.hpp"
#include "platform/RunLoop.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Console.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Window.hpp"
#include "screens/account/PrivacyPolicyViewController.hpp"
#include "screens/settings/SettingsSeams.hpp"
#include "screens/settings/SettingsViewController.hpp"
#include "screens/settings/SoftWareUpdateViewController.hpp"
#include "screens/support/ScreenHarness.hpp"
#include "support/ScopedSeam.hpp"
#include "utilities/DateText.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/NWLog.hpp"
#include "utilities/UsageReportSink.hpp"

namespace {

using platform::Keychain;
using platform::UserDefaults;
using namespace platform::ui;

// Signs out through an application delegate that owns the harness's window.
struct DelegateSignOut : SignOutHook {
  // The application delegate that performs the sign-out.
  std::shared_ptr<AppDelegate> app;
  // Passes the completion straight through to the delegate's signOut.
  void signOut(std::function<void(bool)> ended) override { app->signOut(std::move(ended)); }
};

// Fixture for the settings tab. It routes sign-out through an application delegate that shares the
// harness window, seeds a signed-in user and place, and shows settings as the root of a navigation
// stack.
class SettingsTest : public razad_test::ScreenHarness {
 protected:
  void SetUp() override {
    ScreenHarness::SetUp();
    signOutHook_.app = std::make_shared<AppDelegate>();
    // With the shared window, whatever root the sign-out installs lands in the harness window,
    // where onLoginScreen looks for it.
    signOutHook_.app->window = Application::shared().delegate()->window;
    // The seam holds the address of the member signOutHook_. Keeping it in an optional lets
    // TearDown end it before the harness teardown, and lets a test install another hook.
    signOutSeam_.emplace(&signOutHook_);  // the delegate registered its own
    auto& keychain = Keychain::shared();
    keychain.set("UserName", "9876543210");
    keychain.set("Password", "hash");
    keychain.set("token.login", "access");
    keychain.set("refreshToken.login", "refresh");
    keychain.set("PlaceUID", "place-1");
    // Name and place are stored in lower case; the header test expects each word capitalised.
    UserDefaults::standard().set("Name", "asha rao");
    UserDefaults::standard().set("PlaceName", "sea view");
    UserDefaults::standard().set("PlaceUID", "place-1");
    UserDefaults::standard().set("PlaceAuthUID", "auth-1");
    settings = SettingsViewController::instantiate();
    show(settings);
  }
  void TearDown() override {
    // The seam is ended before the base teardown runs.
    signOutSeam_.reset();
    ScreenHarness::TearDown();
  }

  // Fetches the card in row 0 of the outer table. The cell is taken before the drain, and that
  // same cell is returned once its rows have reloaded.
  std::shared_ptr<NewSettingsTableViewCell> card() {
    auto table = settings->settingsTableView.lock();
    auto cell = std::dynamic_pointer_cast<NewSettingsTableViewCell>(table->cellForRow({0, 0}));
    drain();  // the card reloads its rows on the main queue
    return cell;
  }
  std::shared_ptr<ViewController> top() { return settings->navigationController()->topViewController(); }
  // Reads the window's root. It is false when the root is not a navigation controller or has no
  // top screen.
  bool onLoginScreen() {
    auto navigation = std::dynamic_pointer_cast<NavigationController>(window().rootViewController());
    return navigation && navigation->topViewController() &&
           std::string(navigation->topViewController()->kind()) == "LoginViewController";
  }

  std::shared_ptr<SettingsViewController> settings;

 private:
  DelegateSignOut signOutHook_;

 protected:
  std::optional<razad_test::ScopedSeam<SignOutSeam>> signOutSeam_;
};

// Checks the header labels: the name and place are capitalised, and the number gets a country
// prefix. The outer rows are 460 and 0 tall. The inner card has the eight items plus a version
// row, and every row except 5 and 6 shows its arrow.
TEST_F(SettingsTest, HeaderAndTheEightRowsAboveTheVersion) {
  EXPECT_EQ(settings->userNameLabel.lock()->text(), "Asha Rao");
  EXPECT_EQ(settings->navigationSubTitleLabel.lock()->text(), "Sea View");
  EXPECT_EQ(settings->userMobileNoLabel.lock()->text(), "+91- 9876543210");
  EXPECT_TRUE(hasUsageEvent("Settings_View"));

  auto table = settings->settingsTableView.lock();
  EXPECT_EQ(table->heightForRow({0, 0}), 460.0);
  EXPECT_EQ(table->heightForRow({0, 1}), 0.0);
  auto inner = card()->tableView;
  ASSERT_EQ(inner->numberOfRows(0), 9);
  const std::pair<const char*, const char*> rows[] = {
      {"Edit Profile", "ic_user"},       {"About Kastrel", "ic_about"}, {"Help & Support", "ic_help"},
      {"Configuration", "ic_config"},    {"Privacy Policy", "ic_privacy"}, {"Software Update", "ic_update"},
      {"Upload Logs", "ic_about"},       {"Logout", "ico_logout"}};
  double total = 0;
  for (int row = 0; row < 9; ++row) {
    auto cell = std::dynamic_pointer_cast<NewSettingsSubTableViewCell>(inner->cellForRow({0, row}));
    ASSERT_TRUE(cell) << row;
    total += inner->heightForRow({0, row});
    if (row == 8) {
      EXPECT_EQ(cell->textLabel()->text(), "Version 1.0.0");
      EXPECT_TRUE(cell->rightArrowIcon.lock()->isHidden());
      continue;
    }
    EXPECT_EQ(cell->titleLabel.lock()->text(), rows[row].first);
    // Icon names are checked on the presenter's item list, not on the cells.
    EXPECT_EQ(settings->presenter->newSettingsItemList[static_cast<size_t>(row)].image, rows[row].second);
    EXPECT_EQ(cell->rightArrowIcon.lock()->isHidden(), row == 5 || row == 6) << row;
  }
  // The nine inner heights add up to 450, 10 less than the outer row that holds them.
  EXPECT_EQ(total, 450.0);
}

// The About row only opens a link and keeps settings on top. Four rows push their screens, Privacy
// pushes the policy page shown over the full screen, and the version row does nothing.
TEST_F(SettingsTest, EachRowOpensItsScreen) {
  auto inner = card()->tableView;
  inner->tapRow({0, 1});
  EXPECT_EQ(openedLinks(), std::vector<std::string>{"https://www.razad-ezed.example"});
  EXPECT_EQ(top(), settings);

  const std::pair<int, const char*> pushes[] = {{0, "UserProfileViewController"},
                                                {2, "HelpViewController"},
                                                {3, "SettingsConfigViewController"},
                                                {5, "SoftWareUpdateViewController"}};
  for (const auto& [row, screen] : pushes) {
    card()->tableView->tapRow({0, row});  // the card is made anew on each appearance
    // Advances the run loop before the top screen is read.
    runFor(1);
    EXPECT_EQ(top()->storyboardIdentifier, screen) << row;
    // Returns to settings, so the next tap starts from the same screen.
    settings->navigationController()->popToRootViewController(false);
  }
  card()->tableView->tapRow({0, 4});
  auto page = std::dynamic_pointer_cast<PrivacyPolicyViewController>(top());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->titleName(), "Privacy Policy");
  EXPECT_EQ(page->pdfUrl(), "https://www.razad-ezed.example/terms-and-conditions.php");
  EXPECT_EQ(page->modalPresentationStyle, ModalPresentationStyle::OverFullScreen);
  settings->navigationController()->popToRootViewController(false);
  card()->tableView->tapRow({0, 8});  // the version row
  EXPECT_EQ(top(), settings);
  EXPECT_FALSE(alert());
}

// The Logout row first asks whether to save the configuration, then asks to confirm. NO keeps
// everything and records nothing. YES records the event, shows login, and removes the credentials
// and place data.
TEST_F(SettingsTest, SigningOutLeavesNothingOfTheUserAndShowsLoginAfterTheWipe) {
  card()->tableView->tapRow({0, 7});
  answerAlert("Save Configuration", "No");
  answerAlert("Logout", "NO");  // changes nothing
  EXPECT_TRUE(Keychain::shared().contains("UserName"));
  EXPECT_FALSE(hasUsageEvent("logout"));

  // Selecting item 7 directly takes the same path as tapping the Logout row.
  settings->didSelectSettingsItem(7);
  answerAlert("Save Configuration", "No");
  answerAlert("Logout", "YES");
  EXPECT_TRUE(hasUsageEvent("logout"));
  EXPECT_TRUE(onLoginScreen());
  for (const char* item : {"UserName", "Password", "token.login", "refreshToken.login", "PlaceUID"})
    EXPECT_FALSE(Keychain::shared().contains(item)) << item;
  auto& defaults = UserDefaults::standard();
  for (const char* key : {"IsConfigDone", "PlaceUID", "PlaceAuthUID", "UserName", "Password", "profilePic.user"})
    EXPECT_FALSE(defaults.contains(key)) << key;
  // As with a place delete, these flags stay with the value false instead of being removed.
  for (const char* flag : {"isBleDeviceExist", "isGatewayExist", "isWifiDevice.wifi", "config.process"})
    EXPECT_TRUE(defaults.contains(flag) && !defaults.boolean(flag)) << flag;
}

// Events recorded once the sign-out has run reach this sink.
struct AfterSignOutSink : UsageReportSink {
  // Guards names, because logEvent and the final check can run on different threads.
  std::mutex mutex;
  std::vector<std::string> names;
  // Keeps only the event names and ignores the parameters.
  void logEvent(const std::string& name, const std::optional<platform::Value::Map>&) override {
    std::lock_guard lock(mutex);
    names.push_back(name);
  }
};

// The hook swaps the usage sink inside signOut and then reports success. The logout event
// appearing only in the new sink shows it is logged after the sign-out.
TEST_F(SettingsTest, TheLogoutEventIsRecordedAfterTheSignOut) {
  struct SwapSinkOnSignOut : SignOutHook {
    std::shared_ptr<UsageReportSink> after;
    void signOut(std::function<void(bool)> ended) override {
      AnalyticsManager::shared().setSink(after);
      ended(true);
    }
  } hook;
  auto after = std::make_shared<AfterSignOutSink>();
  hook.after = after;
  const auto before = AnalyticsManager::shared().sink();
  // Replaces the delegate hook for this test alone.
  signOutSeam_->set(&hook);
  settings->logout();
  drain();
  // The harness sink is put back before the checks, so later reporting reaches the harness
  // recorder again.
  AnalyticsManager::shared().setSink(before);
  std::lock_guard lock(after->mutex);
  EXPECT_EQ(after->names, std::vector<std::string>{"logout"});
}

// Saving before sign-out: offline nothing is tried; a save that fails (no
// place in the cache here) keeps the person signed in. The save that works is
// in SaveConfigurationTest.
TEST_F(SettingsTest, SaveBeforeSignOutThatFailsKeepsTheUserSignedIn) {
  // Offline, answering Yes only leads to the connection alert.
  setReachable(false);
  settings->didSelectSettingsItem(7);
  answerAlert("Save Configuration", "Yes");
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->title(), "Connection Unsuccessful");
  alert()->tapAction("OK");
  drain();

  // Online, the save fails before any request because the cache holds no place, and the user stays
  // signed in.
  setReachable(true);
  settings->didSelectSettingsItem(7);
  answerAlert("Save Configuration", "Yes");
  runFor(1);
  EXPECT_TRUE(cloud().requests("/place/save").empty());
  EXPECT_TRUE(Keychain::shared().contains("UserName"));
  EXPECT_FALSE(onLoginScreen());
}

// When mail cannot be sent, a console line is written and nothing is presented. Otherwise a
// composer opens with one plain-text attachment named by today's date. Finishing it as sent logs
// success and dismisses it.
TEST_F(SettingsTest, MailsTheDaysLogWithTheFiveLines) {
  auto& outbox = MailOutbox::shared();
  auto& console = Console::shared();
  outbox.canSendMail = false;
  settings->didSelectSettingsItem(6);
  EXPECT_EQ(console.lines().back(), "Email cannot be sent");
  EXPECT_FALSE(settings->presentedViewController());

  outbox.canSendMail = true;
  // Starts the day's log before the mail is built, so there is a log to attach.
  NWLog::startLog("Razad Ezed mail-test");
  UserDefaults::standard().set("userUid", "user-7");
  settings->didSelectSettingsItem(6);
  auto composer = std::dynamic_pointer_cast<MailComposeViewController>(settings->presentedViewController());
  ASSERT_TRUE(composer);
  const auto& mail = composer->mail();
  EXPECT_EQ(mail.toRecipients, std::vector<std::string>{"support@razad-ezed.example"});
  EXPECT_EQ(mail.subject, "Log");
  EXPECT_EQ(mail.body, "Please find Today's Log");
  EXPECT_FALSE(mail.isHTML);
  ASSERT_EQ(mail.attachments.size(), 1u);
  const auto& file = mail.attachments[0];
  EXPECT_EQ(file.mimeType, "text/plain");
  // The date comes from the main run loop's clock, the same one the screen reads.
  EXPECT_EQ(file.fileName, "Veloria " + DateText::format(platform::RunLoop::main().now(), "dd-MM-yyyy"));
  const std::string text(file.data.begin(), file.data.end());
  size_t at = 0;
  for (const char* line : {"Mobile model: ", "Mobile iOS version : 16.0", "App version : 1.0.0",
                           "User Contact Number : 9876543210", "User Uid : user-7"}) {
    // Each search starts from the previous match, so the five lines must appear in this order.
    at = text.find(line, at);
    EXPECT_NE(at, std::string::npos) << line;
  }
  composer->finish(MailComposeResult::Sent);
  drain();
  EXPECT_EQ(console.lines().back(), "Mail sent successfully");
  EXPECT_FALSE(settings->presentedViewController());
}

// Covers the two mode alerts: the Bluetooth-only message, then the message that sends the user to
// Zone.
TEST_F(SettingsTest, ModeAlerts) {
  settings->showBluetoothOnlyAlert();
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->title(), "Mode");
  EXPECT_EQ(alert()->message, "Only Bluetooth function is enabled");
  alert()->tapAction("OK");
  drain();
  settings->showZoneOnlyAlert();
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->message, "Please go to Zone to use this feature and make sure you have GW working");
}

}  // namespace
