// The wipes of the sign-out, the password reset and the deleted
// configuration: what each argument takes away, what stays, and when the
// caller's continuation runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/model/Place.hpp"
#include "app/model/StoredKeys.hpp"
#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "cache/PlaceTreeWriter.hpp"
#include "connectivity/PassphraseParameters.hpp"
#include "connectivity/WiFiManager.hpp"
#include "platform/FileManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/UserDefaults.hpp"
#include "screens/common/LocalDataWipe.hpp"
#include "support/AppTest.hpp"

namespace {

using platform::Keychain;
using platform::UserDefaults;

constexpr const char* kUser = "5b2f3c1e-7d4a-4e2b-9c3d-0123456789ab";

class LocalDataWipeTest : public razad_test::AppTest {
 protected:
  // A signed-in user whose place "place-1" is in the open cache.
  void storePlace() {
    UserDefaults::standard().set(user_default::kUserUid, kUser);
    auto& cache = CacheManager::shared();
    ASSERT_TRUE(cache.connection());
    auto crypto = cache.getCrypto();
    ASSERT_TRUE(crypto);
    NWCacheStore::setupTables(*cache.connection());
    auto place = std::make_shared<Place>();
    place->uuid = "place-1";
    place->name = "my home";
    ASSERT_TRUE(PlaceTreeWriter::write(*cache.connection(), PlaceTreeWriter::Places{place}, *crypto));
    Keychain::shared().set(keychain_item::kCurrentPlaceUid, "place-1");
    for (const char* key : {user_default::kCurrentPlaceUid, user_default::kPlaceAuthUID})
      UserDefaults::standard().set(key, "place-1");
    UserDefaults::standard().set(user_default::kIsConfigDone, true);
  }

  static size_t placeRows() {
    std::vector<CacheConnection::Row> rows;
    EXPECT_TRUE(CacheManager::shared().connection()->run("SELECT uuid FROM place", {}, &rows));
    return rows.size();
  }
  static bool placeDefaultsLeft() {
    auto& defaults = UserDefaults::standard();
    return defaults.contains(user_default::kIsConfigDone) || defaults.contains(user_default::kCurrentPlaceUid) ||
           defaults.contains(user_default::kPlaceAuthUID);
  }
  static bool hasCacheKey() { return Keychain::shared().contains(keychain_item::kCacheKeyPrefix + std::string(kUser)); }
};

TEST_F(LocalDataWipeTest, PlaceWipeEmptiesTheCacheBeforeTheDefaultsGoAndThenContinues) {
  struct Row {
    const char* name;
    local_data::PlaceWipe what;
    bool keyKept;
  } rows[] = {
      {"sign-out", {.onlyWithCurrentPlace = false, .forgetCacheKey = true}, false},
      {"reset or deleted configuration", {.onlyWithCurrentPlace = true, .forgetCacheKey = false}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    storePlace();
    ASSERT_EQ(placeRows(), 1u);
    ASSERT_TRUE(hasCacheKey());
    // The cache queue is held busy: the wipe queues behind its work, and
    // nothing has gone when wipePlace returns.
    std::promise<void> release;
    CacheManager::shared().cacheDispatchQueue().async([held = release.get_future().share()] { held.wait(); });
    bool done = false;
    local_data::wipePlace(row.what, [&] { done = true; });
    EXPECT_FALSE(done);
    EXPECT_TRUE(placeDefaultsLeft());
    EXPECT_EQ(placeRows(), 1u);
    // The defaults go on the cache queue right after the emptying, and the
    // continuation follows on the main queue.
    release.set_value();
    ASSERT_TRUE(runUntil([&] { return done; }, "the wipe's continuation"));
    EXPECT_FALSE(placeDefaultsLeft());
    EXPECT_EQ(hasCacheKey(), row.keyKept);
    EXPECT_EQ(CacheManager::shared().holdsCrypto(), false);  // the emptying drops the cipher
    EXPECT_EQ(placeRows(), 0u);
    // The keychain's place identifier is the session's, not the place wipe's.
    EXPECT_TRUE(Keychain::shared().contains(keychain_item::kCurrentPlaceUid));
  }
}

TEST_F(LocalDataWipeTest, PlaceWipeWithoutACurrentPlaceTouchesNothing) {
  // Only with a current place: nothing is touched, and the caller still goes on.
  UserDefaults::standard().set(user_default::kIsConfigDone, true);
  bool done = false;
  local_data::wipePlace({.onlyWithCurrentPlace = true, .forgetCacheKey = false}, [&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_TRUE(UserDefaults::standard().contains(user_default::kIsConfigDone));
}

TEST_F(LocalDataWipeTest, PlaceWipeWithTheCacheClosedHappensBeforeItReturns) {
  // A folder where the cache file should be: the cache cannot be opened.
  std::filesystem::create_directories(platform::FileManager::home() + "/NWCache/" + CacheManager::kFileName);
  UserDefaults::standard().set(user_default::kUserUid, kUser);
  ASSERT_FALSE(CacheManager::shared().connection());
  Keychain::shared().set(keychain_item::kCacheKeyPrefix + std::string(kUser), "key");
  for (const char* key : {user_default::kCurrentPlaceUid, user_default::kPlaceAuthUID})
    UserDefaults::standard().set(key, "place-1");
  bool done = false;
  local_data::wipePlace({.onlyWithCurrentPlace = false, .forgetCacheKey = true}, [&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_FALSE(placeDefaultsLeft());
  EXPECT_FALSE(hasCacheKey());
  EXPECT_FALSE(CacheManager::shared().holdsCrypto());
}

TEST_F(LocalDataWipeTest, SessionWipeTakesWhatItIsGivenAndTheSetUpFlags) {
  auto& defaults = UserDefaults::standard();
  auto& keychain = Keychain::shared();
  const std::vector<const char*> flags = {user_default::kIsBleDeviceExist, user_default::kIsGatewayExist,
                                          user_default::kIsWifiDevice, user_default::kConfigProcess};
  for (bool full : {true, false}) {
    SCOPED_TRACE(full ? "full" : "flags only");
    for (const char* flag : flags) defaults.set(flag, true);
    defaults.set(user_default::kViewType, "zone");
    defaults.set(user_default::kUserName, "9876543210");
    defaults.set(user_default::kPlaceName, "my home");
    keychain.set(keychain_item::kUserName, "9876543210");
    keychain.set(keychain_item::kToken, "token");
    PassphraseParameters::store(3, "salt", "hash-salt");
    WiFiManager::shared().isGWConncted = true;

    local_data::SessionWipe what;
    if (full) what = {{keychain_item::kUserName}, {user_default::kUserName}, true, true};
    local_data::wipeSession(what);

    EXPECT_FALSE(WiFiManager::shared().isGWConncted);  // the roads stop
    for (const char* flag : flags) {
      EXPECT_TRUE(defaults.contains(flag)) << flag;
      EXPECT_FALSE(defaults.boolean(flag)) << flag;
    }
    EXPECT_EQ(defaults.stringIfPresent(user_default::kViewType), full ? "" : "zone");
    EXPECT_EQ(defaults.contains(user_default::kUserName), !full);
    EXPECT_EQ(keychain.contains(keychain_item::kUserName), !full);
    EXPECT_EQ(PassphraseParameters::load().has_value(), !full);
    // What no argument names stays.
    EXPECT_TRUE(defaults.contains(user_default::kPlaceName));
    EXPECT_TRUE(keychain.contains(keychain_item::kToken));
  }
}

}  // namespace
