// The sign-in screen and the routing of the cloud's reply, on the simulated
// cloud: the overlay from the request to the next screen, one sign-in at a
// time, and a sign-in the phone cannot keep refused on every road with what
// it changed put back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AccountHarness.hpp"
#include "bench/FiveHundredLoads.hpp"
#include "apps/CacheFileRows.hpp"
#include "cache/CacheManager.hpp"
#include "mesh/core/DIZDeviceManager.hpp"
#include "platform/FileManager.hpp"
#include "platform/Settings.hpp"
#include "platform/StoreJournal.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/Screen.hpp"
#include "support/CapturedLog.hpp"
#include "support/RefusingRenames.hpp"
#include "support/RunUntil.hpp"
#include "screens/account/AccountRules.hpp"
#include "screens/account/LoginViewController.hpp"
#include "screens/account/VerifyOTpViewController.hpp"
#include "screens/places/HomeNameViewController.hpp"
#include "utilities/CrashReporter.hpp"

namespace account_test {
namespace {

using platform::ui::TextRange;

class SignInTest : public AccountHarness {
 protected:
  std::shared_ptr<LoginViewController> showLogin() {
    auto login = LoginViewController::instantiate();
    show(login);
    return login;
  }
  void signIn(const std::string& mobile = kMobile, const std::string& password = kPassword) {
    typeAndLogin(mobile, password);
    drain();
  }
  bool onLoginScreenWithTheSavedDataAlert() {
    auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(window().rootViewController());
    return alert() && alert()->title() == "Failed to initialize the application's saved data" && navigation &&
           std::dynamic_pointer_cast<LoginViewController>(navigation->topViewController());
  }
};

TEST_F(SignInTest, KeystrokeFiltersOverUtf16Ranges) {
  auto login = showLogin();
  auto name = login->userNameTextField.lock();
  auto password = login->passwordTextField.lock();

  name->typeText("98765432101");
  EXPECT_EQ(name->text(), "9876543210");  // the eleventh digit is refused
  name->setText("98765");
  EXPECT_FALSE(name->insertText("4.3"));
  EXPECT_FALSE(name->insertText("a"));
  EXPECT_EQ(name->text(), "98765");
  // A replacement inside the text: the range is in UTF-16 units.
  EXPECT_TRUE(login->textFieldShouldChangeCharacters(*name, TextRange{0, 5}, "12345"));

  password->typeText(std::string(31, 'a'));
  EXPECT_EQ(password->text(), std::string(30, 'a'));  // at most 30
  password->setText("abc");
  for (const char* refused : {".", " ", "(", "\xF0\x9F\x98\x80", "\xC3\xA9"})
    EXPECT_FALSE(password->insertText(refused)) << refused;
  EXPECT_TRUE(password->insertText("]"));
  EXPECT_EQ(password->text(), "abc]");
}

// The forms' scrolling content (sign-in and one-time password) is the view's
// height less 75 points, and less a further 50 on a phone with a notch.
TEST_F(SignInTest, TheFormContentLeavesRoomForTheNotch) {
  auto& screen = platform::ui::Screen::main();
  const double nativeHeight = screen.nativeHeight;
  for (auto [pixels, chrome] : {std::pair{2436.0, 125.0}, std::pair{1334.0, 75.0}}) {
    screen.nativeHeight = pixels;
    auto login = showLogin();
    auto otp = VerifyOTpViewController::open(*login, std::string(kMobile), std::string("asha@gmail.com"), "u-1", false);
    ASSERT_TRUE(otp);
    const double height = login->view()->frame().height();
    ASSERT_TRUE(login->verticalScrollContentConstraint.lock());
    EXPECT_EQ(login->verticalScrollContentConstraint.lock()->constant, height - chrome) << pixels;
    ASSERT_TRUE(otp->bottomCnstrnt.lock());
    EXPECT_EQ(otp->bottomCnstrnt.lock()->constant, otp->view()->frame().height() - chrome) << pixels;
  }
  screen.nativeHeight = nativeHeight;
}

TEST_F(SignInTest, TheLoginButtonFollowsBothRules) {
  auto login = showLogin();
  auto button = login->loginButton.lock();
  EXPECT_EQ(button->alpha(), 0.5);
  login->userNameTextField.lock()->typeText("5000000000");
  EXPECT_EQ(login->userNameErrorLabel.lock()->text(), "Enter valid mobile number");
  EXPECT_EQ(login->passwordErrorLabel.lock()->text(), "Enter password");
  login->userNameTextField.lock()->setText("");
  login->userNameTextField.lock()->typeText("5000000001");
  EXPECT_TRUE(login->userNameErrorLabel.lock()->isHidden());
  login->passwordTextField.lock()->typeText("abcdefg1");
  EXPECT_EQ(button->alpha(), 1.0);
  EXPECT_TRUE(button->isUserInteractionEnabled);
  login->passwordTextField.lock()->deleteBackward();
  EXPECT_EQ(button->alpha(), 0.5);
  EXPECT_FALSE(button->isUserInteractionEnabled);
  EXPECT_EQ(login->passwordErrorLabel.lock()->text(), kPasswordRuleText);
}

TEST_F(SignInTest, EmptyPasswordIsStoppedBeforeAnyRequest) {
  auto login = showLogin();
  login->userNameTextField.lock()->typeText(kMobile);
  login->login();
  drain();
  EXPECT_EQ(login->passwordErrorLabel.lock()->text(), "Please Enter Password");
  EXPECT_FALSE(login->passwordErrorLabel.lock()->isHidden());
  EXPECT_TRUE(cloud().requests().empty());
  EXPECT_FALSE(keychain("UserName"));
}

TEST_F(SignInTest, AWrongPasswordKeepsTheCredentialsAndShowsTheCloudsText) {
  addHomeowner();
  signIn(kMobile, "wrongpass1");
  EXPECT_EQ(lastToast(), "Enter valid credentials");
  EXPECT_TRUE(visible<LoginViewController>());
  EXPECT_EQ(keychain("UserName"), kMobile);
  EXPECT_EQ(keychain("Password"), sha512("wrongpass1"));
  EXPECT_EQ(keychain("Password")->size(), 128u);
  EXPECT_EQ(defaults().stringIfPresent("view.type"), "");
  EXPECT_EQ(defaults().stringIfPresent("Name"), "");
  EXPECT_TRUE(hasUsageEvent("login"));
  // The crash reporter learns who signs in, whatever the cloud answers.
  EXPECT_EQ(CrashReporter::shared().userID(), kMobile);
  // Nothing secret in the usage events.
  for (const auto& event : usageEvents()) {
    if (!event.parameters) continue;
    for (const auto& [key, value] : *event.parameters) {
      const std::string* text = value.asString();
      EXPECT_TRUE(!text || *text != sha512("wrongpass1")) << key;
    }
  }
}

TEST_F(SignInTest, ACloudRefusalShowsItsMessageOnly) {
  addHomeowner();
  cloud().injectRefusal("/api/user", "Account locked");
  signIn();
  EXPECT_EQ(lastToast(), "Account locked");
  EXPECT_TRUE(visible<LoginViewController>());
  EXPECT_FALSE(defaults().contains("userUid"));
}

TEST_F(SignInTest, AnUnverifiedAccountGoesToVerification) {
  const std::string uuid = cloud().addUnverifiedUser(kMobile, sha512(kPassword), "Asha", "asha@example.com");
  signIn();
  auto otp = visible<VerifyOTpViewController>();
  ASSERT_TRUE(otp);
  EXPECT_EQ(otp->uuid(), uuid);
  EXPECT_EQ(otp->mobileNumber(), kMobile);
  EXPECT_EQ(otp->emailId(), "asha@example.com");
  EXPECT_EQ(defaults().stringIfPresent("Name"), "Asha");
  EXPECT_FALSE(defaults().contains("userUid"));
  EXPECT_FALSE(keychain("passphraseSalt"));
}

TEST_F(SignInTest, AUserWithoutAPlaceNamesAHomeAndThePassPhraseValuesStayInTheKeychain) {
  const std::string uuid = addHomeowner();
  signIn();
  EXPECT_TRUE(visible<HomeNameViewController>());
  EXPECT_EQ(defaults().stringIfPresent("view.type"), "homeName");
  EXPECT_EQ(defaults().stringIfPresent("userUid"), uuid);
  EXPECT_EQ(defaults().stringIfPresent("Name"), "Asha");
  EXPECT_EQ(keychain("passphraseSalt"), "salt");
  EXPECT_EQ(keychain("passphraseHashSalt"), "hashSalt");
  for (const char* key : {"passphraseRandomPos", "passphraseSalt", "passphraseHashSalt"})
    EXPECT_FALSE(defaults().contains(key)) << key;
}

// What follows a user reply with a place, by the place's and the installer
// authorisation's state.
TEST_F(SignInTest, ReplyRoutingByAuthorisationAndPlaceStatus) {
  struct Case {
    const char* name;
    std::optional<int64_t> placeStatus;
    bool authorisation;
    std::optional<int64_t> authStatus;
    const char* otp;
    const char* next;  // "home", "homeName", "configuration", "installerOtp"
  };
  const Case cases[] = {
      {"named place", 0, false, std::nullopt, "-1", "home"},
      {"place being named", std::nullopt, false, std::nullopt, "-1", "homeName"},
      {"installer configuring", std::nullopt, true, 2, "-1", "configuration"},
      {"installer starting", 0, true, 1, "-1", "configuration"},
      {"installer finished", 0, true, 3, "-1", "home"},
      {"configured", 0, true, 4, "1234", "home"},
      {"installer code waiting", 0, true, std::nullopt, "1234", "installerOtp"},
      {"installer code spent", 0, true, std::nullopt, "-1", "home"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string owner = cloud().addUser(std::to_string(9000000000LL + (&c - cases)), sha512(kPassword));
    const std::string place = cloud().addPlace(owner, "Home", c.placeStatus);
    if (c.authorisation) cloud().addInstallerAuthorisation(place, c.authStatus, c.otp);
    platform::Keychain::shared().remove("otp.otp");
    cloud().clearRequests();
    signIn(std::to_string(9000000000LL + (&c - cases)));
    const std::string next = c.next;
    EXPECT_EQ(onHomeTabs(), next == "home");
    EXPECT_EQ(visible<HomeNameViewController>() != nullptr, next == "homeName");
    auto installer = installerScreen();
    EXPECT_EQ(installer && installer->name == "ConfigurationViewController", next == "configuration");
    EXPECT_EQ(installer && installer->name == "OtpVerificationViewController", next == "installerOtp");
    EXPECT_EQ(keychain("PlaceUID"), place);
    EXPECT_EQ(defaults().stringIfPresent("PlaceUID"), place);
    if (next == "home") {
      EXPECT_TRUE(defaults().boolean("IsConfigDone"));
      EXPECT_FALSE(keychain("otp.otp"));
    }
    if (c.authStatus == 3) {
      ASSERT_EQ(cloud().requests("/status/").size(), 1u);
      EXPECT_NE(cloud().requests("/status/")[0].path.find("/status/4"), std::string::npos);
    }
    if (next == "installerOtp") {
      EXPECT_EQ(installer->otpArray, (std::vector<std::string>{"1", "2", "3", "4"}));
      EXPECT_EQ(installer->received.placeUid, place);
      EXPECT_EQ(keychain("otp.otp"), "1234");
      EXPECT_FALSE(defaults().contains("otp.otp"));
      EXPECT_EQ(defaults().stringIfPresent("otp.firstName"), "Ravi");
      EXPECT_EQ(defaults().stringIfPresent("view.type"), "verify");
    }
  }
}

// After the one-time password, a homeowner whose installer has finished: the
// place is kept, the cloud told once, and the home opens with nothing left
// marked as a sign-in under way.
TEST_F(SignInTest, AfterTheOneTimePasswordAFinishedInstallerIsReportedOnceAndTheHomeOpens) {
  const std::string owner = cloud().addUnverifiedUser(kMobile, sha512(kPassword), "Asha", "asha@example.com");
  const std::string place = cloud().addPlace(owner, "Home");
  cloud().addInstallerAuthorisation(place, 3);
  auto otp = verifyNewAccount(kMobile);
  ASSERT_TRUE(otp);
  cloud().clearRequests();
  otp->didTapOnAlertAction();
  ASSERT_TRUE(razad_test::runUntil([&] { return onHomeTabs(); }, "the home"));
  drain();
  ASSERT_EQ(cloud().requests("/status/").size(), 1u);
  EXPECT_NE(cloud().requests("/status/")[0].path.find("/status/4"), std::string::npos);
  EXPECT_TRUE(CacheManager::shared().holdsPlace(place));
  EXPECT_EQ(keychain("PlaceUID"), place);
  EXPECT_TRUE(defaults().boolean("IsConfigDone"));
  EXPECT_EQ(defaults().stringIfPresent("view.type"), "zone");
  EXPECT_FALSE(keychain("cache.signInUnderway"));
}

// A status update the cloud refuses keeps the user on the sign-in, and takes
// back what the sign-in stored before the status went: the place's
// identifiers, the pass-phrase values, the user id, and the rows and key it
// made. So another homeowner's sign-in in the same run sets nothing aside
// and finds nothing it cannot read.
TEST_F(SignInTest, AFailedStatusUpdateKeepsTheUserOnTheSignInAndLeavesTheNextHomeownerNothing) {
  const std::string owner = addHomeowner();
  cloud().addInstallerAuthorisation(cloud().addPlace(owner, "Home"), 3);
  cloud().injectFault(sim::CloudFault::serverError, "/status/");
  signIn();
  EXPECT_EQ(lastToast(), "Failed, try again");
  EXPECT_FALSE(onHomeTabs());
  EXPECT_TRUE(visible<LoginViewController>());
  const std::string firstKey = "cryptography-key." + owner;
  ASSERT_TRUE(razad_test::runUntil([&] { return !keychain(firstKey.c_str()); }, "the sign-in's key gone"));
  for (bool fromTheFiles : {false, true}) {
    SCOPED_TRACE(fromTheFiles ? "the files" : "memory");
    if (fromTheFiles) {
      platform::Keychain::shared().reload();
      platform::UserDefaults::standard().reload();
    }
    for (const char* item : {"cache.signInUnderway", "PlaceUID", "passphraseRandomPos", "passphraseSalt",
                             "passphraseHashSalt", "token.login", "refreshToken.login", firstKey.c_str()})
      EXPECT_FALSE(keychain(item)) << item;
    for (const char* key : {"userUid", "PlaceUID", "PlaceAuthUID", "placeUid", "status"})
      EXPECT_FALSE(defaults().contains(key)) << key;
    EXPECT_EQ(razad_test::cacheRowCounts(platform::FileManager::home(), {"place"})["place"], 0);
  }
  EXPECT_EQ(DIZDeviceManager::sharedInstance().getNetworkKey(), "");

  razad_test::CapturedLog said;
  const std::string other = "9399999998";
  const std::string place = cloud().addPlace(cloud().addUser(other, sha512(kPassword)), "Home");
  signIn(other);
  EXPECT_TRUE(onHomeTabs());
  EXPECT_TRUE(CacheManager::shared().holdsPlace(place));
  EXPECT_FALSE(said.contains("set aside"));
  EXPECT_FALSE(said.contains("cannot be read"));
}

// A phone whose cache cannot be opened (a folder in its file's place): a
// reply that brings a place, on either road that saves one, leaves the login
// screen with the saved-data alert instead of a home the cache could not
// take, and neither memory nor the files keep anything of it, nor of the
// credentials it was sent with (the login screen's field keeps the user name
// typed). Once the folder is gone, the same sign-in opens the home with the
// place in the cache.
TEST_F(SignInTest, APlaceTheCacheCannotTakeLeavesTheLoginScreenAndNothingOfTheReply) {
  const std::string cacheFile = platform::FileManager::home() + "/NWCache/KastrelSS.sqlite3";
  std::filesystem::create_directories(cacheFile);
  struct Road {
    const char* name;
    std::function<void(const std::string& mobile)> signIn;
  };
  const Road roads[] = {
      {"the sign-in", [&](const std::string& mobile) { signIn(mobile); }},
      {"the sign-in after the one-time password",
       [&](const std::string& mobile) {
         const std::string owner = cloud().addUnverifiedUser(mobile, sha512(kPassword), "Asha", "asha@example.com");
         cloud().addPlace(owner, "Home");
         auto otp = verifyNewAccount(mobile);
         ASSERT_TRUE(otp);
         otp->didTapOnAlertAction();
         drain();
       }},
  };
  const auto expectNothingOfTheReply = [] {
    for (const char* key : {"userUid", "PlaceUID", "PlaceAuthUID", "status", "IsConfigDone", "isWifiDevice.wifi"})
      EXPECT_FALSE(defaults().contains(key)) << key;
    for (const char* item : {"PlaceUID", "passphraseRandomPos", "passphraseSalt", "passphraseHashSalt", "UserName",
                             "Password"})
      EXPECT_FALSE(keychain(item)) << item;
    EXPECT_EQ(DIZDeviceManager::sharedInstance().getNetworkKey(), "") << "the pass phrase the reply handed over";
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.name);
    const std::string mobile = std::to_string(9100000000LL + (&road - roads));
    if (&road == roads) cloud().addPlace(cloud().addUser(mobile, sha512(kPassword)), "Home");
    road.signIn(mobile);
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title(), "Failed to initialize the application's saved data");
    auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(window().rootViewController());
    auto login = navigation ? std::dynamic_pointer_cast<LoginViewController>(navigation->topViewController()) : nullptr;
    ASSERT_TRUE(login);
    EXPECT_EQ(login->userNameTextField.lock()->text(), mobile);
    EXPECT_FALSE(onHomeTabs());
    expectNothingOfTheReply();
    platform::UserDefaults::standard().reload();  // what the files hold
    platform::Keychain::shared().reload();
    expectNothingOfTheReply();
    answerAlert("Failed to initialize the application's saved data", "OK");
  }

