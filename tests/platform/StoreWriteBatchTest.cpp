// Deferred writes of the settings stores: inside a batch every change is
// visible at once but each file is written once, when the last batch closes,
// both files as one (a kill anywhere in the close leaves both old or both
// new); a crash before then leaves the files as they were; a close that can
// store nothing is a failed write, and memory goes back to the files.
#include "platform/StoreWriteBatch.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <map>

#include "platform/FileManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/Singletons.hpp"
#include "platform/StoreJournal.hpp"
#include "platform/UserDefaults.hpp"
#include "support/AppTest.hpp"
#include "support/CapturedLog.hpp"

namespace {

using platform::Keychain;
using platform::StoreWriteBatch;
using platform::UserDefaults;

class StoreWriteBatchTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Counts the files put in place, by name; `refuse` makes them fail.
    platform::detail::setRenameHookForTesting([this](const std::string& from, const std::string& to) {
      const std::string name = to.substr(to.find_last_of('/') + 1);
      if (refuse || name == refusedName) return -1;
      if (++renames == killBeforeRename) _exit(7);
      ++writes[name];
      return std::rename(from.c_str(), to.c_str());
    });
  }
  void TearDown() override {
    platform::detail::setRenameHookForTesting(nullptr);
    AppTest::TearDown();
  }

  std::map<std::string, int> writes;
  bool refuse = false;
  std::string refusedName;  // one file that cannot be put in place
  int renames = 0;
  int killBeforeRename = 0;  // 0: never
};

TEST_F(StoreWriteBatchTest, ManyChangesMakeOneWriteOfEachStore) {
  {
    StoreWriteBatch outer;
    UserDefaults::standard().set("userUid", "u-1");
    UserDefaults::standard().set("PlaceUID", "p-1");
    UserDefaults::standard().remove("PlaceUID");
    EXPECT_TRUE(Keychain::shared().set("UserName", "alice"));
    {
      StoreWriteBatch inner;  // nested: its close writes nothing yet
      EXPECT_TRUE(Keychain::shared().setData("key", platform::Bytes{1, 2}));
      UserDefaults::standard().set("IsConfigDone", true);
    }
    EXPECT_TRUE(writes.empty());
    // Readers see every change at once; the files still hold the state before.
    EXPECT_EQ(UserDefaults::standard().string("userUid"), "u-1");
    EXPECT_EQ(Keychain::shared().string("UserName"), "alice");
    EXPECT_FALSE(UserDefaults().contains("userUid"));
    EXPECT_FALSE(Keychain().contains("UserName"));
  }
  EXPECT_EQ(writes, (std::map<std::string, int>{
                        {"Preferences.json", 1}, {"keychain.json", 1}, {platform::kStoreJournalName, 1}}));
  EXPECT_FALSE(platform::FileManager::exists(platform::FileManager::libraryDir() + "/" + platform::kStoreJournalName));
  UserDefaults defaults;
  EXPECT_EQ(defaults.string("userUid"), "u-1");
  EXPECT_FALSE(defaults.contains("PlaceUID"));
  EXPECT_TRUE(defaults.boolean("IsConfigDone"));
  Keychain keychain;
  EXPECT_EQ(keychain.string("UserName"), "alice");
  EXPECT_EQ(keychain.data("key"), (platform::Bytes{1, 2}));

  // Outside a batch each change is written at once again; a batch without
  // changes writes nothing.
  UserDefaults::standard().set("userUid", "u-2");
  { StoreWriteBatch idle; }
  EXPECT_EQ(writes["Preferences.json"], 2);
  EXPECT_EQ(writes["keychain.json"], 1);
}

