// The cache manager and its store: the database file under the home folder,
// private to its owner; the connection failure path; the user's cipher with
// its key and IV kept in the keychain; the queued schema tasks; and the
// place's gateway flag that the utilities read and write.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "cache/NWCacheStore.hpp"
#include "app/model/StoredKeys.hpp"
#include "cache/CacheFixture.hpp"
#include "cache/CacheSchema.hpp"
#include "platform/FileManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/Singletons.hpp"
#include "support/RefusingRenames.hpp"

namespace {

using namespace cache_test;

class CacheManagerTest : public CacheTest {
 protected:
  // Signs in, creates the tables and saves the place "place-1"; whether it
  // was written (nothing when the completion was not called).
  std::optional<bool> signInAndSaveAPlace() {
    signIn();
    cache().setupDatabase();
    std::optional<bool> saved;
    cache().savePlace(CacheManager::Places{place({})}, [&](bool ok) { saved = ok; });
    drain();
    return saved;
  }
};

TEST_F(CacheManagerTest, FirstLaunchMakesTheFolderAndAPrivateFile) {
  ASSERT_TRUE(cache().connection());
  const std::string path = platform::FileManager::home() + "/NWCache/KastrelSS.sqlite3";
  EXPECT_EQ(cache().connection()->description(), path);
  EXPECT_EQ(cache().cacheStore().filePath(), path);
  EXPECT_EQ(cache().cacheDispatchQueue().label(), "com.kastrel.cacheManager");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(logLines(), std::vector<std::string>{"NWCache Store - try Connection"});
  // The write-ahead log that SQLite keeps beside it is as private.
  signIn();
  cache().setupDatabase();
  drain();
  ASSERT_EQ(::stat((path + "-wal").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(CacheManagerTest, AnExistingFileIsReopenedAndMadePrivate) {
  const std::string folder = platform::FileManager::home() + "/NWCache";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(platform::FileManager::writeAtomically(folder + "/KastrelSS.sqlite3", "", 0644));
  ASSERT_TRUE(cache().connection());
  struct stat st {};
  ASSERT_EQ(::stat((folder + "/KastrelSS.sqlite3").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(CacheManagerTest, AFolderThatCannotBeMadeIsReportedAndOpeningIsStillTried) {
  const std::string folder = platform::FileManager::home() + "/NWCache";
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(platform::FileManager::writeAtomically(folder, "not a folder"));
  EXPECT_EQ(cache().cacheStore().fileAccessor().rootPath(), platform::FileManager::home());
  EXPECT_FALSE(cache().connection());
  const auto lines = logLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "NWCache Store - Create Dir & File Error - " +
                          std::make_error_code(std::errc::not_a_directory).message());
  EXPECT_EQ(lines[1], "NWCache Store - try Connection");
  EXPECT_EQ(lines[2].rfind("NWCache Store - Connection error ", 0), 0u) << lines[2];
}

// A file that is not a database (bytes of something else, its log gone or
// left) would fail every statement of every launch: it is kept beside the
// new file, with its log, under a name that says why, and the cache works.
TEST_F(CacheManagerTest, AFileThatIsNotADatabaseIsSetAsideAndANewOneMade) {
  const std::string folder = platform::FileManager::home() + "/NWCache";
  const std::string path = folder + "/KastrelSS.sqlite3";
  const std::string noise(4096, '\x5a');
  ASSERT_TRUE(platform::FileManager::writeAtomically(path, noise));
  ASSERT_TRUE(platform::FileManager::writeAtomically(path + "-wal", "log of the lost file"));

  ASSERT_TRUE(cache().connection());
  std::vector<std::string> aside;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().rfind("KastrelSS.sqlite3.not-a-database-", 0) == 0)
      aside.push_back(entry.path().string());
  std::sort(aside.begin(), aside.end());  // the file first, then its companions
  ASSERT_FALSE(aside.empty());
  std::string kept;
  ASSERT_TRUE(platform::FileManager::readText(aside[0], kept));
  EXPECT_EQ(kept, noise);
  ASSERT_TRUE(platform::FileManager::readText(aside[0] + "-wal", kept));
  EXPECT_EQ(kept, "log of the lost file");
  const auto lines = logLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "NWCache Store - " + path + ": file is not a database; set aside as " + aside[0] +
                          ", starting empty");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  EXPECT_EQ(signInAndSaveAPlace(), true);
}

TEST_F(CacheManagerTest, WithoutAConnectionNothingIsQueuedAndCallersHearAtOnce) {
  // A folder where the file should be: SQLite cannot open it.
  std::filesystem::create_directories(platform::FileManager::home() + "/NWCache/KastrelSS.sqlite3");
  signIn();
  EXPECT_FALSE(cache().connection());
  const auto lines = logLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "NWCache Store - try Connection");
  EXPECT_EQ(lines[1].rfind("NWCache Store - Connection error ", 0), 0u) << lines[1];

  clearLog();
  cache().setupDatabase();
  cache().migrateDatabase();
  std::optional<bool> saved;
  cache().savePlace(CacheManager::Places{place({})}, [&](bool ok) { saved = ok; });
  EXPECT_EQ(saved, false);  // on the calling thread, before returning
  bool fetched = false;
  cache().fetchPlaceTree("place-1", [&](std::optional<CacheManager::Places> places) {
    fetched = true;
    EXPECT_FALSE(places);
  });
  EXPECT_TRUE(fetched);
  drain();
  EXPECT_TRUE(logLines().empty());
  EXPECT_TRUE(cache().cannotBeOpened());
}

TEST_F(CacheManagerTest, NoCipherWithoutAUserAndNoKeychainAccess) {
  EXPECT_EQ(cache().getCrypto(), nullptr);
  EXPECT_FALSE(platform::Keychain::shared().contains(keychain_item::kCacheIv));
  std::optional<bool> saved;
  cache().savePlace(CacheManager::Places{}, [&](bool ok) { saved = ok; });
  EXPECT_EQ(saved, false);
}

TEST_F(CacheManagerTest, EachUserHasARandomKeyAndTheIvIsSharedByAll) {
  signIn(kUserA);
  auto first = cache().getCrypto();
  ASSERT_TRUE(first);
  auto& keychain = platform::Keychain::shared();
  auto iv = keychain.string(keychain_item::kCacheIv);
  ASSERT_TRUE(iv);
  EXPECT_EQ(iv->size(), 32u);
  EXPECT_EQ(iv->find_first_not_of("0123456789ABCDEF"), std::string::npos);
  auto keyA = keychain.data(keychain_item::kCacheKeyPrefix + kUserA);
  ASSERT_TRUE(keyA);
  EXPECT_EQ(keyA->size(), 32u);
  EXPECT_EQ(first->key(), *keyA);
  EXPECT_NE(first->key(), platform::bytesOf("5b2f3c1e7d4a4e2b9c3d0123456789ab"));  // not the user id
  EXPECT_EQ(cache().getCrypto(), first);  // same user, same cipher

  signIn(kUserB);
  auto second = cache().getCrypto();
  ASSERT_TRUE(second);
  EXPECT_NE(second->key(), first->key());
  EXPECT_EQ(keychain.string(keychain_item::kCacheIv), iv);
  EXPECT_NE(second->encrypt("abc"), first->encrypt("abc"));

  signIn(kUserA);  // back to A: A's own key again
  EXPECT_EQ(cache().getCrypto()->key(), *keyA);
}

// The cipher lives as long as its key: a key taken from the keychain is never
// used again (the next use makes a new one, under which the home is written
// and read back at the next launch), and a wipe of the cache drops the cipher
// and the texts every thread deciphered, on the cache queue.
TEST_F(CacheManagerTest, TheCipherLivesAsLongAsItsKey) {
  openCache();
  Cryptogrpahy::forgetRememberedTexts();  // what earlier tests left in this process's threads
  auto first = cache().getCrypto();
  const auto stored = first->encrypt("Living Room");
  std::thread([&] { EXPECT_EQ(first->decrypt(stored), "Living Room"); }).join();  // a thread that ends
  std::optional<std::string> onQueue;
  cache().runInCacheQueue([&] { onQueue = first->decrypt(stored); });
  drain();
  EXPECT_EQ(onQueue, "Living Room");
  EXPECT_EQ(first->decrypt(stored), "Living Room");  // this thread
  EXPECT_EQ(Cryptogrpahy::rememberedTextCount(), 2u);  // the queue's and this thread's

  // The key goes (as a sign-out takes it): the old cipher is not handed out.
  platform::Keychain::shared().remove(keychain_item::kCacheKeyPrefix + kUserA);
  auto second = cache().getCrypto();
  ASSERT_TRUE(second);
  EXPECT_NE(second->key(), first->key());
  EXPECT_EQ(platform::Keychain::shared().data(keychain_item::kCacheKeyPrefix + kUserA), second->key());
  drain();
  EXPECT_EQ(Cryptogrpahy::rememberedTextCount(), 0u);

  std::optional<bool> saved;
  cache().savePlace(CacheManager::Places{place({})}, [&](bool ok) { saved = ok; });
  drain();
  ASSERT_EQ(saved, true);
  EXPECT_TRUE(cache().holdsPlace("place-1"));

  // A wipe drops the cipher and every remembered text before its completion.
  std::optional<bool> emptied;
  std::optional<size_t> remembered;
  std::optional<bool> held;
  cache().deleteAll([&](bool ok) {
    emptied = ok;
    remembered = Cryptogrpahy::rememberedTextCount();
    held = cache().holdsCrypto();
  });
  drain();
  EXPECT_EQ(emptied, true);
  EXPECT_EQ(remembered, 0u);
  EXPECT_EQ(held, false);
  EXPECT_FALSE(cache().holdsPlace("place-1"));

  // dropCrypto runs after the work already queued under the cipher.
  auto third = cache().getCrypto();
  EXPECT_EQ(third->key(), second->key());  // the key stayed: the same key again
  cache().runInCacheQueue([&] { EXPECT_TRUE(third->decrypt(third->encrypt("Kitchen"))); });
  cache().dropCrypto();
  drain();
  EXPECT_FALSE(cache().holdsCrypto());
  EXPECT_EQ(Cryptogrpahy::rememberedTextCount(), 0u);
}

// Stored key material that cannot drive AES counts as none: it is named on
// the log (never its value) and replaced, and the cache opens; material the
// cipher takes stays as it is.
TEST_F(CacheManagerTest, KeyMaterialThatCannotDriveAesIsNamedAndReplaced) {
  struct Case {
    const char* what;
    bool iv;
    size_t bytes;
    bool replaced;
  };
  const Case cases[] = {
      {"an empty IV", true, 0, true},        {"an IV of 15 bytes", true, 15, true},
      {"an IV of one block", true, 16, false}, {"an IV of 40 bytes", true, 40, false},
      {"a key of 5 bytes", false, 5, true},  {"a key of 31 bytes", false, 31, true},
      {"an AES-192 key", false, 24, false},
  };
  signIn();
  auto& keychain = platform::Keychain::shared();
  const std::string keyItem = keychain_item::kCacheKeyPrefix + kUserA;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    keychain.set(keychain_item::kCacheIv, "0123456789ABCDEF0123456789ABCDEF");
    keychain.setData(keyItem, platform::Bytes(32, 1));
    if (c.iv)
      keychain.set(keychain_item::kCacheIv, std::string(c.bytes, 'A'));
    else
      keychain.setData(keyItem, platform::Bytes(c.bytes, 1));
    const auto before = c.iv ? keychain.data(keychain_item::kCacheIv) : keychain.data(keyItem);
    cache().dropCrypto();
    drain();
    clearLog();

    auto crypto = cache().getCrypto();
    ASSERT_TRUE(crypto);
    EXPECT_EQ(crypto->decrypt(crypto->encrypt("abc")), "abc");
    const auto after = c.iv ? keychain.data(keychain_item::kCacheIv) : keychain.data(keyItem);
    EXPECT_EQ(after != before, c.replaced);
    if (!c.iv) {
      EXPECT_EQ(crypto->key(), after);
    }
    const std::string named = c.iv ? "NWCache - the item cryptography-iv in the keychain cannot be used ("
                                   : "NWCache - the user's cache key in the keychain cannot be used (";
    const auto lines = logLines();
    const auto line = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.rfind(named, 0) == 0; });
    EXPECT_EQ(line != lines.end(), c.replaced);
    if (line != lines.end()) {
      EXPECT_EQ(*line, named + std::to_string(c.bytes) +
                           (c.iv ? " bytes, at least 16 needed): a new one is made"
                                 : " bytes, 16, 24 or 32 needed): a new one is made"));
    }
  }
}