  std::filesystem::remove(cacheFile);
  const std::string owner = addHomeowner();
  const std::string place = cloud().addPlace(owner, "Home");
  signIn();
  EXPECT_TRUE(onHomeTabs());
  EXPECT_FALSE(alert());
  EXPECT_TRUE(CacheManager::shared().holdsPlace(place));
  EXPECT_EQ(keychain("PlaceUID"), place);
}

// Settings files that refuse the sign-in's write, with a journal that cannot
// stand in for them: what the cloud answered is not kept, so no home shows
// without its user; the login screen and the saved-data alert come back, and
// each store holds what its file holds, without the credentials the sign-in
// was sent with. Once the files can be written, the
// sign-in opens the home.
TEST_F(SignInTest, SettingsThatCannotBeStoredLeaveTheLoginScreenAndNothingOfTheReply) {
  const std::string place = cloud().addPlace(addHomeowner(), "Home");
  const auto expectNothingOfTheReply = [] {
    for (const char* key : {"userUid", "PlaceUID", "PlaceAuthUID", "status"})
      EXPECT_FALSE(defaults().contains(key)) << key;
    for (const char* item : {"PlaceUID", "passphraseRandomPos", "passphraseSalt", "passphraseHashSalt", "UserName",
                             "Password"})
      EXPECT_FALSE(keychain(item)) << item;
  };
  {
    razad_test::RefusingRenames refused(std::vector<std::string>{"Preferences.json", platform::kStoreJournalName});
    signIn();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title(), "Failed to initialize the application's saved data");
    auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(window().rootViewController());
    ASSERT_TRUE(navigation);
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(navigation->topViewController()));
    EXPECT_FALSE(onHomeTabs());
    expectNothingOfTheReply();
    platform::UserDefaults::standard().reload();  // what the files hold
    platform::Keychain::shared().reload();
    expectNothingOfTheReply();
  }
  answerAlert("Failed to initialize the application's saved data", "OK");

  signIn();
  EXPECT_TRUE(onHomeTabs());
  EXPECT_FALSE(alert());
  platform::UserDefaults::standard().reload();
  platform::Keychain::shared().reload();
  EXPECT_EQ(keychain("PlaceUID"), place);
  EXPECT_TRUE(defaults().contains("userUid"));
}