// The close puts three files in place: the journal, the defaults, the
// keychain. A process killed before each of them in turn, then started
// again, finds the signed-in state whole or the state before it.
TEST_F(StoreWriteBatchTest, AKillAnywhereInTheCloseLeavesBothStoresOldOrBothNew) {
  UserDefaults::standard().set("view.type", "");
  Keychain::shared().set("UserName", "alice");
  for (int kill = 1; kill <= 3; ++kill) {
    EXPECT_EXIT(
        {
          renames = 0;
          killBeforeRename = kill;
          {
            StoreWriteBatch batch;
            UserDefaults::standard().set("view.type", "zone");
            Keychain::shared().set("PlaceUID", "p-1");
          }
          _exit(0);
        },
        ::testing::ExitedWithCode(7), "")
        << kill;
    platform::Singletons::resetAll();  // the next start
    const bool signedIn = UserDefaults::standard().string("view.type") == "zone";
    EXPECT_EQ(signedIn, kill > 1) << kill;
    EXPECT_EQ(Keychain::shared().string("PlaceUID"), signedIn ? std::optional<std::string>("p-1") : std::nullopt)
        << kill;
    EXPECT_EQ(Keychain::shared().string("UserName"), "alice");
    EXPECT_FALSE(platform::FileManager::exists(platform::FileManager::libraryDir() + "/" + platform::kStoreJournalName));
    // Back to the state before, for the next kill.
    UserDefaults::standard().set("view.type", "");
    Keychain::shared().remove("PlaceUID");
  }
}

// Likewise items removed durably: gone from the file at once, the batch's
// other changes still kept back.
TEST_F(StoreWriteBatchTest, AnItemStoredOrRemovedDurablyInsideABatchWritesOnlyItself) {
  Keychain::shared().set("UserName", "alice");
  Keychain::shared().set("cryptography-key.u-0", "old");
  {
    StoreWriteBatch batch;
    Keychain::shared().set("PlaceUID", "p-1");
    EXPECT_TRUE(Keychain::shared().setDataDurably("cryptography-key.u-1", platform::Bytes{7, 7}));
    Keychain onDisk;
    EXPECT_EQ(onDisk.data("cryptography-key.u-1"), (platform::Bytes{7, 7}));
    EXPECT_FALSE(onDisk.contains("PlaceUID"));  // still the batch's
    EXPECT_EQ(onDisk.string("UserName"), "alice");

    Keychain::shared().set("otp.otp", "1234");
    EXPECT_TRUE(Keychain::shared().removeItemsDurably({"cryptography-key.u-0", "otp.otp", "absent"}));
    EXPECT_FALSE(Keychain::shared().contains("cryptography-key.u-0"));
    EXPECT_FALSE(Keychain::shared().contains("otp.otp"));
    Keychain removed;
    EXPECT_FALSE(removed.contains("cryptography-key.u-0"));
    EXPECT_FALSE(removed.contains("PlaceUID"));
    EXPECT_EQ(removed.data("cryptography-key.u-1"), (platform::Bytes{7, 7}));
  }
  Keychain keychain;
  EXPECT_EQ(keychain.string("PlaceUID"), "p-1");
  EXPECT_EQ(keychain.data("cryptography-key.u-1"), (platform::Bytes{7, 7}));
  EXPECT_FALSE(keychain.contains("cryptography-key.u-0"));
  EXPECT_FALSE(keychain.contains("otp.otp"));
}

TEST_F(StoreWriteBatchTest, AJournalThatCannotBeReadIsRemovedAndTheFilesStand) {
  UserDefaults::standard().set("view.type", "zone");
  const std::string journal = platform::FileManager::libraryDir() + "/" + platform::kStoreJournalName;
  for (const char* text : {"{\"files\":[{\"name\":\"../escape\",\"mode\":384,\"contents\":\"x\"}]}", "not json"}) {
    ASSERT_TRUE(platform::FileManager::writeAtomically(journal, text));
    platform::Singletons::resetAll();
    EXPECT_EQ(UserDefaults::standard().string("view.type"), "zone") << text;
    EXPECT_FALSE(platform::FileManager::exists(journal)) << text;
    EXPECT_FALSE(platform::FileManager::exists(platform::FileManager::home() + "/escape"));
  }
}

