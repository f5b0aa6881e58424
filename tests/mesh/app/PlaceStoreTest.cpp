// The place store on a temporary home: saving and reopening, fetches with
// bound predicates, relationships seen from both sides, object ids across a
// restart, a save killed before its commit, and secrets sealed on disk.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "mesh/app/DIZAppStateManager.hpp"
#include "mesh/app/DIZDatabaseManager.hpp"
#include "mesh/app/DIZPersistentStoreCoordinator.hpp"
#include "mesh/app/DIZUtilities.hpp"
#include "platform/FileManager.hpp"
#include "platform/Crypto.hpp"
#include "platform/Keychain.hpp"
#include "platform/SecureClear.hpp"
#include "platform/Singletons.hpp"
#include "support/AppTest.hpp"
#include "support/ProcessMemory.hpp"

using platform::Bytes;
using platform::Value;

namespace {

class PlaceStoreTest : public razad_test::AppTest {
 protected:
  DIZDatabaseManager& store() { return DIZDatabaseManager::sharedInstance(); }
  DIZManagedObjectContext& context() { return store().managedObjectContext(); }
  // The store file that the tests open directly with sqlite and stat.
  std::string storePath() { return DIZUtilities::documentsDirectoryPathURL() + "/ZUZozev.sqlite"; }
  // A process restart as far as the store is concerned: every singleton goes,
  // the home folder stays.
  void restart() { platform::Singletons::resetAll(); }

