// A start that finds the homeowner signed in on the home ("zone") but the
// place missing from the cache (a sign-in killed before its place was
// cached): the place is downloaded again as the sign-in does, from the login
// screen with the stored user name, which stays when the cloud cannot be
// reached. Never the home with nothing to fill it: stored data that cannot be
// opened at all, and cannot be set aside, is said to the person in front of
// the login screen at every start.
#include <filesystem>
#include <fstream>

#include "DemoHomeFixture.hpp"
#include "app/model/StoredKeys.hpp"
#include "cache/CacheManager.hpp"
#include "cloud/CloudSettings.hpp"
#include "platform/Settings.hpp"
#include "platform/Keychain.hpp"
#include "platform/Singletons.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/FloatingLabelTextField.hpp"
#include "screens/account/LoginViewController.hpp"
#include "support/RefusingRenames.hpp"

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

// The cache of the signed-in home made unreadable between two starts, in a
// folder whose files cannot be moved: each start tells the person that the
// saved data cannot be opened, over the login screen with the stored user
// name, and leaves the file as it is for a person to look at.
TEST_F(SignedInStartTest, SavedDataThatCannotBeOpenedOrSetAsideIsSaidAtEveryStart) {
  struct Case {
    const char* what;
    std::function<void(const std::string& file)> damage;
  };
  const Case cases[] = {
      {"a file that is not a database",
       [](const std::string& file) {
         std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(8192, '\x5a');
         std::filesystem::remove(file + "-wal");
         std::filesystem::remove(file + "-shm");
       }},
      {"rows under a key that is gone",
       [this](const std::string&) {
         platform::Keychain::shared().setData(keychain_item::kCacheKeyPrefix + home->userUuid(),
                                              platform::Bytes(32, 7));
       }},
  };
  const std::string file = platform::FileManager::home() + "/NWCache/" + CacheManager::kFileName;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    home->storeSession();
    drain();
    platform::Singletons::resetAll();  // the file closed, as between two starts
    c.damage(file);
    razad_test::RefusingRenames folderThatCannotChange(CacheManager::kFileName);
    for (int start = 1; start <= 2; ++start) {
      SCOPED_TRACE("start " + std::to_string(start));
      launch();
      runFor(2);
      EXPECT_EQ(shownScene(), "LoginViewController");
      EXPECT_EQ(typedUserName(), sim::DemoHome::kUserName);
      auto alert = std::dynamic_pointer_cast<platform::ui::AlertController>(root()->presentedViewController());
      ASSERT_TRUE(alert);
      EXPECT_EQ(alert->title(), "Failed to initialize the application's saved data");
      EXPECT_EQ(alert->message, "There was an error creating or loading the application's saved data.");
      platform::Singletons::resetAll();
    }
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(razad_test::entriesStartingWith(std::filesystem::path(file).parent_path().string(),
                                              std::string(CacheManager::kFileName) + "."),
              std::vector<std::string>{});
    std::filesystem::remove(file);  // the next case starts from a new file
  }
}

}  // namespace
}  // namespace app_test