TEST_F(StoreWriteBatchTest, AFlushInsideTheBatchWritesTheKeychainAtOnce) {
  StoreWriteBatch batch;
  Keychain::shared().set("cryptography-iv", "0011");
  EXPECT_TRUE(Keychain::shared().flush());
  EXPECT_EQ(writes["keychain.json"], 1);
  EXPECT_EQ(Keychain().string("cryptography-iv"), "0011");
  EXPECT_TRUE(Keychain::shared().flush());  // nothing pending: no write
  EXPECT_EQ(writes["keychain.json"], 1);
}

// The everyday close: its files land, it answers true, says nothing and
// leaves nothing beside the two files (no journal, no temporary file). A
// close while another batch is open answers true and writes nothing yet.
TEST_F(StoreWriteBatchTest, ACloseWhoseFilesLandAnswersTrueAndLeavesOnlyTheFiles) {
  razad_test::CapturedLog log;
  StoreWriteBatch outer;
  UserDefaults::standard().set("view.type", "zone");
  {
    StoreWriteBatch inner;
    Keychain::shared().set("UserName", "alice");
    EXPECT_TRUE(inner.close());
  }
  EXPECT_TRUE(writes.empty());
  EXPECT_TRUE(outer.close());
  EXPECT_TRUE(outer.close());
  EXPECT_EQ(writes, (std::map<std::string, int>{
                        {"Preferences.json", 1}, {"keychain.json", 1}, {platform::kStoreJournalName, 1}}));
  EXPECT_TRUE(log.lines().empty());
  const std::string library = platform::FileManager::libraryDir();
  EXPECT_EQ(razad_test::entriesStartingWith(library, ""),
            (std::vector<std::string>{library + "/Preferences.json", library + "/keychain.json"}));
}

