// Signing out, and the alert for a user whom the cloud no longer accepts.
#include <openssl/evp.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "DemoHomeFixture.hpp"
#include "app/model/StoredKeys.hpp"
#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/WiFiManager.hpp"
#include "mesh/app/DIZAppStateManager.hpp"
#include "mesh/app/DIZDatabaseManager.hpp"
#include "mesh/app/DIZUtilities.hpp"
#include "platform/Crypto.hpp"
#include "platform/FileManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/Singletons.hpp"
#include "platform/StoreJournal.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/FloatingLabelTextField.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/TabBarController.hpp"
#include "screens/account/LoginViewController.hpp"
#include "screens/common/SignOutWipe.hpp"
#include "screens/settings/SettingsViewController.hpp"
#include "support/CapturedLog.hpp"
#include "support/RefusingRenames.hpp"

namespace app_test {
namespace {

using platform::Keychain;
using platform::UserDefaults;

// Rows of the cache file's tables (all of them by default), read past the
// cache's own code.
const std::vector<std::string> kEveryTable = {"place",   "floors",          "room",    "switchboards",
                                              "devices", "Gateway",         "WifiFan", "DeviceOpHistory",
                                              "battens", "PlaceAuthConfig", "fans"};

int cachedRows(const std::string& home, const std::vector<std::string>& tables = kEveryTable) {
  const std::string path = home + "/NWCache/" + CacheManager::kFileName;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return -1;
  }
  int rows = 0;
  for (const auto& table : tables) {
    sqlite3_exec(
        db, ("SELECT COUNT(*) FROM \"" + table + "\"").c_str(),
        [](void* out, int, char** values, char**) {
          *static_cast<int*>(out) += std::stoi(values[0]);
          return 0;
        },
        &rows, nullptr);
  }
  sqlite3_close(db);
  return rows;
}

// The mesh store's files as the phone keeps them: the database and its log.
platform::Bytes meshStoreFiles() {
  const std::string path = DIZUtilities::documentsDirectoryPathURL() + "/ZUZozev.sqlite";
  platform::Bytes all;
  for (const char* suffix : {"", "-wal"}) {
    platform::Bytes file;
    if (platform::FileManager::readFile(path + suffix, file)) all.insert(all.end(), file.begin(), file.end());
  }
  return all;
}

// Sealed values in `bytes` that open under `key` to one of `plains`: a sealed
// value is 1, a 12-byte nonce, then the ciphertext and its tag (AES-256-GCM),
// whose first block is the plain text XOR AES(key, nonce 00 00 00 02), whatever
// the value's associated data. Each plain text is compared by its first 16
// bytes at most.
size_t sealedOpeningTo(const platform::Bytes& bytes, const platform::Bytes& key,
                       const std::vector<platform::Bytes>& plains) {
  constexpr size_t kNonce = 12, kBlock = 16;
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex(context, EVP_aes_256_ecb(), nullptr, key.data(), nullptr);
  EVP_CIPHER_CTX_set_padding(context, 0);
  size_t found = 0;
  for (size_t at = 0; at + 1 + kNonce + kBlock <= bytes.size(); ++at) {
    if (bytes[at] != 1) continue;
    uint8_t counter[kBlock] = {};
    std::copy_n(bytes.begin() + static_cast<long>(at) + 1, kNonce, counter);
    counter[kBlock - 1] = 2;
    uint8_t stream[kBlock];
    int length = 0;
    EVP_EncryptUpdate(context, stream, &length, counter, kBlock);
    for (const platform::Bytes& plain : plains) {
      size_t k = 0;
      const size_t compared = std::min(plain.size(), kBlock);
      while (k < compared && (bytes[at + 1 + kNonce + k] ^ stream[k]) == plain[k]) ++k;
      if (k == compared) ++found;
    }
  }
  EVP_CIPHER_CTX_free(context);
  return found;
}

size_t meshPlaces() {
  auto places = DIZDatabaseManager::sharedInstance().fetchObjectsWithEntityName("DIZPlaceEntity");
  return places ? places->size() : 0;
}

class SignOutTest : public DemoHomeFixture {};

TEST_F(SignOutTest, NothingOfTheUserIsLeftAndTheLoginScreenShows) {
  auto delegate = launch();
  ASSERT_EQ(shownScene(), "HomeTabBarController");
  const std::string user = home->userUuid();
  Keychain::shared().set("token.login", "access");
  Keychain::shared().set("refreshToken.login", "refresh");
  UserDefaults::standard().set("PlaceUID", home->placeUuid());
  UserDefaults::standard().set("PlaceAuthUID", "auth");
  UserDefaults::standard().set("IsConfigDone", true);
  UserDefaults::standard().set("config.process", true);
  UserDefaults::standard().set("isWifiDevice.wifi", true);
  // A Wi-Fi fan just set up ("Go to Home"): its MAC address waits for the fan.
  UserDefaults::standard().set("config.macAddress", "AA:BB:CC:DD:EE:01");
  ConnectivityManager::shared().wifiManager.startFanConnectionCheck();
  ASSERT_GT(cachedRows(platform::FileManager::home()), 0);
  // The home's battens: rows that only the user's key reads, beside the place's.
  ASSERT_GT(cachedRows(platform::FileManager::home(), {"battens"}), 0);
  ASSERT_GT(meshPlaces(), 0u);
  ASSERT_TRUE(Keychain::shared().contains(keychain_item::kCacheKeyPrefix + user));
  ASSERT_TRUE(CacheManager::shared().holdsCrypto());
  ASSERT_GT(Cryptogrpahy::rememberedTextCount(), 0u);  // the home's screens read the place

  delegate->signOut();
  // The login screen waits for the cache to be emptied on its own queue.
  EXPECT_EQ(shownScene(), "HomeTabBarController");
  ASSERT_TRUE(runUntil([&] { return shownScene() == "LoginViewController"; }, "the login screen after sign-out"));
  bool insideNavigation = false;
  EXPECT_EQ(shownScene(&insideNavigation), "LoginViewController");
  EXPECT_TRUE(insideNavigation);
  EXPECT_EQ(cachedRows(platform::FileManager::home()), 0);
  // Nothing the user's key deciphered stays in memory, in any thread.
  EXPECT_FALSE(CacheManager::shared().holdsCrypto());
  EXPECT_EQ(Cryptogrpahy::rememberedTextCount(), 0u);

  const std::string items[] = {
      "UserName",           "Password",           "token.login",
      "refreshToken.login", "PlaceUID",           "passphraseRandomPos",
      "passphraseSalt",     "passphraseHashSalt", std::string(keychain_item::kCacheKeyPrefix) + user};
  for (const auto& item : items) {
    EXPECT_FALSE(Keychain::shared().contains(item)) << item;
  }
  auto& defaults = UserDefaults::standard();
  EXPECT_EQ(defaults.stringIfPresent("view.type"), "");
  for (const char* flag : {"isBleDeviceExist", "isGatewayExist", "isWifiDevice.wifi", "config.process"}) {
    EXPECT_TRUE(defaults.contains(flag) && !defaults.boolean(flag)) << flag;
  }
  const UserDefaults onDisk;  // what Preferences.json holds
  for (const char* key :
       {"IsConfigDone", "PlaceUID", "PlaceAuthUID", "UserName", "Password", "userUid", "config.macAddress"}) {
    EXPECT_FALSE(defaults.contains(key)) << key;
    EXPECT_FALSE(onDisk.contains(key)) << key;
  }
  EXPECT_EQ(cachedRows(platform::FileManager::home()), 0);
  EXPECT_EQ(meshPlaces(), 0u);

  // The next launch starts from the login screen.
  launch();
  EXPECT_EQ(shownScene(), "LoginViewController");
}

// A sign-out while the cache could not be opened (a folder in the place of
// its log; the file kept, with the homeowner's rows) forgets the user's key
// without deleting the rows written under it. Once the obstacle is gone, the
// next start and the second homeowner's sign-in set nothing aside and log no
// damage: the rows went when the cache opened the file, which then holds the
// new homeowner's place alone, and the home shows it.
TEST_F(SignOutTest, ASignOutWithTheCacheClosedLeavesTheNextSignInNothingToSetAside) {
  const std::string folder = platform::FileManager::home() + "/NWCache";
  const std::string file = folder + "/" + CacheManager::kFileName;
  const std::string user = home->userUuid();
  drain();
  platform::Singletons::resetAll();  // the file closed, as between two starts
  ASSERT_TRUE(std::filesystem::create_directories(file + "-wal"));
  auto delegate = launch();
  ASSERT_FALSE(CacheManager::shared().connection());
  delegate->signOut();
  EXPECT_EQ(shownScene(), "LoginViewController");
  EXPECT_FALSE(Keychain::shared().contains(keychain_item::kCacheKeyPrefix + user));
  drain();
  std::filesystem::remove(file + "-wal");  // the obstacle gone
  // The rows written under the key forgotten are still in the file.
  ASSERT_GT(cachedRows(platform::FileManager::home(), {"place", "battens"}), 1);

  delegate.reset();
  platform::Singletons::resetAll();  // the next start, over the same home folder
  razad_test::CapturedLog log;
  launch();
  ASSERT_EQ(shownScene(), "LoginViewController");
  ASSERT_TRUE(signInOnTheLoginScreen(sim::DemoNewcomers::kUserName, sim::DemoNewcomers::kPassword));
  const std::string newPlace = home->newcomers().placeUuid();
  ASSERT_TRUE(runUntil(
      [&] { return shownScene() == "HomeTabBarController" && CacheManager::shared().holdsPlace(newPlace); },
      "the second homeowner's home"));
  // The home names its place once it has read it from the cache.
  EXPECT_TRUE(runUntil(
      [] { return platform::ui::Renderer::render().text.find(sim::DemoNewcomers::kPlaceName) != std::string::npos; },
      "the place's name on the home"))
      << platform::ui::Renderer::render().text;

  for (const char* damage : {"cannot be read", "set aside"}) EXPECT_FALSE(log.contains(damage)) << damage;
  EXPECT_EQ(razad_test::entriesStartingWith(folder, std::string(CacheManager::kFileName) + "."),
            std::vector<std::string>{});
  auto& cache = CacheManager::shared();
  auto crypto = cache.getCrypto();
  ASSERT_TRUE(crypto);
  EXPECT_TRUE(NWCacheStore::rowsReadableWith(*cache.connection(), *crypto));
  EXPECT_EQ(cachedRows(platform::FileManager::home(), {"place"}), 1);
}

// After a sign-out, a sign-in whose settings cannot be stored (their files
// and the journal refused) is refused, and a new start over the same home
// folder finds the phone as the sign-out left it: the login screen without
// an alert, no user, no refresh token of the refused sign-in, no cache key
// it made and no row of its place. The second homeowner's sign-in then sets
// nothing aside and logs no damage.
TEST_F(SignOutTest, ASignInRefusedAfterASignOutLeavesTheNextStartAsTheSignOutDid) {
  const std::string user = home->userUuid();
  const std::string key = keychain_item::kCacheKeyPrefix + user;
  auto delegate = launch();
  delegate->signOut();
  ASSERT_TRUE(runUntil([&] { return shownScene() == "LoginViewController"; }, "the login screen after sign-out"));
  {
    razad_test::RefusingRenames refused(std::vector<std::string>{"Preferences.json", platform::kStoreJournalName});
    ASSERT_TRUE(signInOnTheLoginScreen(sim::DemoHome::kUserName, sim::DemoHome::kPassword));
    ASSERT_TRUE(runUntil(
        [] {
          auto alert = std::dynamic_pointer_cast<platform::ui::AlertController>(root()->presentedViewController());
          return alert && alert->title() == "Failed to initialize the application's saved data";
        },
        "the refusal"));
    ASSERT_TRUE(runUntil([&] { return !Keychain::shared().contains(key); }, "the cache key it made gone"));
    drain();
  }
  EXPECT_NE(shownScene(), "HomeTabBarController");

  delegate.reset();
  platform::Singletons::resetAll();  // the next start, over the same home folder
  razad_test::CapturedLog log;
  launch();
  EXPECT_EQ(shownScene(), "LoginViewController");
  EXPECT_FALSE(root()->presentedViewController());
  for (const char* item : {"refreshToken.login", "token.login", "PlaceUID", "passphraseSalt"})
    EXPECT_FALSE(Keychain::shared().contains(item)) << item;
  EXPECT_FALSE(Keychain::shared().contains(key));
  for (const char* item : {"userUid", "PlaceUID", "IsConfigDone"})
    EXPECT_FALSE(UserDefaults::standard().contains(item)) << item;
  EXPECT_EQ(cachedRows(platform::FileManager::home()), 0);

  ASSERT_TRUE(signInOnTheLoginScreen(sim::DemoNewcomers::kUserName, sim::DemoNewcomers::kPassword));
  const std::string newPlace = home->newcomers().placeUuid();
  ASSERT_TRUE(runUntil(
      [&] { return shownScene() == "HomeTabBarController" && CacheManager::shared().holdsPlace(newPlace); },
      "the second homeowner's home"));
  EXPECT_EQ(cachedRows(platform::FileManager::home(), {"place"}), 1);  // what the count above looks for
  EXPECT_TRUE(Keychain::shared().contains("refreshToken.login"));
  for (const char* damage : {"cannot be read", "set aside"}) EXPECT_FALSE(log.contains(damage)) << damage;
}

// The installer's road leaves an associated batten's DHM key sealed in the
// mesh store beside the place's pass phrase and network key, saved over and
// over (each save seals anew, and the store's log keeps the older rows).
// After the sign-out nothing sealed in the store's files opens with the key
// the phone keeps, though the same scan finds them all before it; the next
// start over the same home folder shows the login screen, and a sign-in
// seals the new place under that key, which opens it again after another
// start.
TEST_F(SignOutTest, NothingSealedOfTheSignedOutHomeOpensWithAKeyThePhoneKeeps) {
  auto delegate = launch();
  ASSERT_EQ(shownScene(), "HomeTabBarController");
  auto& store = DIZDatabaseManager::sharedInstance();
  const platform::Bytes dhmKey = platform::crypto::randomBytes(24);
  auto batten = associateBatten(dhmKey);
  ASSERT_TRUE(batten);
  for (const char* name : {"Batten", "Hall batten", "Hall light"}) {
    batten->setValue("name", name);
    ASSERT_TRUE(store.saveContext());
  }
  const std::vector<platform::Bytes> secrets{
      dhmKey, platform::bytesOf(platform::Settings::string(DIZDatabaseManager::kCloudPlacePassPhraseSetting, "")),
      platform::bytesOf(platform::Settings::string(DIZDatabaseManager::kCloudPlaceNetworkKeySetting, ""))};
  const auto keptKey = [] { return *Keychain::shared().data(keychain_item::kPlaceStoreKey); };
  ASSERT_GE(sealedOpeningTo(meshStoreFiles(), keptKey(), {dhmKey}), 3u) << "each save's batten";
  ASSERT_GT(sealedOpeningTo(meshStoreFiles(), keptKey(), {secrets[1]}), 0u) << "the place's pass phrase";

  ASSERT_TRUE(signOutToLogin(*delegate));
  EXPECT_EQ(sealedOpeningTo(meshStoreFiles(), keptKey(), secrets), 0u);

  delegate.reset();
  platform::Singletons::resetAll();  // the next start, over the same home folder
  EXPECT_EQ(sealedOpeningTo(meshStoreFiles(), keptKey(), secrets), 0u);
  launch();
  EXPECT_EQ(shownScene(), "LoginViewController");
  ASSERT_TRUE(signInOnTheLoginScreen(sim::DemoHome::kUserName, sim::DemoHome::kPassword));
  ASSERT_TRUE(runUntil([] { return shownScene() == "HomeTabBarController" && meshPlaces() > 0; }, "the home again"));
  drain();
  platform::Singletons::resetAll();
  auto reread = DIZDatabaseManager::sharedInstance().fetchObjectsWithEntityName("DIZPlaceEntity");
  ASSERT_TRUE(reread && !reread->empty());
  EXPECT_EQ(reread->back()->valueForKey("passPhrase"),
            platform::Value(platform::Settings::string(DIZDatabaseManager::kCloudPlacePassPhraseSetting, "")));
}

// A second sign-out asked for while one runs (a second Logout, a second
// "Authentication failed" alert) starts none of its own: the one under way
// ends once, every caller hears that ending, and a sign-out after it runs
// again.
TEST_F(SignOutTest, ASecondSignOutWhileOneRunsStartsNoOther) {
  auto delegate = launch();
  ASSERT_EQ(shownScene(), "HomeTabBarController");
  std::vector<std::string> heard;
  delegate->signOut([&](bool signedOut) { heard.push_back(signedOut ? "first: signed out" : "first: failed"); });
  delegate->signOut([&](bool signedOut) { heard.push_back(signedOut ? "second: signed out" : "second: failed"); });
  ASSERT_TRUE(runUntil([&] { return heard.size() == 2 && shownScene() == "LoginViewController"; },
                       "the sign-out's end, heard by both"));
  // One sign-out: the login screen it showed stays, no other takes its place.
  const auto login = AppDelegate::topViewController(root());
  drain();
  EXPECT_EQ(heard, (std::vector<std::string>{"first: signed out", "second: signed out"}));
  EXPECT_EQ(AppDelegate::topViewController(root()), login);
  delegate->signOut([&](bool) { heard.push_back("later"); });
  EXPECT_TRUE(runUntil([&] { return heard.size() == 3; }, "a later sign-out's end"));
}

// The settings tab's Logout, as a person taps it in the application: the
// login screen takes the place of the tabs, and "logout" is recorded once;
// so too when the Logout is confirmed while another sign-out runs (the
// "Authentication failed" alert's), whose ending it hears. A new start over
// the same home folder shows the login screen, with nothing of the user.
class SettingsLogoutTest : public SignOutTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SettingsLogoutTest, RecordsItsUsageEvent) {
  const bool anotherRuns = GetParam();
  auto delegate = launch();
  auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(root());
  ASSERT_TRUE(tabs);
  std::shared_ptr<SettingsViewController> settings;
  for (size_t i = 0; i < tabs->viewControllers().size() && !settings; ++i) {
    auto tab = tabs->viewControllers()[i];
    if (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(tab))
      tab = navigation->topViewController();
    settings = std::dynamic_pointer_cast<SettingsViewController>(tab);
    if (settings) tabs->setSelectedIndex(static_cast<int>(i));
  }
  ASSERT_TRUE(settings) << "the settings tab";
  drain();
  const auto answer = [this](const char* title, const char* button) {
    auto alert = std::dynamic_pointer_cast<platform::ui::AlertController>(root()->presentedViewController());
    ASSERT_TRUE(alert && alert->title() == title) << title;
    alert->tapAction(button);
    drain();
  };
  settings->didSelectSettingsItem(7);
  ASSERT_NO_FATAL_FAILURE(answer("Save Configuration", "No"));
  // Held by the window's tabs alone, as long as they are shown.
  settings.reset();
  tabs.reset();
  if (anotherRuns) delegate->signOut();
  ASSERT_NO_FATAL_FAILURE(answer("Logout", "YES"));
  ASSERT_TRUE(runUntil([&] { return shownScene() == "LoginViewController"; }, "the login screen after Logout"));
  const auto logouts = [&] {
    const auto names = events->names();
    return std::count(names.begin(), names.end(), "logout");
  };
  EXPECT_TRUE(runUntil([&] { return logouts() > 0; }, "the usage event \"logout\""));
  drain();
  EXPECT_EQ(logouts(), 1);

