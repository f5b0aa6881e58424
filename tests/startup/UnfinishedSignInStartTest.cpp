// A sign-in that ends without its next screen (its installer's status update
// refused) takes back its mark, rows and key as it ends, so a new account that
// registers and names its first home finds nothing to set aside, and the
// next start opens that home. One killed while its status update waits
// leaves them: a start deletes them whatever else is stored, with what it
// stored of its user, but never a home that another person finished since:
// only the leftover key and mark go.
#include <filesystem>
#include <memory>
#include <string>

#include "DemoHomeFixture.hpp"
#include "apps/CacheFileRows.hpp"
#include "app/model/StoredKeys.hpp"
#include "cache/CacheManager.hpp"
#include "platform/FileManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/Singletons.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/Renderer.hpp"
#include "screens/account/NewRegistrationViewController.hpp"
#include "screens/account/SignInAttempt.hpp"
#include "screens/account/VerifyOTpViewController.hpp"
#include "screens/places/HomeNameViewController.hpp"
#include "support/CapturedLog.hpp"
#include "utilities/Helper.hpp"
#include "utilities/KeyWindowBanner.hpp"
#include "utilities/StringExtensions.hpp"

namespace app_test {
namespace {

using platform::Keychain;
using platform::UserDefaults;

class UnfinishedSignInStartTest : public DemoHomeSignedOutFixture {
 protected:
  template <typename Screen>
  static std::shared_ptr<Screen> inFront() {
    return std::dynamic_pointer_cast<Screen>(AppDelegate::topViewController(root()));
  }
  static std::string screenText() { return platform::ui::Renderer::render().text; }

  // Launched, a person ("Asha", 9000000011) whose installer has finished
  // signs in, and the cloud meets the status update with `fault`. Returns
  // that person's id.
  std::string launchAndSignInAsha(sim::CloudFault fault) {
    const std::string asha = home->cloud().addUser(kAshasMobile, sha512(kAshasPassword), "Asha");
    home->cloud().addInstallerAuthorisation(home->cloud().addPlace(asha, "First Home"), 3);
    home->cloud().injectFault(fault, "/status/");
    launch();
    EXPECT_TRUE(signInOnTheLoginScreen(kAshasMobile, kAshasPassword));
    return asha;
  }
  // The cloud refuses the status update: the sign-in ends on the login
  // screen without its next screen.
  std::string launchAndLeaveASignInUnfinished() {
    const std::string asha = launchAndSignInAsha(sim::CloudFault::serverError);
    EXPECT_TRUE(runUntil([] { return toast() == "Failed, try again"; }, "the refused status update"));
    return asha;
  }
  // The sign-in is killed while its status update waits for the cloud: the
  // application ends with its files as that kill leaves them (the sign-in's
  // settings stored, its mark, rows and key), not started again.
  std::string launchAndKillASignInAtItsStatusUpdate() {
    const std::string asha = launchAndSignInAsha(sim::CloudFault::noAnswer);
    EXPECT_TRUE(runUntil([&] { return !home->cloud().requests("/status/").empty(); }, "the held status update"));
    const std::string kept = razad_test::makeTempDir();
    const std::string folders[] = {platform::FileManager::libraryDir(), platform::FileManager::nwCacheDir(),
                                   platform::FileManager::documentsDir()};
    const auto keptCopyOf = [&](const std::string& folder) {
      return kept + "/" + std::filesystem::path(folder).filename().string();
    };
    for (const auto& folder : folders)
      std::filesystem::copy(folder, keptCopyOf(folder), std::filesystem::copy_options::recursive);
    home->cloud().releaseHeldRequests();
    EXPECT_TRUE(runUntil([] { return !SignInAttempt::isUnderway(); }, "the sign-in's end in this process"));
    endTheApplication();
    for (const auto& folder : folders) {
      std::filesystem::remove_all(folder);
      std::filesystem::copy(keptCopyOf(folder), folder, std::filesystem::copy_options::recursive);
    }
    razad_test::removeTree(kept);
    return asha;
  }
  static constexpr const char* kAshasMobile = "9000000011";
  static constexpr const char* kAshasPassword = "first-home-1";

  // A new account registers from the login screen in front, enters its code
  // and names its first home.
  void registerAndNameTheHome(const std::string& mobile, const std::string& homeName) {
    inFront<LoginViewController>()->registerAction();
    auto registration = inFront<NewRegistrationViewController>();
    ASSERT_TRUE(registration) << screenText();
    const std::pair<std::weak_ptr<platform::ui::FloatingLabelTextField>, std::string> fields[] = {
        {registration->userNameTextField, "Meera"},  {registration->emaiTextFeild, "meera@example.com"},
        {registration->phoneNumberTextField, mobile}, {registration->passwordTextField, "seaview12"},
        {registration->confirmPasswordTextField, "seaview12"}};
    for (const auto& [slot, text] : fields) {
      slot.lock()->setText(text);
      registration->textFieldDidEndEditing(*slot.lock());
    }
    registration->termsAndCoditionAction();
    registration->registerAction();
    ASSERT_TRUE(runUntil([] { return inFront<VerifyOTpViewController>() != nullptr; }, "the code's screen"));
    auto otp = inFront<VerifyOTpViewController>();
    const std::string code = home->cloud().oneTimePassword();
    for (size_t i = 0; i < 4; ++i) otp->numberFields[i].lock()->typeText(code.substr(i, 1));
    otp->verifyOtp();
    drain();
    otp->didTapOnAlertAction();
    ASSERT_TRUE(runUntil([] { return inFront<HomeNameViewController>() != nullptr; }, "the home-name screen"));
    drain();
    auto naming = inFront<HomeNameViewController>();
    naming->homeNameTextField.lock()->typeText(homeName);
    naming->createPlace();
    ASSERT_TRUE(runUntil([] { return shownScene() == "HomeTabBarController"; }, "the new home"));
    drain();
  }