  // Inserts a place with the given name, not yet saved.
  DIZManagedObject::Ptr makePlace(const std::string& name) {
    auto place = context().insertNewObject("DIZPlaceEntity");
    place->setValue("name", name);
    return place;
  }
  // Inserts a device with the id and links it into the place's devices.
  DIZManagedObject::Ptr makeDevice(const DIZManagedObject::Ptr& place, int64_t id) {
    auto device = context().insertNewObject("DIZDeviceEntity");
    device->setValue("deviceId", id);
    place->addObject("devices", device);
    return device;
  }
  // Reads the key from each object as text, "?" when it is not a string, and sorts the result, so
  // comparisons do not depend on fetch order.
  std::vector<std::string> names(const std::vector<DIZManagedObject::Ptr>& objects, const char* key = "name") {
    std::vector<std::string> out;
    for (const auto& o : objects) out.push_back(o->valueForKey(key).stringOr("?"));
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(PlaceStoreTest, SavedObjectsAndRelationshipsComeBackAfterARestart) {
  auto place = makePlace("Home");
  auto lamp = makeDevice(place, 32769);
  lamp->setValue("name", "Lamp");
  lamp->setValue("deviceHash", Bytes{1, 2, 3});
  auto area = context().insertNewObject("DIZAreaEntity");
  area->setValue("areaID", 3);
  area->setValue("areaName", "Kitchen");
  place->addObject("areas", area);
  // Linking the lamp into the place also sets the lamp's place, and adding the area to the lamp
  // shows up in the area's devices.
  lamp->addObject("areas", area);  // one side written, both seen
  EXPECT_EQ(area->toMany("devices"), std::vector<DIZManagedObject::Ptr>{lamp});
  EXPECT_EQ(lamp->toOne("place"), place);
  // The save clears the pending changes and creates the store file.
  ASSERT_TRUE(store().saveContext());
  EXPECT_FALSE(context().hasChanges());
  EXPECT_TRUE(platform::FileManager::exists(storePath()));

  // After the restart every object is read from the file: ids, bytes and both sides of each
  // relationship.
  restart();
  auto places = *store().fetchObjectsWithEntityName("DIZPlaceEntity");
  ASSERT_EQ(places.size(), 1u);
  auto devices = places[0]->toMany("devices");
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0]->valueForKey("deviceHash"), Value(Bytes{1, 2, 3}));
  EXPECT_EQ(devices[0]->valueForKey("deviceId"), Value(32769));
  ASSERT_EQ(devices[0]->toMany("areas").size(), 1u);
  auto reread = devices[0]->toMany("areas")[0];
  EXPECT_EQ(reread->valueForKey("areaName"), Value("Kitchen"));
  // The inverse sides read after the restart match the forward ones.
  EXPECT_EQ(reread->toMany("devices"), devices);
  EXPECT_EQ(reread->toOne("place"), places[0]);
}

TEST_F(PlaceStoreTest, MovingAndDeletingKeepsBothSidesInStep) {
  auto first = makePlace("First");
  auto second = makePlace("Second");
  auto device = makeDevice(first, 32770);
  second->addObject("devices", device);  // a device belongs to one place at most
  EXPECT_TRUE(first->toMany("devices").empty());
  EXPECT_EQ(device->toOne("place"), second);

  auto area = context().insertNewObject("DIZAreaEntity");
  // Deleting the device drops it from the area and from its place before any save.
  area->addObject("devices", device);
  context().deleteObject(device);
  EXPECT_TRUE(area->toMany("devices").empty());
  EXPECT_TRUE(second->toMany("devices").empty());

  // Deleting a place takes its devices, areas and settings with it.
  auto settings = context().insertNewObject("DIZSettingsEntity");
  second->setToOne("settings", settings);
  second->addObject("areas", area);
  makeDevice(second, 32771);
  // Saved first, so the delete below has stored rows to remove.
  ASSERT_TRUE(store().saveContext());
  context().deleteObject(second);
  ASSERT_TRUE(store().saveContext());
  restart();
  // Only the first place is left; the device deleted earlier and the one made under the second
  // place are gone, as are its area and settings.
  EXPECT_EQ(store().fetchObjectsWithEntityName("DIZPlaceEntity")->size(), 1u);
  EXPECT_TRUE(store().fetchObjectsWithEntityName("DIZDeviceEntity")->empty());
  EXPECT_TRUE(store().fetchObjectsWithEntityName("DIZAreaEntity")->empty());
  EXPECT_TRUE(store().fetchObjectsWithEntityName("DIZSettingsEntity")->empty());
}

TEST_F(PlaceStoreTest, FetchesBindTheirArgumentsAndReportFailures) {
  // A uuid shaped like an SQL condition: spliced into the query text, it would match every row.
  const std::string hostile = "gw-1' OR '1'='1";
  for (const std::string& uuid : {std::string("gw-1"), std::string("gw-2"), hostile}) {
    auto gateway = context().insertNewObject("DIZGatewayEntity");
    gateway->setValue("uuid", uuid);
    // gw-1 gets an integer port, the other two a double of the same value.
    gateway->setValue("port", uuid == "gw-1" ? Value(8080) : Value(8080.0));
  }
  ASSERT_TRUE(store().saveContext());
  EXPECT_EQ(names(*store().fetchObjectsWithEntityName("DIZGatewayEntity", "uuid == %@", {"gw-1"}), "uuid"),
            std::vector<std::string>{"gw-1"});
  // The hostile text finds only its own gateway, so the argument is bound as a value.
  EXPECT_EQ(names(*store().fetchObjectsWithEntityName("DIZGatewayEntity", "uuid == %@", {hostile}), "uuid"),
            std::vector<std::string>{hostile});
  // Numbers compare by value whatever their type.
  EXPECT_EQ(store().fetchObjectsWithEntityName("DIZGatewayEntity", "port == %@ AND uuid != %@", {8080, "gw-2"})->size(),
            2u);
  // A null argument on an entity with no saved rows gives an empty list, not a failure.
  EXPECT_EQ(store().fetchObjectsWithEntityName("DIZUserEntity", "userId == %@", {nullptr})->size(), 0u);

  platform::Error error;
  // A predicate with trailing text is refused, and the error gets a domain.
  EXPECT_FALSE(store().fetchObjectsWithEntityName("DIZGatewayEntity", "uuid == %@; DROP", {"x"}, &error));
  EXPECT_FALSE(error.domain.empty());
  EXPECT_FALSE(store().fetchObjectsWithEntityName("NoSuchEntity", &error));
  // Forces the next fetch to fail; the error then carries the code 134060.
  context().failNextFetchForTesting();
  EXPECT_FALSE(store().fetchObjectsWithEntityName("DIZGatewayEntity", &error));
  EXPECT_EQ(error.code, 134060);
}

TEST_F(PlaceStoreTest, TheSelectedPlaceIsRestoredByItsObjectIdAfterARestart) {
  makePlace("Other");
  auto home = makePlace("Home");
  ASSERT_TRUE(store().saveContext());
  // Stores the URI of Home's object id under the last-selected key, as the app keeps it between
  // runs.
  DIZUtilities::saveObject(home->objectID().URIRepresentation(), DIZAppStateManager::kLastSelectedPlaceKey);

  restart();
  // After the restart setupPlace resolves the stored URI back to Home, not to the other place.
  DIZAppStateManager::sharedInstance().setupPlace();
  ASSERT_TRUE(DIZAppStateManager::sharedInstance().selectedPlace());
  EXPECT_EQ(DIZAppStateManager::sharedInstance().selectedPlace()->valueForKey("name"), Value("Home"));

  // A URI naming a deleted place, or another store, selects nothing.
  context().deleteObject(DIZAppStateManager::sharedInstance().selectedPlace());
  ASSERT_TRUE(store().saveContext());
  // Each URI is stored after a fresh restart, so no selection carries over: the deleted Home's,
  // one naming another store, and text that is no URI.
  for (const std::string& uri : {home->objectID().URIRepresentation(),
                                std::string("x-coredata://OTHER/DIZPlaceEntity/p1"), std::string("not a uri")}) {
    restart();
    DIZUtilities::saveObject(uri, DIZAppStateManager::kLastSelectedPlaceKey);
    DIZAppStateManager::sharedInstance().setupPlace();
    EXPECT_FALSE(DIZAppStateManager::sharedInstance().selectedPlace()) << uri;
  }
}

TEST_F(PlaceStoreTest, ASaveKilledBeforeItsCommitLeavesTheLastStateWhole) {
  auto place = makePlace("Saved");
  makeDevice(place, 32769);
  ASSERT_TRUE(store().saveContext());
  // EXPECT_EXIT runs the block in a child process; the hook ends it with code 7 just before the
  // commit, and the _exit(0) after the save runs only if the hook never fired, which fails the
  // expectation.
  EXPECT_EXIT(
      {
        place->setValue("name", "Half written");
        makeDevice(place, 32770);
        store().persistentStoreCoordinator()->setBeforeCommitHookForTesting([] { _exit(7); });
        store().saveContext();
        _exit(0);
      },
      ::testing::ExitedWithCode(7), "");
  // The parent never held the child's edits, so the reopened file shows what the killed save left:
  // one place, still named Saved, with one device.
  restart();
  auto places = *store().fetchObjectsWithEntityName("DIZPlaceEntity");
  ASSERT_EQ(places.size(), 1u);
  EXPECT_EQ(places[0]->valueForKey("name"), Value("Saved"));
  EXPECT_EQ(places[0]->toMany("devices").size(), 1u);
}

TEST_F(PlaceStoreTest, SecretsAreSealedOnDiskAndTheFileIsPrivate) {
  const Bytes networkKey{0xC0, 0xFF, 0xEE, 0x11, 0x22, 0x33, 0x44, 0x55};
  const Bytes dhmKey(24, 0xA7);
  auto place = makePlace("Home");
  place->setValue("networkKey", networkKey);
  place->setValue("passPhrase", "correct horse battery");
  makeDevice(place, 32769)->setValue("dhmKey", dhmKey);
  ASSERT_TRUE(store().saveContext());

  // The raw columns hold no clear key bytes.
  sqlite3* db = nullptr;
  // Opens the file read-only, outside the store, to see the bytes as stored.
  ASSERT_EQ(sqlite3_open_v2(storePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  for (const char* sql : {"SELECT networkKey FROM DIZPlaceEntity", "SELECT passPhrase FROM DIZPlaceEntity",
                          "SELECT dhmKey FROM DIZDeviceEntity"}) {
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    // Each column is read as a blob of its stored length, so zero bytes inside it do not cut the
    // search short.
    const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(s, 0));
    std::string column(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    // Searches for the whole network key, the whole device key and the first words of the pass
    // phrase, so a partial clear copy also fails.
    for (const Bytes& secret : {networkKey, dhmKey, platform::bytesOf("correct horse")})
      EXPECT_EQ(column.find(platform::stringOf(secret)), std::string::npos) << sql;
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  struct stat info {};
  ASSERT_EQ(stat(storePath().c_str(), &info), 0);
  // Only the owner may read and write the file.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  restart();  // the same accessors give the clear values back
  auto reread = (*store().fetchObjectsWithEntityName("DIZPlaceEntity"))[0];
  EXPECT_EQ(reread->valueForKey("networkKey"), Value(networkKey));
  EXPECT_EQ(reread->valueForKey("passPhrase"), Value("correct horse battery"));
  EXPECT_EQ(reread->toMany("devices")[0]->valueForKey("dhmKey"), Value(dhmKey));

  // Without the keychain's key the secrets cannot be read back, and are not invented.
  restart();
  // The key is removed and a different 32-byte key put in its place, so the sealed values no
  // longer open.
  platform::Keychain::shared().remove("DIZPlaceStoreKey");
  restart();
  platform::Keychain::shared().setData("DIZPlaceStoreKey", Bytes(32, 1));
  auto blind = (*store().fetchObjectsWithEntityName("DIZPlaceEntity"))[0];
  // The secret reads as null, not as bytes opened under the wrong key, while plain fields still
  // read.
  EXPECT_TRUE(blind->valueForKey("networkKey").isNull());
  EXPECT_EQ(blind->valueForKey("name"), Value("Home"));
}

// A save under a new key (the sign-out's) stores the key first and seals
// the secrets of every object that stays anew under it, in the save's
// transaction: the next start reads them with the key the keychain keeps.
// A transaction that fails puts the old key back, every object unchanged.
TEST_F(PlaceStoreTest, ASaveUnderANewKeySealsWhatStaysAndATransactionThatFailsKeepsTheOldKey) {
  auto kept = makePlace("Kept");
  kept->setValue("passPhrase", "kept phrase");
  auto gone = makePlace("Gone");
  gone->setValue("passPhrase", "gone phrase");
  ASSERT_TRUE(store().saveContext());
  // The key that the first save left in the keychain.
  const Bytes oldKey = *platform::Keychain::shared().data("DIZPlaceStoreKey");

  context().deleteObject(gone);
  // The hook throws just before the commit, so the transaction fails.
  store().persistentStoreCoordinator()->setBeforeCommitHookForTesting([] { throw std::runtime_error("refused"); });
  // The failed save returns false, and the keychain holds the old key again.
  EXPECT_FALSE(context().saveUnderNewKey());
  EXPECT_EQ(*platform::Keychain::shared().data("DIZPlaceStoreKey"), oldKey);
  store().persistentStoreCoordinator()->setBeforeCommitHookForTesting(nullptr);
  // After a restart both places still read their phrases under the old key, so the deletion was
  // not committed either.
  restart();
  EXPECT_EQ(names(*store().fetchObjectsWithEntityName("DIZPlaceEntity"), "passPhrase"),
            (std::vector<std::string>{"gone phrase", "kept phrase"}));

  // The restart dropped the earlier objects, so Gone is found again by name and deleted.
  auto places = *store().fetchObjectsWithEntityName("DIZPlaceEntity");
  for (const auto& place : places)
    if (place->valueForKey("name") == Value("Gone")) context().deleteObject(place);
  // This time the save commits: the keychain key changes, and only Kept remains, still readable
  // under the new key after a restart.
  ASSERT_TRUE(context().saveUnderNewKey());
  EXPECT_NE(*platform::Keychain::shared().data("DIZPlaceStoreKey"), oldKey);
  restart();
  EXPECT_EQ(names(*store().fetchObjectsWithEntityName("DIZPlaceEntity"), "passPhrase"),
            std::vector<std::string>{"kept phrase"});
}

// The secrets a save under a new key seals anew stand only where their
// objects hold them: what it opened to seal them again is cleared.
TEST_F(PlaceStoreTest, ASaveUnderANewKeyLeavesWhatItSealsAnewOnlyInItsObjects) {
  // 20 random bytes become 40 hex characters, and the raw bytes are cleared so the text is the
  // only form left.
  auto raw = platform::crypto::randomBytes(20);
  std::string phrase = platform::toHex(raw);  // 40 characters: no earlier test held them
  platform::clearBytes(raw);
  makePlace("Kept")->setValue("passPhrase", phrase);
  const razad_test::MaskedSecret secret = razad_test::MaskedSecret::take(phrase);
  ASSERT_TRUE(store().saveContext());
  ASSERT_TRUE(context().saveUnderNewKey());
  // Exactly one occurrence is expected in process memory after the save and the resealing.
  EXPECT_EQ(razad_test::countInProcessMemory(secret), 1u) << "the place's own";
}

// A secret handed to an object that does not keep it (the value it already
// holds) leaves no copy of its own: only the object's stands.
TEST_F(PlaceStoreTest, ASecretSetToTheValueItHoldsLeavesOnlyTheObjectsCopy) {
  auto raw = platform::crypto::randomBytes(20);
  std::string phrase = platform::toHex(raw);  // 40 characters: no earlier test held them
  platform::clearBytes(raw);
  auto place = makePlace("Home");
  // Both calls report success; the second hands the place the value it already holds.
  ASSERT_TRUE(place->setValue("passPhrase", phrase));
  ASSERT_TRUE(place->setValue("passPhrase", phrase));
  const razad_test::MaskedSecret secret = razad_test::MaskedSecret::take(phrase);
  EXPECT_EQ(razad_test::countInProcessMemory(secret), 1u) << "the place's own";
}

// A save under a new key killed before its transaction commits leaves the
// objects as they were, their secrets under the old key, which is gone: they
// are read without them, and nothing stored opens with the key kept.
TEST_F(PlaceStoreTest, ASaveUnderANewKeyKilledBeforeItsCommitLeavesNoSecretThatOpens) {
  auto place = makePlace("Home");
  place->setValue("passPhrase", "home phrase");
  ASSERT_TRUE(store().saveContext());
  // The child deletes the place and starts a save under a new key; the hook kills it before the
  // commit.
  EXPECT_EXIT(
      {
        context().deleteObject(place);
        store().persistentStoreCoordinator()->setBeforeCommitHookForTesting([] { _exit(7); });
        context().saveUnderNewKey();
        _exit(0);
      },
      ::testing::ExitedWithCode(7), "");
  // The delete was never committed, so Home comes back, but its phrase reads as null.
  restart();
  auto places = *store().fetchObjectsWithEntityName("DIZPlaceEntity");
  ASSERT_EQ(places.size(), 1u);
  EXPECT_EQ(places[0]->valueForKey("name"), Value("Home"));
  EXPECT_TRUE(places[0]->valueForKey("passPhrase").isNull());
}

TEST_F(PlaceStoreTest, SavingWithoutChangesWritesNothingAndAFailedSaveKeepsTheChanges) {
  int notifications = 0;
  // Counts the did-save notifications posted to the default center.
  platform::NotificationCenter::defaultCenter().addObserver(DIZManagedObjectContext::kDidSaveNotification,
                                                            [&](const platform::Notification&) { ++notifications; });
  // A save with nothing pending succeeds and posts nothing.
  EXPECT_TRUE(store().saveContext());
  EXPECT_EQ(notifications, 0);
  makePlace("Home");
  // Forces the next save to fail; the new place stays pending, so a plain retry saves it and posts
  // one notification.
  context().failNextSaveForTesting();
  platform::Error error;
  EXPECT_FALSE(store().saveContext(&error));
  EXPECT_TRUE(context().hasChanges());
  EXPECT_TRUE(store().saveContext());
  EXPECT_EQ(notifications, 1);
}

TEST_F(PlaceStoreTest, AStoreWrittenByAnotherModelIsNotUsedAsThoughItWere) {
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().c_str(), &db), SQLITE_OK);
    // Writes a metadata table naming another model into the path before the store first opens it.
    sqlite3_exec(db, "CREATE TABLE Z_METADATA (Z_KEY TEXT PRIMARY KEY, Z_VALUE TEXT); "
                     "INSERT INTO Z_METADATA VALUES ('model', 'ZUZozev-0')", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  // No coordinator is made, the open error carries code 9999 and its message, and later saves
  // fail.
  EXPECT_FALSE(store().persistentStoreCoordinator());
  ASSERT_TRUE(store().openError());
  EXPECT_EQ(store().openError()->code, 9999);
  EXPECT_EQ(store().openError()->localizedDescription(), "Failed to initialize the application's saved data");
  makePlace("Home");
  EXPECT_FALSE(store().saveContext());
}

TEST_F(PlaceStoreTest, AnotherContextsSaveReachesTheMainContextOnTheNextTurn) {
  auto place = makePlace("Home");
  ASSERT_TRUE(store().saveContext());
  // A second context on the same coordinator finds the saved place by its object id.
  DIZManagedObjectContext other(store().persistentStoreCoordinator());
  auto mirrored = other.existingObjectWithID(place->objectID());
  ASSERT_TRUE(mirrored);
  mirrored->setValue("name", "Renamed");
  auto device = other.insertNewObject("DIZDeviceEntity");
  mirrored->addObject("devices", device);
  // Its save does not change the main context at once; the new name and device appear only after
  // drain().
  ASSERT_TRUE(other.save());
  EXPECT_EQ(place->valueForKey("name"), Value("Home"));
  drain();
  EXPECT_EQ(place->valueForKey("name"), Value("Renamed"));
  EXPECT_EQ(place->toMany("devices").size(), 1u);
  // Merged changes are not counted as pending edits of the main context.
  EXPECT_FALSE(context().hasChanges());
}

}  // namespace
