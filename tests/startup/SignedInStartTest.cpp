// A start that finds the homeowner signed in on the home ("zone") but the
// place missing from the cache (a sign-in killed before its place was
// cached): the place is downloaded again as the sign-in does, from the login
// screen with the stored user name, which stays when the cloud cannot be
// reached. Never the home with nothing to fill it.
#include "DemoHomeFixture.hpp"
#include "cache/CacheManager.hpp"
#include "cloud/CloudSettings.hpp"
#include "platform/Settings.hpp"
#include "platform/Singletons.hpp"
#include "platform/ui/FloatingLabelTextField.hpp"
#include "screens/account/LoginViewController.hpp"

namespace app_test {
namespace {

class SignedInStartTest : public DemoHomeFixture {
 protected:
  // The cache as a sign-in killed before its write leaves it: no place.
  void loseThePlace() {
    CacheManager::shared().deleteAll([](bool) {});
    drain();
    platform::Singletons::resetAll();  // the next start (the cloud keeps running)
  }

  static std::string typedUserName() {
    auto nav = std::dynamic_pointer_cast<platform::ui::NavigationController>(root());
    auto login = nav ? std::dynamic_pointer_cast<LoginViewController>(nav->viewControllers().front()) : nullptr;
    auto field = login ? login->userNameTextField.lock() : nullptr;
    return field ? field->text() : "";
  }
};

TEST_F(SignedInStartTest, WithThePlaceCachedTheHomeShows) {
  launch();
  EXPECT_EQ(shownScene(), "HomeTabBarController");
}

TEST_F(SignedInStartTest, AMissingPlaceIsDownloadedAgainAndTheHomeShows) {
  loseThePlace();
  onNetwork(platform::ConnectionKind::WiFi, "Demo Home Wi-Fi");
  launch();
  runFor(2);
  EXPECT_EQ(shownScene(), "HomeTabBarController");
  EXPECT_TRUE(CacheManager::shared().holdsPlace(home->placeUuid()));
}

TEST_F(SignedInStartTest, WithoutTheCloudTheLoginScreenShowsTheStoredUserName) {
  loseThePlace();
  razad_test::RefusingPort nobody;
  platform::Settings::set(cloud_settings::kBaseUrl, nobody.url("/api/"));
  onNetwork(platform::ConnectionKind::WiFi, "Demo Home Wi-Fi");
  launch();
  runFor(12);
  EXPECT_EQ(shownScene(), "LoginViewController");
  EXPECT_EQ(typedUserName(), sim::DemoHome::kUserName);
  EXPECT_FALSE(CacheManager::shared().holdsPlace(home->placeUuid()));
}

}  // namespace
}  // namespace app_test
