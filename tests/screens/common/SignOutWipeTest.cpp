// The sign-out as one whole: its first write takes the session and leaves the
// mark, the rows go before the key, the mark goes last; a refused first write
// changes nothing, the device connections included; a mark left is finished
// at once, and one that cannot be finished holds the next sign-out back; with
// the cache closed the rows go when it next opens. (Its kills and the next
// person's roads: the launcher's SignOutEndingTest; a mark that stands
// against each next road: the start-up's StandingSignOutMarkTest.)
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "StoredPlaceFixture.hpp"
#include "connectivity/PassphraseParameters.hpp"
#include "connectivity/WiFiManager.hpp"
#include "platform/StoreJournal.hpp"
#include "screens/common/SignOutWipe.hpp"
#include "support/RefusingRenames.hpp"

namespace {

using platform::Keychain;
using platform::UserDefaults;
using wipe_test::kNextUser;
using wipe_test::kUser;

class SignOutWipeTest : public wipe_test::StoredPlaceFixture {
 protected:
  // The rest of a signed-in session beside the place: credentials, tokens,
  // the installer's code, the pass-phrase values, the session's defaults.
  void storeSession() {
    auto& keychain = Keychain::shared();
    for (const char* item : kSessionItems) keychain.set(item, std::string("value of ") + item);
    PassphraseParameters::store(3, "salt", "hash-salt");
    auto& defaults = UserDefaults::standard();
    defaults.set(user_default::kViewType, "zone");
    defaults.set(user_default::kName, "asha");
    defaults.set(user_default::kIsGatewayExist, true);
  }
  // Nothing in memory of the session but what `kept` says.
  static void expectSession(bool kept) {
    auto& keychain = Keychain::shared();
    for (const char* item : kSessionItems) EXPECT_EQ(keychain.contains(item), kept) << item;
    EXPECT_EQ(PassphraseParameters::load().has_value(), kept);
    auto& defaults = UserDefaults::standard();
    EXPECT_EQ(defaults.stringIfPresent(user_default::kUserUid).has_value(), kept);
    EXPECT_EQ(defaults.contains(user_default::kName), kept);
    EXPECT_EQ(defaults.string(user_default::kViewType), kept ? "zone" : "");
    EXPECT_EQ(defaults.boolean(user_default::kIsGatewayExist), kept);
  }
  local_data::SignOutEnd signOutAndWait() {
    std::optional<local_data::SignOutEnd> ended;
    local_data::signOut([&](local_data::SignOutEnd end) { ended = end; });
    EXPECT_TRUE(runUntil([&] { return ended.has_value(); }, "the sign-out's end"));
    return ended.value_or(local_data::SignOutEnd::unfinished);
  }
  // The stores read again from their files, as the next start reads them.
  static void readTheFilesAgain() {
    Keychain::shared().reload();
    UserDefaults::standard().reload();
  }

  static constexpr const char* kSessionItems[] = {keychain_item::kUserName, keychain_item::kPassword,
                                                  keychain_item::kToken, keychain_item::kRefreshToken,
                                                  keychain_item::kCurrentPlaceUid, keychain_item::kInstallerOtp};
};

TEST_F(SignOutWipeTest, TheFirstWriteTakesTheSessionAndTheRowsGoBeforeTheKeyAndTheMark) {
  storePlaceAfterAKeyReplaced();
  storeSession();
  // The cache queue held busy: the rows' deletion waits behind its work.
  std::promise<void> release;
  CacheManager::shared().cacheDispatchQueue().async([held = release.get_future().share()] { held.wait(); });
  std::optional<local_data::SignOutEnd> ended;
  local_data::signOut([&](local_data::SignOutEnd end) { ended = end; });
  // The first write is on disk: the session is gone, the mark names the user,
  // and the rows with the key that reads them stay until they go.
  readTheFilesAgain();
  expectSession(false);
  EXPECT_EQ(Keychain::shared().string(keychain_item::kSignOutUnderway), kUser);
  EXPECT_FALSE(placeDefaultsLeft());
  EXPECT_EQ(placeRows(), 1u);
  EXPECT_TRUE(hasCacheKey());
  EXPECT_FALSE(ended);

  release.set_value();
  ASSERT_TRUE(runUntil([&] { return ended.has_value(); }, "the sign-out's end"));
  EXPECT_EQ(*ended, local_data::SignOutEnd::done);
  readTheFilesAgain();
  EXPECT_FALSE(local_data::signOutUnderway());
  EXPECT_FALSE(hasCacheKey());
  EXPECT_FALSE(CacheManager::shared().holdsCrypto());
  EXPECT_EQ(placeRows(), 0u);
  EXPECT_EQ(rowsOf("battens"), 0u);
  EXPECT_EQ(setAsideCopies(), std::vector<std::string>{});
}

// The first write names both stores' files, which reach the disk together
// through the settings journal: with the journal refused nothing is stored
// and the person stays signed in, in memory and on disk, with the gateway's
// poll still going; with one store's file refused the journal stands in for
// it and the sign-out ends done.
TEST_F(SignOutWipeTest, ARefusedFirstWriteChangesNothing) {
  struct Case {
    std::vector<std::string> refused;
    local_data::SignOutEnd end;
  } cases[] = {
      {{platform::kStoreJournalName}, local_data::SignOutEnd::notBegun},
      {{"keychain.json", "Preferences.json", platform::kStoreJournalName}, local_data::SignOutEnd::notBegun},
      {{"keychain.json"}, local_data::SignOutEnd::done},
      {{"Preferences.json"}, local_data::SignOutEnd::done},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refused.front() + (c.refused.size() > 1 ? " and more" : ""));
    storePlace();
    storeSession();
    WiFiManager::shared().scheduleMqttTimer();  // the home's poll
    {
      razad_test::RefusingRenames refused(c.refused);
      EXPECT_EQ(signOutAndWait(), c.end);
    }
    const bool kept = c.end == local_data::SignOutEnd::notBegun;
    const auto& poll = WiFiManager::shared().mqttTimer;
    EXPECT_EQ(poll && poll->isValid(), kept) << "the poll";
    for (bool fromTheFiles : {false, true}) {
      SCOPED_TRACE(fromTheFiles ? "the files" : "memory");
      if (fromTheFiles) readTheFilesAgain();
      expectSession(kept);
      EXPECT_FALSE(local_data::signOutUnderway());
      EXPECT_EQ(hasCacheKey(), kept);
      EXPECT_EQ(placeRows(), kept ? 1u : 0u);
    }
    // Signed in still: the same sign-out, once the stores take it, is done.
    if (kept) {
      EXPECT_EQ(signOutAndWait(), local_data::SignOutEnd::done);
    }
    EXPECT_EQ(placeRows(), 0u);
  }
}

