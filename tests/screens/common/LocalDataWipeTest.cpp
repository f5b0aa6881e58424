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
#include "app/model/SmartBatten.hpp"
#include "app/model/StoredKeys.hpp"
#include "cache/CacheFixture.hpp"
#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "cache/PlaceTreeWriter.hpp"
#include "connectivity/PassphraseParameters.hpp"
#include "connectivity/WiFiManager.hpp"
#include "platform/FileManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/Singletons.hpp"
#include "platform/UserDefaults.hpp"
#include "screens/common/LocalDataWipe.hpp"
#include "support/AppTest.hpp"

namespace {

using platform::Keychain;
using platform::UserDefaults;

constexpr const char* kUser = "5b2f3c1e-7d4a-4e2b-9c3d-0123456789ab";
constexpr const char* kNextUser = "0a1b2c3d-7d4a-4e2b-9c3d-0123456789ab";

class LocalDataWipeTest : public razad_test::AppTest {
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

TEST_F(LocalDataWipeTest, PlaceWipeEmptiesTheCacheBeforeTheDefaultsGoAndThenContinues) {
  // Without its key nothing of the cache could be read: the sign-out's wipe
  // takes the batten rows too, and the copy set aside under an older key.
  // The other wipes keep the key, and with it the batten rows (read again
  // with the place) and the copy.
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
    storePlaceAfterAKeyReplaced();
    ASSERT_EQ(placeRows(), 1u);
    ASSERT_EQ(rowsOf("battens"), 1u);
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
    EXPECT_EQ(rowsOf("battens"), row.keyKept ? 1u : 0u);
    EXPECT_EQ(setAsideCopies().size(), row.keyKept ? 1u : 0u);
    // The keychain's place identifier is the session's, not the place wipe's.
    EXPECT_TRUE(Keychain::shared().contains(keychain_item::kCurrentPlaceUid));
    // The rows kept are read with the key kept: the next cipher sets nothing aside.
    ASSERT_TRUE(CacheManager::shared().getCrypto());
    drain();
    EXPECT_EQ(setAsideCopies().size(), row.keyKept ? 1u : 0u);
    EXPECT_EQ(rowsOf("battens"), row.keyKept ? 1u : 0u);
    platform::FileManager::removeSetAside(CacheManager::shared().cacheStore().filePath(), "unreadable-rows",
                                          {"-wal", "-shm", "-journal"});
    ASSERT_TRUE(NWCacheStore::deleteEveryRow(*CacheManager::shared().connection()));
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
  // A copy of an earlier file set aside, and a folder where the cache file
  // should be: the cache cannot be opened.
  const std::string path = platform::FileManager::home() + "/NWCache/" + CacheManager::kFileName;
  ASSERT_TRUE(platform::FileManager::createDirectories(platform::FileManager::nwCacheDir()));
  ASSERT_TRUE(platform::FileManager::writeAtomically(path, "rows under a lost key"));
  ASSERT_TRUE(platform::FileManager::setAside(path, NWCacheStore::kUnreadableRowsLabel));
  std::filesystem::create_directories(path);
  UserDefaults::standard().set(user_default::kUserUid, kUser);
  ASSERT_FALSE(CacheManager::shared().connection());
  Keychain::shared().set(keychain_item::kCacheKeyPrefix + std::string(kUser), "key");
  for (const char* key : {user_default::kCurrentPlaceUid, user_default::kPlaceAuthUID})
    UserDefaults::standard().set(key, "place-1");
  bool done = false;
  ASSERT_EQ(setAsideCopies().size(), 1u);
  local_data::wipePlace({.onlyWithCurrentPlace = false, .forgetCacheKey = true}, [&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_FALSE(placeDefaultsLeft());
  EXPECT_FALSE(hasCacheKey());
  EXPECT_FALSE(CacheManager::shared().holdsCrypto());
  // The copy, which nothing reads again, goes on the cache queue.
  EXPECT_TRUE(runUntil([] { return setAsideCopies().empty(); }, "the copy set aside removed"));
}

// A sign-out made while the cache could not be opened forgets the user's key
// all the same, and the rows written under it stay in the file. They go when
// the cache next opens the file, at the next start or at a sign-in that opens
// it again, before anything reads them, so the next user's cipher finds
// nothing it cannot read and nothing is set aside; and only then: the rows
// written after it stay at later starts. While they cannot be deleted, the
// file is not used.
TEST_F(LocalDataWipeTest, RowsOfAKeyForgottenWithTheCacheClosedGoWhenItNextOpens) {
  struct Case {
    const char* what;
    bool atTheNextStart;   // else a sign-in of the same process opens the file again
    bool deletionRefused;  // by the file, the first time it opens
  } cases[] = {
      {"at the next start", true, false},
      {"at a sign-in that opens the file again", false, false},
      {"once the file lets them be deleted", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    drain();
    platform::Singletons::resetAll();
    std::filesystem::remove_all(platform::FileManager::home() + "/NWCache");
    storePlace();
    ASSERT_EQ(placeRows(), 1u);
    ASSERT_EQ(rowsOf("battens"), 1u);
    if (c.deletionRefused) {
      ASSERT_TRUE(CacheManager::shared().connection()->run(
          "CREATE TRIGGER \"kept\" BEFORE DELETE ON \"battens\" BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    }
    closeTheCacheAndBlockItsLog();

    local_data::wipePlace({.onlyWithCurrentPlace = false, .forgetCacheKey = true});
    EXPECT_FALSE(hasCacheKey());
    drain();
    std::filesystem::remove(cacheFile() + "-wal");  // the obstacle gone
    UserDefaults::standard().set(user_default::kUserUid, kNextUser);
    const auto opens = [&] {
      if (!c.atTheNextStart) return CacheManager::shared().openAgainIfUnusable();
      drain();
      platform::Singletons::resetAll();
      return !CacheManager::shared().cannotBeOpened();
    };
    if (c.deletionRefused) {
      EXPECT_FALSE(opens());
      EXPECT_FALSE(CacheManager::shared().connection());
      auto file = CacheConnection::open(cacheFile());
      ASSERT_TRUE(file);
      std::vector<CacheConnection::Row> kept;
      ASSERT_TRUE(file->run("SELECT * FROM \"place\"", {}, &kept));
      EXPECT_EQ(kept.size(), 1u);  // the deletion undone whole
      ASSERT_TRUE(file->run("DROP TRIGGER \"kept\""));
      file.reset();
      EXPECT_TRUE(CacheManager::shared().openAgainIfUnusable());
    } else {
      EXPECT_TRUE(opens());
    }
    EXPECT_EQ(placeRows(), 0u);
    EXPECT_EQ(rowsOf("battens"), 0u);
    EXPECT_EQ(setAsideCopies(), std::vector<std::string>{});

    storePlace(kNextUser);
    drain();
    platform::Singletons::resetAll();  // the start after that
    EXPECT_FALSE(CacheManager::shared().cannotBeOpened());
    EXPECT_EQ(placeRows(), 1u);
    EXPECT_EQ(rowsOf("battens"), 1u);
  }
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