// A phone that cannot keep the credentials (the folder of its stores is a
// file): the right password is never answered as a wrong one; the sign-in
// ends with the failure text, nothing sent and nothing half kept.
TEST_F(SignInTest, CredentialsThatCannotBeStoredAreNotAWrongPassword) {
  addHomeowner();
  const std::string library = platform::FileManager::libraryDir();
  std::filesystem::remove_all(library);
  std::ofstream(library) << "a file, not a folder";
  signIn();
  EXPECT_EQ(lastToast(), "Something went wrong. Please try again");
  EXPECT_TRUE(visible<LoginViewController>());
  EXPECT_TRUE(cloud().requests().empty());
  EXPECT_FALSE(keychain("UserName"));
  EXPECT_FALSE(keychain("Password"));
  std::filesystem::remove(library);
}

// The endpoint table there but not a property list: the sign-in ends with the
// failed request's text, and the resources channel says why, once.
TEST_F(SignInTest, AnUnusableEndpointTableEndsTheSignInAndIsSaidOnce) {
  addHomeowner();
  const std::string folder = razad_test::makeTempDir();
  std::ofstream(folder + "/Communication.plist") << "<plist><dict><key>getUser</key>";
  platform::Settings::set("resources.dir", folder);
  razad_test::CapturedLog said("resources");
  for (int attempt = 0; attempt < 2; ++attempt) {
    signIn();
    EXPECT_EQ(lastToast(), "Request failed. Please try again");
    EXPECT_TRUE(visible<LoginViewController>());
  }
  std::vector<std::string> lines;
  for (const auto& line : said.lines())
    if (line.find("Communication.plist") != std::string::npos) lines.push_back(line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("could not be used: not a readable property list"), std::string::npos) << lines[0];
  platform::Settings::unset("resources.dir");
  razad_test::removeTree(folder);
}