// Rows that the user's cipher cannot read (its key replaced, or lost with the
// cache kept) would stay beside the next place for ever, matched by no query:
// the first cipher of a key finds them, the file is set aside with its log
// under a name that says why, and the place is written anew into a new file.
// A file whose rows read is left as it is.
TEST_F(CacheManagerTest, RowsThatTheKeyCannotReadAreSetAsideWithTheirFile) {
  ASSERT_EQ(signInAndSaveAPlace(), true);
  const std::string folder = platform::FileManager::home() + "/NWCache";
  const auto asideFiles = [&] { return razad_test::entriesStartingWith(folder, "KastrelSS.sqlite3.unreadable-rows-"); };
  cache().dropCrypto();
  drain();
  ASSERT_TRUE(cache().getCrypto());
  drain();
  EXPECT_TRUE(asideFiles().empty());
  EXPECT_TRUE(cache().holdsPlace("place-1"));

  platform::Keychain::shared().setData(keychain_item::kCacheKeyPrefix + kUserA, platform::Bytes(32, 7));
  cache().dropCrypto();
  drain();
  clearLog();
  EXPECT_FALSE(cache().holdsPlace("place-1"));
  const auto aside = asideFiles();
  ASSERT_FALSE(aside.empty());
  const std::string path = folder + "/KastrelSS.sqlite3";
  const auto lines = logLines();
  const std::string said = "NWCache Store - " + path + ": rows of \"place\" cannot be read with the user's key";
  EXPECT_NE(std::find(lines.begin(), lines.end(), said + "; set aside as " + aside[0] + ", starting empty"), lines.end());
  EXPECT_FALSE(cache().cannotBeOpened());

  std::optional<bool> saved;
  cache().savePlace(CacheManager::Places{place({})}, [&](bool ok) { saved = ok; });
  drain();
  EXPECT_EQ(saved, true);
  EXPECT_EQ(count("place"), 1u);  // the new row alone
  EXPECT_TRUE(cache().holdsPlace("place-1"));
}