// A close that can write neither its files nor the journal is a failed write
// of every change the batch kept back, as a refused single write is: the
// sets inside answered true (nothing was known yet), the close answers false
// and the log says so once, and both stores hold what they take as their
// files, in this process and at a start over the same files, so a kill loses
// nothing a reader was shown. The next write builds on the files.
TEST_F(StoreWriteBatchTest, ACloseThatCanStoreNothingIsAFailedWriteAndMemoryFollowsTheFiles) {
  const std::string journal = platform::FileManager::libraryDir() + "/" + platform::kStoreJournalName;
  struct Case {
    const char* what;
    bool refuseAll;
    const char* refused;  // else this one name
    bool defaultsChanged;
    bool keychainChanged;
    bool journalStanding;  // left by a half-done close: the stores take it as their files
  };
  const Case cases[] = {
      {"both files and the journal refused", true, "", true, true, false},
      {"the journal refused", false, platform::kStoreJournalName, true, true, false},
      {"the keychain alone, its file refused", false, "keychain.json", false, true, false},
      {"the defaults alone, their file refused", false, "Preferences.json", true, false, false},
      {"a journal standing, the new one refused", false, platform::kStoreJournalName, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    refuse = false;
    refusedName.clear();
    platform::FileManager::removeItem(journal);
    platform::Singletons::resetAll();
    UserDefaults::standard().set("view.type", "home");
    Keychain::shared().set("UserName", "alice");
    Keychain::shared().remove("PlaceUID");
    if (c.journalStanding) {
      refusedName = "Preferences.json";
      StoreWriteBatch halfDone;
      UserDefaults::standard().set("view.type", "zone");
      Keychain::shared().set("UserName", "bob");
      EXPECT_TRUE(halfDone.close());
      ASSERT_TRUE(platform::FileManager::exists(journal));
    }
    const std::string viewType = UserDefaults::standard().string("view.type");
    const auto user = Keychain::shared().string("UserName");

    refuse = c.refuseAll;
    refusedName = c.refused;
    {
      razad_test::CapturedLog log("StoreWriteBatch");
      StoreWriteBatch batch;
      if (c.defaultsChanged) UserDefaults::standard().set("view.type", "configuration");
      if (c.keychainChanged) {
        EXPECT_TRUE(Keychain::shared().set("UserName", "carol"));
        EXPECT_TRUE(Keychain::shared().set("PlaceUID", "p-1"));
      }
      EXPECT_FALSE(batch.close());
      EXPECT_FALSE(batch.close());  // the same answer, and nothing written again
      EXPECT_EQ(log.lines().size(), 1u);
    }
    auto expectBefore = [&](const char* when) {
      EXPECT_EQ(UserDefaults::standard().string("view.type"), viewType) << when;
      EXPECT_EQ(Keychain::shared().string("UserName"), user) << when;
      EXPECT_FALSE(Keychain::shared().contains("PlaceUID")) << when;
    };
    expectBefore("in memory");
    EXPECT_TRUE(Keychain::shared().flush());  // nothing kept back any more
    platform::Singletons::resetAll();
    expectBefore("a start, the file still refused");

    refuse = false;
    refusedName.clear();
    platform::Singletons::resetAll();
    expectBefore("a start");
    EXPECT_TRUE(Keychain::shared().set("Token", "t-1"));
    UserDefaults::standard().set("name", "Alice");
    platform::Singletons::resetAll();
    expectBefore("a start after later writes");
    EXPECT_EQ(Keychain::shared().string("Token"), "t-1");
  }
}

// A close that cannot put one of its files in place leaves the journal. The
// later single writes of either store carry what it still holds along with
// their own, so finishing it (a new store object, a reload, the next start)
// never brings the batch's values back over theirs.
TEST_F(StoreWriteBatchTest, AJournalLeftByAFailedCloseNeverRollsBackLaterWrites) {
  const std::string journal = platform::FileManager::libraryDir() + "/" + platform::kStoreJournalName;
  auto expectStores = [](const char* viewType, const char* user, const char* when) {
    EXPECT_EQ(UserDefaults().string("view.type"), viewType) << when;
    EXPECT_EQ(Keychain().string("UserName"), user) << when;
  };
  for (bool refusedOnceMore : {false, true}) {
    SCOPED_TRACE(refusedOnceMore ? "the defaults' file refused again by the next write" : "refused once");
    UserDefaults::standard().set("view.type", "");
    Keychain::shared().remove("UserName");
    refusedName = "Preferences.json";
    {
      StoreWriteBatch batch;
      UserDefaults::standard().set("view.type", "zone");
      Keychain::shared().set("UserName", "alice");
    }
    EXPECT_TRUE(platform::FileManager::exists(journal));
    if (!refusedOnceMore) refusedName.clear();
    EXPECT_TRUE(Keychain::shared().set("UserName", "bob"));
    refusedName.clear();
    if (refusedOnceMore) {
      // The keychain's file is in place; the journal still holds the
      // batch's defaults, and now bob.
      EXPECT_TRUE(platform::FileManager::exists(journal));
      platform::Singletons::resetAll();  // the next start finishes it
      expectStores("zone", "bob", "next start");
    }
    UserDefaults::standard().set("view.type", "home");
    expectStores("home", "bob", "new store objects");
    EXPECT_FALSE(platform::FileManager::exists(journal));
    UserDefaults::standard().reload();
    Keychain::shared().reload();
    EXPECT_EQ(UserDefaults::standard().string("view.type"), "home");
    EXPECT_EQ(Keychain::shared().string("UserName"), "bob");
    platform::Singletons::resetAll();
    expectStores("home", "bob", "next start");
  }
}

// A close that puts one of its two files in place and leaves the other in
// the journal: both stores take the journal as their files. A durable
// keychain write that follows (the cache key) builds on the batch's keychain,
// so every later start reads both of the batch's values: whichever file was
// refused, whether it is taken again before the durable write or only after
// the next start, and whether the process was killed before the durable
// write.
TEST_F(StoreWriteBatchTest, AHalfDoneCloseAndADurableWriteAfterItLeaveTheBatchWhole) {
  const std::string journal = platform::FileManager::libraryDir() + "/" + platform::kStoreJournalName;
  auto expectBatch = [](const std::string& when) {
    EXPECT_EQ(UserDefaults::standard().string("view.type"), "zone") << when;
    EXPECT_EQ(Keychain::shared().string("UserName"), "alice") << when;
  };
  auto expectAll = [&](const std::string& when) {
    expectBatch(when);
    EXPECT_EQ(Keychain::shared().string("CacheKey"), "k-1") << when;
  };
  auto closeTheBatch = [] {
    StoreWriteBatch batch;
    UserDefaults::standard().set("view.type", "zone");
    Keychain::shared().set("UserName", "alice");
  };
  for (const char* refused : {"keychain.json", "Preferences.json"}) {
    for (const bool killedFirst : {false, true}) {
      for (const bool takenBeforeTheDurableWrite : {false, true}) {
        SCOPED_TRACE(std::string(refused) + " refused" + (killedFirst ? ", killed before the durable write" : "") +
                     (takenBeforeTheDurableWrite ? ", taken again before it" : ", still refused at it"));
        refusedName.clear();
        platform::Singletons::resetAll();
        UserDefaults::standard().set("view.type", "");
        Keychain::shared().set("UserName", "nobody");
        Keychain::shared().remove("CacheKey");
        ASSERT_FALSE(platform::FileManager::exists(journal));

        refusedName = refused;
        if (killedFirst) {
          EXPECT_EXIT(
              {
                closeTheBatch();
                _exit(7);
              },
              ::testing::ExitedWithCode(7), "");
          platform::Singletons::resetAll();  // the next start, the file still refused
        } else {
          closeTheBatch();
        }
        EXPECT_TRUE(platform::FileManager::exists(journal));
        expectBatch("before the durable write");
        if (takenBeforeTheDurableWrite) refusedName.clear();
        EXPECT_TRUE(Keychain::shared().setDurably("CacheKey", "k-1"));
        platform::Singletons::resetAll();
        expectAll("the next start");
        refusedName.clear();
        platform::Singletons::resetAll();
        expectAll("a start with the file taken");
        EXPECT_FALSE(platform::FileManager::exists(journal));
      }
    }
  }
}

// A single write whose file is refused while a journal stands goes into the
// journal beside the other file: memory holds it, and so does every start.
TEST_F(StoreWriteBatchTest, ARefusedWriteCarriedByTheJournalIsInMemoryAndComesBack) {
  Keychain::shared().set("UserName", "alice");
  refusedName = "Preferences.json";
  {
    StoreWriteBatch batch;
    UserDefaults::standard().set("view.type", "zone");
    Keychain::shared().set("UserName", "bob");
  }
  refusedName = "keychain.json";
  EXPECT_TRUE(Keychain::shared().set("UserName", "carol"));
  EXPECT_EQ(Keychain::shared().string("UserName"), "carol");
  platform::Singletons::resetAll();
  EXPECT_EQ(Keychain::shared().string("UserName"), "carol");
  refusedName.clear();
  platform::Singletons::resetAll();
  EXPECT_EQ(Keychain::shared().string("UserName"), "carol");
  EXPECT_EQ(UserDefaults::standard().string("view.type"), "zone");
}

TEST_F(StoreWriteBatchTest, AValueSetAgainAsItIsWritesNothing) {
  UserDefaults::standard().set("ViewType", "homeName");
  Keychain::shared().set("PlaceUID", "p-1");
  Keychain::shared().setData("key", platform::Bytes{1});
  UserDefaults::standard().set("ViewType", "homeName");
  UserDefaults::standard().apply({{"ViewType", platform::Value("homeName")}});
  EXPECT_TRUE(Keychain::shared().set("PlaceUID", "p-1"));
  EXPECT_TRUE(Keychain::shared().setData("key", platform::Bytes{1}));
  EXPECT_EQ(writes, (std::map<std::string, int>{{"Preferences.json", 1}, {"keychain.json", 2}}));
  // A text and bytes of the same letters are different items.
  EXPECT_TRUE(Keychain::shared().setData("PlaceUID", platform::bytesOf("p-1")));
  EXPECT_EQ(writes["keychain.json"], 3);
  EXPECT_EQ(Keychain().data("PlaceUID"), platform::bytesOf("p-1"));
}

}  // namespace