// A sign-out cut short after its first write leaves the mark: the next start
// (or a sign-in as it begins) finishes it before it returns. Rows that cannot
// be deleted keep their key and the mark until they can.
TEST_F(SignOutWipeTest, AMarkLeftIsFinishedAtOnceOnceTheRowsCanGo) {
  storePlace();
  Keychain::shared().set(keychain_item::kSignOutUnderway, kUser);
  UserDefaults::standard().remove(user_default::kUserUid);  // as the first write leaves it
  ASSERT_TRUE(CacheManager::shared().connection()->run(
      "CREATE TRIGGER \"kept\" BEFORE DELETE ON \"place\" BEGIN SELECT RAISE(ABORT, 'kept'); END"));
  EXPECT_FALSE(local_data::finishUnfinishedSignOut());
  EXPECT_TRUE(local_data::signOutUnderway());
  EXPECT_TRUE(hasCacheKey());
  EXPECT_EQ(placeRows(), 1u);

  ASSERT_TRUE(CacheManager::shared().connection()->run("DROP TRIGGER \"kept\""));
  EXPECT_TRUE(local_data::finishUnfinishedSignOut());
  readTheFilesAgain();
  EXPECT_FALSE(local_data::signOutUnderway());
  EXPECT_FALSE(hasCacheKey());
  EXPECT_EQ(placeRows(), 0u);
  EXPECT_EQ(rowsOf("battens"), 0u);
  EXPECT_TRUE(local_data::finishUnfinishedSignOut());  // nothing marked: nothing to do
}

// A session stored beside an older sign-out's mark (as an older version of
// the application let a sign-in go on beside it): while that mark cannot be
// finished (its rows kept), a new sign-out is not begun: nothing is stored,
// the session stays whole, and the mark keeps naming its user, whose key is
// still to go. Once the rows can go, the sign-out finishes the older one and
// takes this session too.
TEST_F(SignOutWipeTest, ASignOutOverAMarkLeftFinishesItFirstOrIsNotBegun) {
  const std::string olderKey = keychain_item::kCacheKeyPrefix + std::string("older-user");
  Keychain::shared().set(olderKey, "key");
  Keychain::shared().set(keychain_item::kSignOutUnderway, "older-user");
  storePlace();
  storeSession();
  ASSERT_TRUE(CacheManager::shared().connection()->run(
      "CREATE TRIGGER \"kept\" BEFORE DELETE ON \"place\" BEGIN SELECT RAISE(ABORT, 'kept'); END"));
  EXPECT_EQ(signOutAndWait(), local_data::SignOutEnd::held);
  readTheFilesAgain();
  expectSession(true);
  EXPECT_EQ(Keychain::shared().string(keychain_item::kSignOutUnderway), "older-user");
  EXPECT_TRUE(Keychain::shared().contains(olderKey));
  EXPECT_TRUE(hasCacheKey());

  ASSERT_TRUE(CacheManager::shared().connection()->run("DROP TRIGGER \"kept\""));
  EXPECT_EQ(signOutAndWait(), local_data::SignOutEnd::done);
  readTheFilesAgain();
  expectSession(false);
  EXPECT_FALSE(local_data::signOutUnderway());
  EXPECT_FALSE(Keychain::shared().contains(olderKey));
  EXPECT_FALSE(hasCacheKey());
  EXPECT_EQ(placeRows(), 0u);
}

TEST_F(SignOutWipeTest, WithTheCacheClosedTheKeyAndTheCopiesGoAndTheRowsAreMarkedToGo) {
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
  ASSERT_EQ(setAsideCopies().size(), 1u);
  EXPECT_EQ(signOutAndWait(), local_data::SignOutEnd::done);
  EXPECT_FALSE(placeDefaultsLeft());
  EXPECT_FALSE(local_data::signOutUnderway());
  EXPECT_TRUE(UserDefaults::standard().boolean(user_default::kCacheRowsOfForgottenKey));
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
TEST_F(SignOutWipeTest, RowsOfAKeyForgottenWithTheCacheClosedGoWhenItNextOpens) {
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

    EXPECT_EQ(signOutAndWait(), local_data::SignOutEnd::done);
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


}  // namespace