// Copies set aside do not pile up: a new copy of a kind takes the place of
// the older one (with its log files), and the deletion before the user's key
// is forgotten (the sign-out's) removes every copy with every row.
TEST_F(CacheManagerTest, OnlyTheNewestCopyOfEachKindIsKeptUntilTheKeyIsForgotten) {
  const std::string folder = platform::FileManager::home() + "/NWCache";
  const std::string path = folder + "/KastrelSS.sqlite3";
  const auto copies = [&](const std::string& kind) {
    return razad_test::entriesStartingWith(folder, "KastrelSS.sqlite3." + kind + "-");
  };
  // Sets the file aside as `kind` twice: the copy made last is there with its
  // log files, and nothing of the first.
  const auto onlyTheLast = [&](const std::string& kind, const std::function<void()>& setAside) {
    std::string last;
    for (int time = 0; time < 2; ++time) {
      const auto before = copies(kind);
      setAside();
      std::vector<std::string> added;
      for (const auto& entry : copies(kind))
        if (std::find(before.begin(), before.end(), entry) == before.end()) added.push_back(entry);
      ASSERT_FALSE(added.empty()) << kind;
      last = added.front();  // the file; its log files' names follow
    }
    for (const auto& entry : copies(kind)) EXPECT_EQ(entry.rfind(last, 0), 0u) << entry;
  };
  onlyTheLast("not-a-database", [&] {  // at a launch, with its log
    platform::Singletons::resetAll();
    platform::Keychain::shared().reload();
    platform::UserDefaults::standard().reload();
    ASSERT_TRUE(platform::FileManager::writeAtomically(path, std::string(4096, '\x5a')));
    ASSERT_TRUE(platform::FileManager::writeAtomically(path + "-wal", "log of the lost file"));
    ASSERT_TRUE(cache().connection());
  });
  ASSERT_EQ(signInAndSaveAPlace(), true);
  uint8_t key = 7;
  onlyTheLast("unreadable-rows", [&] {  // the user's key replaced
    platform::Keychain::shared().setData(keychain_item::kCacheKeyPrefix + kUserA, platform::Bytes(32, key++));
    cache().dropCrypto();
    drain();
    ASSERT_FALSE(cache().holdsPlace("place-1"));
    ASSERT_EQ(signInAndSaveAPlace(), true);
  });
  ASSERT_FALSE(copies("not-a-database").empty());  // the other kind stays

  ASSERT_TRUE(db().run("INSERT INTO \"battens\" (\"uuid\") VALUES (?1)", {crypto().encrypt("batten-1")}));
  std::optional<bool> emptied;
  cache().deleteAllBeforeForgettingKey([&](bool ok) { emptied = ok; });
  drain();
  EXPECT_EQ(emptied, true);
  EXPECT_TRUE(razad_test::entriesStartingWith(folder, "KastrelSS.sqlite3.").empty());
  EXPECT_EQ(count("place") + count("battens"), 0u);
  EXPECT_FALSE(cache().holdsCrypto());
}

