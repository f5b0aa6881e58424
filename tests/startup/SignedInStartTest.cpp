// A start that finds the homeowner signed in on the home ("zone") but the
// place missing from the cache (a sign-in killed before its place was
// cached): the place is downloaded again as the sign-in does, from the login
// screen with the stored user name, which stays when the cloud cannot be
// reached. Never the home with nothing to fill it: stored data that cannot be
// opened at all, and cannot be set aside, is said to the person in front of
// the login screen at every start and at every sign-in until it can be used.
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
#include "platform/ui/Renderer.hpp"
#include "platform/UserDefaults.hpp"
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

  // The login screen with the stored user name and the alert that the saved
  // data cannot be opened over it.
  static void expectTheSavedDataAlert() {
    EXPECT_EQ(shownScene(), "LoginViewController");
    EXPECT_EQ(typedUserName(), sim::DemoHome::kUserName);
    auto alert = std::dynamic_pointer_cast<platform::ui::AlertController>(root()->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Failed to initialize the application's saved data");
    EXPECT_EQ(alert->message, "There was an error creating or loading the application's saved data.");
  }

  // A person's tap on the alert's OK, then the password typed under the
  // stored user name and Login tapped.
  static void tapOkAndSignIn() {
    auto alert = std::dynamic_pointer_cast<platform::ui::AlertController>(root()->presentedViewController());
    ASSERT_TRUE(alert && alert->tapAction("OK"));
    auto login = loginScreen();
    ASSERT_TRUE(login);
    login->passwordTextField.lock()->typeText(sim::DemoHome::kPassword);
    login->login();
  }

  // What the person sees on the home shows the place with its devices, and
  // nothing of an empty home.
  static bool homeShowsThePlace() {
    const std::string seen = platform::ui::Renderer::render().text;
    for (const char* empty : {"No Floors", "No smart device found"})
      if (seen.find(empty) != std::string::npos) return false;
    return seen.find(sim::DemoHome::kPlaceName) != std::string::npos &&
           seen.find("Living Room Wi-Fi Fan") != std::string::npos;
  }

  // The person taps "Smart Switches" on the home: the place's floors with
  // their rooms and devices.
  void expectTheFloors() {
    const auto rendering = platform::ui::Renderer::render();
    const auto* switches = rendering.find("Smart Switches");
    ASSERT_TRUE(switches && switches->tap && switches->tap());
    runFor(1);
    const std::string seen = platform::ui::Renderer::render().text;
    for (const char* shown : {"Ground Floor", "Living Room | 0 Active / 4 Devices", "Kitchen | 0 Active / 2 Devices"})
      EXPECT_NE(seen.find(shown), std::string::npos) << shown << " in\n" << seen;
  }

  // The application ends as between two starts, its home's screens first:
  // they let go of the connectivity managers while those still live.
  void closeTheHome() {
    platform::ui::Application::shared().delegate()->window->setRootViewController(
        std::make_shared<platform::ui::ViewController>());
    drain();
    platform::Singletons::resetAll();
  }

  // What the settings files hold of the configuration state and the device
  // flags that a home shown empty writes.
  static std::vector<std::optional<platform::Value>> flagsInTheFiles() {
    auto& defaults = platform::UserDefaults::standard();
    defaults.reload();
    std::vector<std::optional<platform::Value>> flags;
    for (const char* key : {user_default::kIsConfigDone, user_default::kIsWifiDevice, user_default::kIsGatewayExist})
      flags.push_back(defaults.object(key));
    return flags;
  }

  static std::shared_ptr<LoginViewController> loginScreen() {
    auto nav = std::dynamic_pointer_cast<platform::ui::NavigationController>(root());
    return nav && !nav->viewControllers().empty()
               ? std::dynamic_pointer_cast<LoginViewController>(nav->viewControllers().front())
               : nullptr;
  }

  static std::string typedUserName() {
    auto login = loginScreen();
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

// The cache of the signed-in home made unusable between two starts: a folder
// in the file's place, or a damaged file in a folder whose files cannot be
// moved. Each start tells the person that the saved data cannot be opened,
// over the login screen with the stored user name, and leaves the file as it
// is for a person to look at. Tapping OK and signing in tries the file again:
// while it still cannot be used, the login screen and the alert come back and
// nothing of the sign-in is kept, so the next start says it again; once the
// obstacle is gone, the sign-in opens the home with its floors and devices,
// and so does the next start.
TEST_F(SignedInStartTest, SavedDataThatCannotBeOpenedOrSetAsideIsSaidAtEveryStartAndSignIn) {
  struct Case {
    const char* what;
    std::function<void(const std::string& file)> damage;
    // The files of the cache's folder cannot be moved (else the damage
    // itself is the obstacle, removed by removing the file).
    bool renamesRefused;
  };
  const Case cases[] = {
      {"a folder where the file is",
       [](const std::string& file) {
         for (const char* part : {"", "-wal", "-shm"}) std::filesystem::remove(file + part);
         std::filesystem::create_directories(file);
       },
       false},
      {"a file that is not a database",
       [](const std::string& file) {
         std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(8192, '\x5a');
         std::filesystem::remove(file + "-wal");
         std::filesystem::remove(file + "-shm");
       },
       true},
      {"rows under a key that is gone",
       [this](const std::string&) {
         platform::Keychain::shared().setData(keychain_item::kCacheKeyPrefix + home->userUuid(),
                                              platform::Bytes(32, 7));
       },
       true},
  };
  const std::string folder = platform::FileManager::home() + "/NWCache";
  const std::string file = folder + "/" + CacheManager::kFileName;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    home->storeSession();
    drain();
    platform::Singletons::resetAll();  // the file closed, as between two starts
    for (const auto& copy : razad_test::entriesStartingWith(folder, std::string(CacheManager::kFileName) + "."))
      std::filesystem::remove_all(copy);  // what an earlier case set aside
    c.damage(file);
    const auto storedFlags = flagsInTheFiles();
    std::optional<razad_test::RefusingRenames> folderThatCannotChange;
    if (c.renamesRefused) folderThatCannotChange.emplace(CacheManager::kFileName);
    launch();
    runFor(2);
    expectTheSavedDataAlert();
    const auto before = root();
    tapOkAndSignIn();  // the obstacle still there
    ASSERT_TRUE(runUntil([&] { return root() != before; }, "the screen after the sign-in"));
    expectTheSavedDataAlert();
    platform::Singletons::resetAll();
    EXPECT_EQ(flagsInTheFiles(), storedFlags);  // nothing of the refused sign-in

    launch();  // the next start says it again
    runFor(2);
    expectTheSavedDataAlert();
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(razad_test::entriesStartingWith(folder, std::string(CacheManager::kFileName) + "."),
              std::vector<std::string>{});

    // The obstacle gone while the alert shows.
    folderThatCannotChange.reset();
    if (!c.renamesRefused) std::filesystem::remove(file);
    tapOkAndSignIn();
    ASSERT_TRUE(runUntil([] { return shownScene() == "HomeTabBarController" && homeShowsThePlace(); },
                         "the home with its place after the sign-in"));
    expectTheFloors();
    closeTheHome();
    launch();
    ASSERT_TRUE(runUntil(homeShowsThePlace, "the home with its place at the next start"));
    EXPECT_EQ(shownScene(), "HomeTabBarController");
    expectTheFloors();
    closeTheHome();
  }
}

}  // namespace
}  // namespace app_test