// From the request to the next screen the overlay stays up: the screen that
// sent the sign-in is never usable in between (the home waits for the
// cache's write of the place, of 500 loads here, which takes a while), and a
// second tap meanwhile sends nothing. On both roads that sign in.
TEST_F(SignInTest, TheOverlayStaysUntilTheNextScreenAndOneSignInRunsAtATime) {
  const auto placeOf500Loads = [this](const std::string& owner) {
    const std::string place = cloud().addPlace(owner, "Home");
    cloud().withData([&](auto& data) { data.places[place]["floors"] = fiveHundredLoadSignInReply()["place"]["floors"]; });
  };
  struct Road {
    const char* name;
    // Starts the sign-in; returns the tap that would send it again.
    std::function<std::function<void()>(const std::string& mobile)> start;
  };
  const Road roads[] = {
      {"the sign-in",
       [&](const std::string& mobile) -> std::function<void()> {
         placeOf500Loads(cloud().addUser(mobile, sha512(kPassword)));
         cloud().clearRequests();
         auto login = typeAndLogin(mobile);
         return [login] { login->login(); };
       }},
      {"the sign-in after the one-time password",
       [&](const std::string& mobile) -> std::function<void()> {
         placeOf500Loads(cloud().addUnverifiedUser(mobile, sha512(kPassword), "Asha", "asha@example.com"));
         auto otp = verifyNewAccount(mobile);
         if (!otp) return [] {};
         cloud().clearRequests();
         otp->didTapOnAlertAction();
         return [otp] { otp->continueAfterVerification(); };
       }},
  };
  for (const auto& road : roads) {
    for (const bool tapAgainWhileWaiting : {false, true}) {
      SCOPED_TRACE(std::string(road.name) + (tapAgainWhileWaiting ? ", tapped again" : ""));
      const std::string mobile = std::to_string(9200000000LL + 2 * (&road - roads) + tapAgainWhileWaiting);
      const auto tapAgain = road.start(mobile);
      if (tapAgainWhileWaiting) tapAgain();  // while the request waits for the cloud
      std::vector<std::string> frames;        // what the person saw, each change once
      bool usableBeneath = false;
      ASSERT_TRUE(razad_test::runUntil(
          [&] {
            const auto seen = platform::ui::Renderer::render();
            if (frames.empty() || frames.back() != seen.text) frames.push_back(seen.text);
            if (onHomeTabs()) return true;
            if (!seen.blockedByOverlay) usableBeneath = true;
            return false;
          },
          "the home"));
      EXPECT_FALSE(usableBeneath) << "frames:\n" << [&] {
        std::string all;
        for (const auto& frame : frames) all += frame + "\n----\n";
        return all;
      }();
      drain();
      EXPECT_EQ(cloud().requests("/api/user").size(), 1u);
      EXPECT_TRUE(onHomeTabs());
    }
  }
}