// When that file cannot be moved, no cipher is handed out for it: the cache
// counts as one that cannot be opened, as one without a connection does.
TEST_F(CacheManagerTest, UnreadableRowsThatCannotBeSetAsideLeaveTheCacheUnopenable) {
  ASSERT_EQ(signInAndSaveAPlace(), true);
  razad_test::RefusingRenames refused("KastrelSS.sqlite3");
  platform::Keychain::shared().setData(keychain_item::kCacheKeyPrefix + kUserA, platform::Bytes(32, 7));
  cache().dropCrypto();
  drain();
  EXPECT_TRUE(cache().cannotBeOpened());
  EXPECT_EQ(cache().getCrypto(), nullptr);
  EXPECT_FALSE(cache().isOpen());
  EXPECT_EQ(count("place"), 1u);  // kept as it was
  const auto lines = logLines();
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const auto& l) { return l.find("; it could not be set aside") != std::string::npos; }),
            lines.end());
}

// A sign-in tries such a cache again before it saves its place: while the
// obstacle stays it still cannot be used and the file is as it was; once the
// obstacle is gone the file opens (or is set aside for a new one) and takes
// the place.
TEST_F(CacheManagerTest, ACacheThatCouldNotBeUsedIsTriedAgainAndWorksOnceTheObstacleIsGone) {
  const std::string folder = platform::FileManager::home() + "/NWCache";
  const std::string path = folder + "/KastrelSS.sqlite3";
  struct Case {
    const char* what;
    bool renamesRefused;
    std::function<void()> makeUnusable;
    const char* setAsideAs;  // the file set aside once it can be, or nothing
  };
  const Case cases[] = {
      {"a folder in the file's place", false,
       [&] { std::filesystem::create_directories(path); }, nullptr},
      {"rows under a key that is gone, in a folder whose files cannot move", true,
       [&] {
         ASSERT_EQ(signInAndSaveAPlace(), true);
         platform::Keychain::shared().setData(keychain_item::kCacheKeyPrefix + kUserA, platform::Bytes(32, 7));
         cache().dropCrypto();
         drain();
       },
       "KastrelSS.sqlite3.unreadable-rows-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::Singletons::resetAll();
    std::filesystem::remove_all(folder);
    std::optional<razad_test::RefusingRenames> refused;
    if (c.renamesRefused) refused.emplace("KastrelSS.sqlite3");
    signIn();
    c.makeUnusable();
    ASSERT_TRUE(cache().cannotBeOpened());
    EXPECT_FALSE(cache().openAgainIfUnusable());
    EXPECT_FALSE(cache().isOpen());
    if (c.setAsideAs) {
      EXPECT_TRUE(razad_test::entriesStartingWith(folder, c.setAsideAs).empty());
    }

    refused.reset();
    if (!c.renamesRefused) std::filesystem::remove(path);
    EXPECT_TRUE(cache().openAgainIfUnusable());
    EXPECT_FALSE(cache().cannotBeOpened());
    ASSERT_TRUE(cache().connection());
    if (c.setAsideAs) {
      EXPECT_FALSE(razad_test::entriesStartingWith(folder, c.setAsideAs).empty());
    }
    cache().setupDatabase();
    std::optional<bool> saved;
    cache().savePlace(CacheManager::Places{place({})}, [&](bool ok) { saved = ok; });
    drain();
    EXPECT_EQ(saved, true);
    EXPECT_TRUE(cache().holdsPlace("place-1"));
    EXPECT_EQ(count("place"), 1u);
  }
}

// A file of an older layout that the start could not open (a folder stood in
// its place) is migrated when a sign-in opens it again, as the start migrates
// one, before anything is written to it: the place saved next fills the
// columns and tables that the older layout lacked, and reads back.
TEST_F(CacheManagerTest, AnOlderFileOpenedAgainIsMigratedBeforeAnythingIsWritten) {
  const std::string path = platform::FileManager::home() + "/NWCache/KastrelSS.sqlite3";
  std::filesystem::create_directories(path);
  signIn();
  ASSERT_FALSE(cache().connection());
  std::filesystem::remove(path);
  {
    // The tables of the older layout: without `Gateway`, `WifiFan` and the
    // later tables, and without the later columns of the place and the
    // switch boards.
    auto older = CacheConnection::open(path);
    ASSERT_TRUE(older);
    for (const CacheTable* table : {&CacheSchema::place(), &CacheSchema::floors(), &CacheSchema::room(),
                                    &CacheSchema::switchboards(), &CacheSchema::devices(),
                                    &CacheSchema::placeAuthConfig()}) {
      std::string sql = "CREATE TABLE " + CacheSchema::quoted(table->name) + " (";
      for (size_t i = 0; i < table->lateFrom; ++i)
        sql += (i ? ", " : "") + CacheSchema::quoted(table->columns[i].name) + " " + table->columns[i].declared;
      ASSERT_TRUE(older->run(sql + ")")) << sql;
    }
  }

  ASSERT_TRUE(cache().openAgainIfUnusable());
  auto saved = place({floor("floor-1", {room("room-1", "floor-1", 1, {board("board-1", "room-1", 32769)})})});
  saved->gwEnabled = 1;
  std::optional<bool> written;
  cache().savePlace(CacheManager::Places{saved}, [&](bool ok) { written = ok; });
  std::optional<CacheManager::Places> read;
  cache().fetchPlaceTree("place-1", [&](std::optional<CacheManager::Places> places) { read = std::move(places); });
  drain();
  EXPECT_EQ(written, true);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 1u);
  const auto& readPlace = *read->front();
  EXPECT_EQ(readPlace.name, "Home");
  EXPECT_EQ(readPlace.gwEnabled, 1);
  ASSERT_EQ(readPlace.floors.size(), 1u);
  ASSERT_EQ(readPlace.floors[0]->rooms.size(), 1u);
  const auto& boards = readPlace.floors[0]->rooms[0]->switchboards;
  ASSERT_TRUE(boards && boards->size() == 1u);
  EXPECT_EQ(boards->front()->name, "Board board-1");
  EXPECT_EQ(boards->front()->deviceType, "SWITCH");  // a column the older layout lacked
}