  // The application ends as between two starts, then starts again.
  void startAgain() {
    endTheApplication();
    launch();
  }
  // The application ends as between two starts.
  void endTheApplication() {
    platform::ui::Application::shared().delegate()->window->setRootViewController(
        std::make_shared<platform::ui::ViewController>());
    drain();
    platform::Singletons::resetAll();
  }

  static std::vector<std::string> setAside() {
    return razad_test::entriesStartingWith(platform::FileManager::home() + "/NWCache",
                                           std::string(CacheManager::kFileName) + ".");
  }
};

TEST_F(UnfinishedSignInStartTest, ANewAccountsFirstHomeAfterAnUnfinishedSignInIsKeptAndOpensAtTheNextStart) {
  razad_test::CapturedLog said;
  const std::string first = launchAndLeaveASignInUnfinished();
  const std::string firstKey = keychain_item::kCacheKeyPrefix + first;
  ASSERT_TRUE(runUntil([&] { return !Keychain::shared().contains(firstKey); }, "the sign-in's key taken back"));
  EXPECT_FALSE(Keychain::shared().contains(keychain_item::kCacheSignInUnderway));
  ASSERT_TRUE(signInOnTheLoginScreen(kAshasMobile, "wrongpass1"));
  ASSERT_TRUE(runUntil([] { return toast() == "Enter valid credentials"; }, "the wrong password"));

  ASSERT_NO_FATAL_FAILURE(registerAndNameTheHome("9000000012", "Sea View"));
  const std::string meera = UserDefaults::standard().stringIfPresent(user_default::kUserUid).value_or("");
  const std::string seaView = Keychain::shared().string(keychain_item::kCurrentPlaceUid).value_or("");
  ASSERT_FALSE(seaView.empty());
  EXPECT_FALSE(said.contains("cannot be read"));
  EXPECT_EQ(setAside(), std::vector<std::string>{});
  EXPECT_FALSE(Keychain::shared().contains(firstKey));
  EXPECT_FALSE(Keychain::shared().contains(keychain_item::kCacheSignInUnderway));
  EXPECT_NE(meera, first);

  // The start opens the home it kept, without signing in again.
  home->cloud().clearRequests();
  startAgain();
  ASSERT_TRUE(runUntil([] { return screenText().find("Sea View") != std::string::npos; }, "Sea View at the start"));
  EXPECT_EQ(shownScene(), "HomeTabBarController");
  EXPECT_TRUE(CacheManager::shared().holdsPlace(seaView));
  EXPECT_EQ(home->cloud().requests("/api/user").size(), 0u);
  EXPECT_EQ(setAside(), std::vector<std::string>{});

  // As an older phone left it: an unfinished sign-in's mark and key beside
  // the home finished since. The start takes the key and the mark, and keeps
  // the home.
  Keychain::shared().set(keychain_item::kCacheSignInUnderway, first);
  Keychain::shared().setData(firstKey, platform::Bytes(32, 7));
  home->cloud().clearRequests();
  startAgain();
  ASSERT_TRUE(runUntil([] { return screenText().find("Sea View") != std::string::npos; }, "Sea View again"));
  EXPECT_EQ(home->cloud().requests("/api/user").size(), 0u);
  EXPECT_TRUE(CacheManager::shared().holdsPlace(seaView));
  EXPECT_FALSE(Keychain::shared().contains(firstKey));
  EXPECT_FALSE(Keychain::shared().contains(keychain_item::kCacheSignInUnderway));
  EXPECT_EQ(UserDefaults::standard().stringIfPresent(user_default::kUserUid), meera);
  EXPECT_EQ(setAside(), std::vector<std::string>{});
}

// The leftovers of a sign-in killed before its next screen go at the next
// start without a stored user name too (the credentials wiped since, by a
// password reset say): the rows, the key, the mark, and what it stored of its
// user (the user id, the place's identifiers, the pass-phrase values).
TEST_F(UnfinishedSignInStartTest, AStartWithoutAUserNameDeletesWhatAKilledSignInLeft) {
  const std::string first = launchAndKillASignInAtItsStatusUpdate();
  ASSERT_GT(razad_test::cacheRowCounts(platform::FileManager::home(), {"place"})["place"], 0);
  ASSERT_EQ(Keychain::shared().string(keychain_item::kCacheSignInUnderway), first);
  ASSERT_TRUE(Keychain::shared().contains(keychain_item::kPassphraseSalt));
  ASSERT_TRUE(Keychain::shared().contains(keychain_item::kCurrentPlaceUid));
  Keychain::shared().removeItems({keychain_item::kUserName, keychain_item::kPassword});

  launch();
  EXPECT_EQ(shownScene(), "LoginViewController");
  EXPECT_FALSE(Keychain::shared().contains(keychain_item::kCacheSignInUnderway));
  EXPECT_FALSE(Keychain::shared().contains(keychain_item::kCacheKeyPrefix + first));
  for (const char* item : keychain_item::kSignInSession) EXPECT_FALSE(Keychain::shared().contains(item)) << item;
  for (const char* key : user_default::kSignInSession) EXPECT_FALSE(UserDefaults::standard().contains(key)) << key;
  EXPECT_EQ(razad_test::cacheRowCounts(platform::FileManager::home(), {"place"})["place"], 0);
}

}  // namespace
}  // namespace app_test