  delegate.reset();
  drain();
  platform::Singletons::resetAll();
  delegate = launch();
  EXPECT_EQ(shownScene(), "LoginViewController");
  EXPECT_FALSE(Keychain::shared().contains(keychain_item::kUserName));
  EXPECT_FALSE(local_data::signOutUnderway());
}

INSTANTIATE_TEST_SUITE_P(AloneAndWhileAnotherRuns, SettingsLogoutTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "WhileAnotherSignOutRuns" : "Alone";
                         });

TEST_F(SignOutTest, ARefusedUserIsAskedToSignInAgainUnlessTheLoginScreenShows) {
  auto delegate = launch();
  delegate->gotoLogin();
  auto alert = std::dynamic_pointer_cast<platform::ui::AlertController>(root()->presentedViewController());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Alert!");
  EXPECT_EQ(alert->message, "Authentication failed, Please relogin to continue");
  ASSERT_EQ(alert->actions().size(), 1u);
  ASSERT_TRUE(alert->tapAction("OK"));
  drain();
  EXPECT_EQ(shownScene(), "LoginViewController");
  EXPECT_FALSE(Keychain::shared().contains("UserName"));

  delegate->gotoLogin();  // the login screen is in front: no alert
  EXPECT_FALSE(root()->presentedViewController());
}

}  // namespace
}  // namespace app_test