TEST_F(CacheManagerTest, WhatOneLaunchWroteTheNextReadsBack) {
  EXPECT_EQ(signInAndSaveAPlace(), true);

  platform::Singletons::resetAll();  // a new launch on the same home folder
  platform::Keychain::shared().reload();
  platform::UserDefaults::standard().reload();
  cache().migrateDatabase();
  std::optional<CacheManager::Places> read;
  cache().fetchPlaceTree("place-1", [&](std::optional<CacheManager::Places> places) { read = std::move(places); });
  drain();
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 1u);
  EXPECT_EQ(read->front()->name, "Home");
}

TEST_F(CacheManagerTest, SchemaTasksRunInSubmissionOrderOnTheQueue) {
  signIn();
  cache().setupDatabase();
  cache().setupDatabase();
  drain();
  const auto lines = logLines();
  const auto announced = std::find(lines.begin(), lines.end(), "Setup Database and tables for CacheManager");
  const auto created = std::find(lines.begin(), lines.end(), "NWCache - PlaceData table created");
  EXPECT_LT(announced, created);  // written on the caller's thread before the task runs
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Setup Database and tables for CacheManager"), 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "NWCache - PlaceData table created"), 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "NWCache - Wifi fan table created"), 2);
}

TEST_F(CacheManagerTest, EveryStatementIsTracedWithoutItsValues) {
  openCache();
  std::vector<std::string> trace;
  platform::Log::setSink([&](std::string_view channel, std::string_view message) {
    if (channel == "NWCache.sql") trace.emplace_back(message);
  });
  ASSERT_TRUE(NWCacheStore::insertPlaces(db(), {place({})}, crypto()));
  NWCacheStore::fetchGatewayEnabled(db(), "place-1", crypto());
  platform::Log::restoreDefault();
  ASSERT_GE(trace.size(), 3u);
  EXPECT_EQ(trace[0], "SAVEPOINT cache_unit_0");
  EXPECT_EQ(trace[1].rfind("INSERT OR REPLACE INTO \"place\" (\"id\", \"status\", \"uuid\"", 0), 0u) << trace[1];
  EXPECT_EQ(trace.back(), "SELECT \"gwEnabled\" FROM \"place\" WHERE \"uuid\" = ?1");
  for (const auto& line : trace) EXPECT_EQ(line.find("place-1"), std::string::npos) << line;
}

