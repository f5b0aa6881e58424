// Naming the first home.
#include <gtest/gtest.h>

#include <filesystem>

#include "cache/CacheManager.hpp"
#include "platform/FileManager.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/account/AccountHarness.hpp"
#include "screens/account/LoginViewController.hpp"
#include "screens/places/HomeNameViewController.hpp"
#include "support/RunUntil.hpp"

namespace account_test {
namespace {

class HomeNameTest : public AccountHarness {
 protected:
  std::shared_ptr<HomeNameViewController> showHomeName() {
    auto screen = HomeNameViewController::instantiate();
    show(screen);
    return screen;
  }
  // As a sign-in leaves a user without a place: the credentials and the
  // user's id, under which the cache keeps the place.
  void signedIn() {
    defaults().set("userUid", addHomeowner());
    platform::Keychain::shared().set("UserName", kMobile);
    platform::Keychain::shared().set("Password", sha512(kPassword));
  }
};

TEST_F(HomeNameTest, TheNameFilter) {
  auto screen = showHomeName();
  EXPECT_EQ(defaults().stringIfPresent("view.type"), "homeName");
  auto field = screen->homeNameTextField.lock();
  field->typeText(std::string(19, 'a'));
  EXPECT_EQ(field->text(), std::string(18, 'a'));  // fewer than 19 UTF-16 units
  field->setText("My");
  for (const char* refused : {".", "-", "'", "\xC3\xA9", "\xF0\x9F\x8F\xA0"}) EXPECT_FALSE(field->insertText(refused));
  EXPECT_TRUE(field->insertText(" Home 2"));
  // A full stop already in the field turns into a blank at the next edit,
  // which is judged on the text as it was (and so refused).
  field->setText("My.Home");
  EXPECT_FALSE(field->insertText("s"));
  EXPECT_EQ(field->text(), "My Home");
  EXPECT_TRUE(field->insertText("s"));
  EXPECT_EQ(field->text(), "My Homes");
}

TEST_F(HomeNameTest, ValidationMessages) {
  auto screen = showHomeName();
  auto field = screen->homeNameTextField.lock();
  const std::pair<const char*, const char*> cases[] = {
      {"", "Enter your House name"},
      {"   ", "Enter your House name"},
      {"1st Home", "First letter should be alphabet"},
  };
  for (const auto& [name, message] : cases) {
    field->setText(name);
    EXPECT_FALSE(screen->validateHomeName()) << name;
    EXPECT_EQ(overlay().status, message) << name;
    runFor(6);
  }
  field->setText(" 1st Home");  // a blank before the digit passes the rule
  EXPECT_TRUE(screen->validateHomeName());
  EXPECT_TRUE(cloud().requests().empty());
}

TEST_F(HomeNameTest, ACreatedPlaceOpensTheHomeTab) {
  signedIn();
  auto screen = showHomeName();
  screen->homeNameTextField.lock()->setText("  Sea View ");
  screen->createPlace();
  drain();
  EXPECT_TRUE(onHomeTabs());
  const auto put = cloud().requests("/api/place");
  ASSERT_EQ(put.size(), 1u);
  EXPECT_EQ((*platform::parseJson(put[0].body))["name"], "Sea View");
  const std::string uuid = *keychain("PlaceUID");
  EXPECT_EQ(defaults().stringIfPresent("PlaceAuthUID"), uuid);
  EXPECT_EQ(defaults().stringIfPresent("view.type"), "zone");
  EXPECT_TRUE(hasUsageEvent("create_place"));
  EXPECT_EQ(lastToast(), "Place created successfully");
}

TEST_F(HomeNameTest, RepliesThatAreNotASuccessKeepTheUserHere) {
  platform::Keychain::shared().set("PlaceUID", "earlier-place");
  auto screen = showHomeName();
  const std::pair<platform::Json, const char*> replies[] = {
      {platform::Json{{"code", 200}, {"entity", platform::Json::object()}, {"entityUid", "p-1"}}, "Failed, try again"},
      {platform::Json{{"code", "200"}}, "Failed, try again"},
      // No identifier of the new place: a failure, not a home without a place.
      {platform::Json{{"code", "200"}, {"entity", {{"name", "Home"}}}}, "Failed, try again"},
      {platform::Json{{"code", 999}, {"message", "Request timed out. Please try again"}},
       "Request timed out. Please try again"},
      {platform::Json("not an object"), "Something went wrong. Please try again"},
  };
  for (const auto& [reply, toast] : replies) {
    screen->handleCreatePlaceResponse(reply);
    EXPECT_EQ(lastToast(), toast) << reply.dump();
    EXPECT_EQ(keychain("PlaceUID"), "earlier-place");
    EXPECT_FALSE(onHomeTabs());
    EXPECT_EQ(defaults().stringIfPresent("view.type"), "homeName");
  }
}

// A new account (registered, its one-time password verified) names its home
// on a phone whose cache cannot be opened (a folder in its file's place): the login
// screen with the saved-data alert, never a home without its place, and the
// files no longer say the home is open. Once the folder is gone, the
// sign-in opens the home with the place just named.
TEST_F(HomeNameTest, ANewAccountsPlaceTheCacheCannotTakeEndsOnTheAlertNotAHome) {
  const std::string cacheFile = platform::FileManager::home() + "/NWCache/KastrelSS.sqlite3";
  std::filesystem::create_directories(cacheFile);
  cloud().addUnverifiedUser(kMobile, sha512(kPassword), "Asha", "asha@example.com");
  auto otp = verifyNewAccount(kMobile);
  ASSERT_TRUE(otp);
  otp->didTapOnAlertAction();
  drain();
  auto homeName = visible<HomeNameViewController>();
  ASSERT_TRUE(homeName);

  homeName->homeNameTextField.lock()->setText("Sea View");
  homeName->createPlace();
  ASSERT_TRUE(razad_test::runUntil([&] { return alert() != nullptr; }, "the alert"));
  EXPECT_EQ(alert()->title(), "Failed to initialize the application's saved data");
  auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(window().rootViewController());
  ASSERT_TRUE(navigation);
  EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(navigation->topViewController()));
  EXPECT_FALSE(onHomeTabs());
  EXPECT_NE(lastToast(), "Place created successfully");
  EXPECT_FALSE(overlay().visible);
  platform::UserDefaults::standard().reload();  // what the next start reads
  EXPECT_NE(defaults().stringIfPresent("view.type"), "zone");
  EXPECT_NE(defaults().stringIfPresent("view.type"), "homeName");

  std::filesystem::remove(cacheFile);
  answerAlert("Failed to initialize the application's saved data", "OK");
  typeAndLogin(kMobile);
  ASSERT_TRUE(razad_test::runUntil([&] { return onHomeTabs(); }, "the home"));
  const auto place = keychain("PlaceUID");
  ASSERT_TRUE(place);
  EXPECT_TRUE(CacheManager::shared().holdsPlace(*place));
  EXPECT_EQ(cloud().requests("/api/place").size(), 1u);  // the place named once
}

}  // namespace
}  // namespace account_test