// Every road a sign-in takes to a next screen, with settings files that
// cannot be written (nor the journal that stands in for them) and, on the
// roads that save the place, with a cache that cannot be opened: the sign-in
// is refused before any next screen opens or any status goes to the cloud
// (the login screen with the saved-data alert), and the settings, the
// keychain and the cache are as they were as it began, in memory and in the
// files. Two rows follow another person's sign-in that ended without its
// next screen (killed while its status update waited: its mark, key and id
// left): the
// refused sign-in leaves nothing of that one either, its user id least of
// all. A later sign-in of another homeowner finds nothing of them in the
// cache: nothing set aside, nothing said of unreadable rows.
TEST_F(SignInTest, ARefusedSignInOpensNoNextScreenOnAnyRoadAndLeavesNothingOfItself) {
  enum class Fault { settings, cache };
  struct Road {
    const char* name;
    bool place;
    std::optional<int64_t> authStatus;  // no authorisation when absent and no code
    const char* installerCode;
    bool afterOtp;
    bool afterAnUnfinishedSignIn = false;
  };
  const Road roads[] = {
      {"home", true, std::nullopt, nullptr, false},
      {"installer finished", true, 3, "-1", false},
      {"configuration", true, 1, "-1", false},
      {"installer's code", true, std::nullopt, "1234", false},
      {"home name", false, std::nullopt, nullptr, false},
      {"after the one-time password: home", true, std::nullopt, nullptr, true},
      {"after the one-time password: configuration", true, 2, "-1", true},
      {"after the one-time password: installer finished", true, 3, "-1", true},
      {"after the one-time password: home name", false, std::nullopt, nullptr, true},
      {"home, after another person's unfinished sign-in", true, std::nullopt, nullptr, false, true},
      {"after the one-time password: home name, after another person's unfinished sign-in", false, std::nullopt,
       nullptr, true, true},
  };
  const std::string cacheFile = platform::FileManager::home() + "/NWCache/KastrelSS.sqlite3";
  const std::vector<const char*> defaultsOfASignIn = {"userUid", "PlaceUID", "PlaceAuthUID",
                                                      "placeUid", "status",   "IsConfigDone"};
  const std::vector<const char*> keychainOfASignIn = {"PlaceUID", "passphraseRandomPos", "passphraseSalt",
                                                      "passphraseHashSalt", "otp.otp"};
  int n = 0;
  // The cache's faults first: a cache opened once stays open.
  for (Fault fault : {Fault::cache, Fault::settings}) {
    for (const auto& road : roads) {
      // Only the roads that save the place before their next screen (or the
      // status update) ask the cache; an unfinished sign-in before opens it.
      const bool savesPlace =
          road.place && (!road.afterOtp || road.authStatus == 3 || (!road.authStatus && !road.installerCode));
      if (fault == Fault::cache && (!savesPlace || road.afterAnUnfinishedSignIn)) continue;
      SCOPED_TRACE(std::string(fault == Fault::cache ? "cache: " : "settings: ") + road.name);
      std::string unfinished;  // the other person's, when the row has one
      if (road.afterAnUnfinishedSignIn) {
        const std::string mobile = std::to_string(9350000000LL + n);
        unfinished = cloud().addUser(mobile, sha512(kPassword));
        cloud().addInstallerAuthorisation(cloud().addPlace(unfinished, "Home"), 3);
        // Killed while its status update waits: the next start's files keep
        // its settings, mark, key and id.
        ASSERT_NO_FATAL_FAILURE(killedWhileWaitingFor("/status/", [&] { typeAndLogin(mobile); }));
        ASSERT_EQ(keychain("cache.signInUnderway"), unfinished);
        ASSERT_TRUE(keychain(("cryptography-key." + unfinished).c_str()));
        ASSERT_EQ(defaults().stringIfPresent("userUid"), unfinished);
      }
      const std::string mobile = std::to_string(9300000000LL + n++);
      const std::string owner = road.afterOtp
                                    ? cloud().addUnverifiedUser(mobile, sha512(kPassword), "Asha", "asha@example.com")
                                    : cloud().addUser(mobile, sha512(kPassword));
      if (road.place) {
        const std::string place = cloud().addPlace(owner, "Home");
        if (road.authStatus || road.installerCode)
          cloud().addInstallerAuthorisation(place, road.authStatus, road.installerCode ? road.installerCode : "-1");
      }
      std::shared_ptr<VerifyOTpViewController> otp;
      if (road.afterOtp) {
        otp = verifyNewAccount(mobile);
        ASSERT_TRUE(otp);
      }
      std::optional<razad_test::RefusingRenames> refused;
      const auto refuseTheSettings = [&] {
        refused.emplace(std::vector<std::string>{"Preferences.json", platform::kStoreJournalName});
      };
      // After another person's sign-in, the files refuse the reply's
      // settings only: as it began, the sign-in wrote what it deleted.
      if (fault == Fault::settings && !road.afterAnUnfinishedSignIn) refuseTheSettings();
      if (fault == Fault::cache) std::filesystem::create_directories(cacheFile);
      cloud().clearRequests();
      if (otp) {
        otp->didTapOnAlertAction();
      } else {
        typeAndLogin(mobile);
      }
      // What the sign-in is to leave as it found it, once it began.
      std::map<std::string, std::optional<platform::Value>> defaultsAsItBegan;
      std::map<std::string, std::optional<std::string>> keychainAsItBegan;
      for (const char* key : defaultsOfASignIn) defaultsAsItBegan[key] = defaults().object(key);
      for (const char* item : keychainOfASignIn) keychainAsItBegan[item] = keychain(item);
      const std::string networkKeyAsItBegan = DIZDeviceManager::sharedInstance().getNetworkKey();
      if (fault == Fault::settings && road.afterAnUnfinishedSignIn) refuseTheSettings();
      ASSERT_TRUE(razad_test::runUntil([&] { return onLoginScreenWithTheSavedDataAlert(); }, "the refusal"));
      // What the sign-in wrote to the cache goes with the key it made.
      const std::string cacheKey = "cryptography-key." + owner;
      ASSERT_TRUE(razad_test::runUntil([&] { return !keychain(cacheKey.c_str()); }, "the cache key gone"));
      drain();
      EXPECT_FALSE(onHomeTabs());
      EXPECT_FALSE(visible<HomeNameViewController>());
      EXPECT_FALSE(installerScreen());
      EXPECT_TRUE(cloud().requests("/status/").empty());
      const auto expectNothingOfTheSignIn = [&] {
        for (const char* key : defaultsOfASignIn) {
          EXPECT_EQ(defaults().object(key), defaultsAsItBegan[key]) << key;
          if (!road.afterAnUnfinishedSignIn) {
            EXPECT_FALSE(defaults().contains(key)) << key;
          }
        }
        for (const char* item : keychainOfASignIn) {
          EXPECT_EQ(keychain(item), keychainAsItBegan[item]) << item;
          if (!road.afterAnUnfinishedSignIn) {
            EXPECT_FALSE(keychain(item)) << item;
          }
        }
        // The cloud's grant of the refused sign-in goes with it, refresh token too.
        EXPECT_FALSE(keychain("token.login"));
        EXPECT_FALSE(keychain("refreshToken.login"));
        EXPECT_FALSE(keychain(cacheKey.c_str()));
        EXPECT_FALSE(keychain("cache.signInUnderway"));
        EXPECT_EQ(DIZDeviceManager::sharedInstance().getNetworkKey(), networkKeyAsItBegan);
        if (!road.afterAnUnfinishedSignIn) {
          EXPECT_EQ(networkKeyAsItBegan, "");
        }
        // Nothing of the other person's unfinished sign-in: no key, no id.
        if (!unfinished.empty()) {
          EXPECT_FALSE(keychain(("cryptography-key." + unfinished).c_str()));
          EXPECT_NE(defaults().stringIfPresent("userUid"), unfinished);
        }
        // With the cache's fault there is no file; else the file holds none of the place.
        const auto rows = razad_test::cacheRowCounts(platform::FileManager::home(), {"place", "floors", "room"});
        if (fault == Fault::settings) {
          ASSERT_EQ(rows.size(), 3u);
        }
        for (const auto& [table, count] : rows) EXPECT_EQ(count, 0) << table;
      };
      expectNothingOfTheSignIn();
      refused.reset();
      if (fault == Fault::cache) std::filesystem::remove(cacheFile);  // the folder in its place
      platform::UserDefaults::standard().reload();  // what the files hold
      platform::Keychain::shared().reload();
      expectNothingOfTheSignIn();
      answerAlert("Failed to initialize the application's saved data", "OK");
    }
  }

  razad_test::CapturedLog said;
  const std::string other = "9399999999";
  const std::string otherUser = cloud().addUser(other, sha512(kPassword));
  const std::string place = cloud().addPlace(otherUser, "Home");
  signIn(other);
  EXPECT_TRUE(onHomeTabs());
  EXPECT_TRUE(CacheManager::shared().holdsPlace(place));
  // The checks above see what a sign-in keeps: its key and its place's row.
  EXPECT_TRUE(keychain(("cryptography-key." + otherUser).c_str()));
  EXPECT_EQ(razad_test::cacheRowCounts(platform::FileManager::home(), {"place"})["place"], 1);
  EXPECT_FALSE(said.contains("set aside"));
  EXPECT_FALSE(said.contains("cannot be read"));
}

}  // namespace
}  // namespace account_test