TEST_F(CacheManagerTest, GatewayFlagOfAPlace) {
  openCache();
  auto connection = cache().connection();
  auto cipher = cache().getCrypto();
  ASSERT_TRUE(connection->run("INSERT INTO place (uuid, name) VALUES (?1, ?2)",
                              {cipher->encrypt("place-1"), cipher->encrypt("Home")}));

  EXPECT_EQ(NWCacheStore::fetchGatewayEnabled(*connection, "place-1", *cipher), std::nullopt);  // NULL column
  EXPECT_EQ(NWCacheStore::fetchGatewayEnabled(*connection, "place-2", *cipher), std::nullopt);  // no such place

  bool completed = false;
  cache().updatePlaceGateway(1, "place-1", [&](bool) { completed = true; });
  drain();
  EXPECT_TRUE(completed);
  EXPECT_EQ(NWCacheStore::fetchGatewayEnabled(*connection, "place-1", *cipher), 1);
  EXPECT_TRUE(NWCacheStore::updatePlaceGateway(*connection, 0, "place-1", *cipher));
  EXPECT_EQ(NWCacheStore::fetchGatewayEnabled(*connection, "place-1", *cipher), 0);

  // An empty uuid runs no statement: a place row without uuid keeps its flag.
  ASSERT_TRUE(connection->run("INSERT INTO place (name, gwEnabled) VALUES (?1, ?2)",
                              {cipher->encrypt("Nameless"), cipher->encrypt("0")}));
  clearLog();
  EXPECT_FALSE(NWCacheStore::updatePlaceGateway(*connection, 1, "", *cipher));
  EXPECT_TRUE(logLines().empty());
  EXPECT_EQ(rows("SELECT gwEnabled FROM place WHERE uuid IS NULL").front().front(), cipher->encrypt("0"));
  EXPECT_EQ(NWCacheStore::fetchGatewayEnabled(*connection, "", *cipher), std::nullopt);

  // Under another key the row is not found.
  const Cryptogrpahy other(platform::Bytes(32, 7), platform::bytesOf("0123456789ABCDEF"));
  EXPECT_EQ(NWCacheStore::fetchGatewayEnabled(*connection, "place-1", other), std::nullopt);
}

TEST_F(CacheManagerTest, ADatabaseErrorReadsAsNoFlag) {
  signIn();
  auto cipher = cache().getCrypto();
  // No place table yet.
  EXPECT_EQ(NWCacheStore::fetchGatewayEnabled(*cache().connection(), "place-1", *cipher), std::nullopt);
  bool completed = false;
  cache().updatePlaceGateway(1, "place-1", [&](bool) { completed = true; });
  drain();
  EXPECT_TRUE(completed);
  EXPECT_EQ(logLines().back().rfind("NWCache - Update error Place ", 0), 0u);
}

}  // namespace
