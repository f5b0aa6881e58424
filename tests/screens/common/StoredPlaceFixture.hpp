#pragma once
// A signed-in user whose place is in the open cache, for the tests of the
// wipes: the place with a batten row, the session's identifiers, and readers
// of the cache file, the copies set aside and the user's key.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/model/Place.hpp"
#include "app/model/SmartBatten.hpp"
#include "app/model/StoredKeys.hpp"
#include "cache/CacheFixture.hpp"
#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "cache/PlaceTreeWriter.hpp"
#include "platform/FileManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/Singletons.hpp"
#include "platform/UserDefaults.hpp"
#include "support/AppTest.hpp"

namespace wipe_test {

using platform::Keychain;
using platform::UserDefaults;

constexpr const char* kUser = "5b2f3c1e-7d4a-4e2b-9c3d-0123456789ab";
constexpr const char* kNextUser = "0a1b2c3d-7d4a-4e2b-9c3d-0123456789ab";

class StoredPlaceFixture : public razad_test::AppTest {
 protected:
  // A signed-in user whose place "place-1" is in the open cache.
  void storePlace(const char* user = kUser) {
    UserDefaults::standard().set(user_default::kUserUid, user);
    auto& cache = CacheManager::shared();
    ASSERT_TRUE(cache.connection());
    auto crypto = cache.getCrypto();
    ASSERT_TRUE(crypto);
    NWCacheStore::setupTables(*cache.connection());
    // With a batten, whose row the place tables do not hold.
    auto battenBoard = cache_test::board("board-1", "room-1", 32769);
    battenBoard->smartBattens = {std::make_shared<SmartBatten>()};
    battenBoard->smartBattens.front()->uuid = "batten-1";
    const auto place =
        cache_test::place({cache_test::floor("floor-1", {cache_test::room("room-1", "floor-1", 1, {battenBoard})})});
    ASSERT_TRUE(PlaceTreeWriter::write(*cache.connection(), PlaceTreeWriter::Places{place}, *crypto));
    Keychain::shared().set(keychain_item::kCurrentPlaceUid, "place-1");
    for (const char* key : {user_default::kCurrentPlaceUid, user_default::kPlaceAuthUID})
      UserDefaults::standard().set(key, "place-1");
    UserDefaults::standard().set(user_default::kIsConfigDone, true);
  }

  // The stored place under a key the user no longer has: its file is set
  // aside (as a key lost or replaced leaves it), and the place stored again.
  void storePlaceAfterAKeyReplaced() {
    storePlace();
    Keychain::shared().setData(keychain_item::kCacheKeyPrefix + std::string(kUser), platform::Bytes(32, 7));
    CacheManager::shared().dropCrypto();
    drain();
    ASSERT_TRUE(CacheManager::shared().getCrypto());
    drain();  // the new cipher's check of the rows
    ASSERT_EQ(setAsideCopies().size(), 1u);
    storePlace();
  }

  static size_t rowsOf(const char* table) {
    std::vector<CacheConnection::Row> rows;
    EXPECT_TRUE(CacheManager::shared().connection()->run(std::string("SELECT * FROM ") + table, {}, &rows));
    return rows.size();
  }
  static size_t placeRows() { return rowsOf("place"); }
  static std::vector<std::string> setAsideCopies() {
    return razad_test::entriesStartingWith(platform::FileManager::home() + "/NWCache", "KastrelSS.sqlite3.");
  }
  static bool placeDefaultsLeft() {
    auto& defaults = UserDefaults::standard();
    return defaults.contains(user_default::kIsConfigDone) || defaults.contains(user_default::kCurrentPlaceUid) ||
           defaults.contains(user_default::kPlaceAuthUID);
  }
  static bool hasCacheKey() { return Keychain::shared().contains(keychain_item::kCacheKeyPrefix + std::string(kUser)); }
  static std::string cacheFile() { return platform::FileManager::home() + "/NWCache/" + CacheManager::kFileName; }

  // The cache closed as between two starts, and kept from opening by a folder
  // in the place of its log: the file stays as it was, with its rows.
  void closeTheCacheAndBlockItsLog() {
    drain();
    platform::Singletons::resetAll();
    ASSERT_TRUE(std::filesystem::create_directories(cacheFile() + "-wal"));
    ASSERT_FALSE(CacheManager::shared().connection());
  }
};

}  // namespace wipe_test
