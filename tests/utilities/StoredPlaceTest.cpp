// The stored-place helpers: wiping the mesh store's places and the current
// place's gateway flag in the local cache.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "cache/CacheManager.hpp"
#include "app/model/StoredKeys.hpp"
#include "cache/CacheSeams.hpp"
#include "cache/NWCacheStore.hpp"
#include "mesh/app/DIZDatabaseManager.hpp"
#include "mesh/app/MeshStoreSeams.hpp"
#include "platform/Keychain.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/Console.hpp"
#include "support/AppTest.hpp"
#include "support/ScopedSeam.hpp"
#include "utilities/StoredPlace.hpp"
#include "utilities/StoredPlaceSeams.hpp"

namespace {

const std::string kUser = "5b2f3c1e-7d4a-4e2b-9c3d-0123456789ab";
// The place id is kept in the keychain as PlaceUID and stored encrypted in the cache.
const std::string kPlace = "9f1c2d3e-4b5a-4c6d-8e7f-a1b2c3d4e5f6";

class StoredPlaceTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Registering both seams links the utilities to the mesh store and the cache; the last test
    // shows what the helpers do without them.
    registerMeshStoreSeams();
    registerCacheSeams();
  }
  // A signed-in user whose current place is cached.
  void cachePlace() {
    // A userUid in the defaults is what lets the cache open; WithoutASignedInUserTheCacheIsNotOpen
    // shows the cache staying closed without it.
    platform::UserDefaults::standard().set("userUid", kUser);
    platform::Keychain::shared().set("PlaceUID", kPlace);
    auto& cache = CacheManager::shared();
    ASSERT_TRUE(cache.connection());
    auto crypto = cache.getCrypto();
    ASSERT_TRUE(crypto);
    ASSERT_TRUE(NWCacheStore::createPlaceTable(*cache.connection()));
    // The uuid is stored encrypted with the cache's own crypto, so lookups by kPlace have to
    // encrypt it the same way to find the row.
    ASSERT_TRUE(cache.connection()->run("INSERT INTO place (uuid) VALUES (?1)", {crypto->encrypt(kPlace)}));
  }
  std::optional<int64_t> storedFlag() {
    auto& cache = CacheManager::shared();
    // Reads the flag straight from the table without the seams; nullopt means no flag has been
    // stored.
    return NWCacheStore::fetchGatewayEnabled(*cache.connection(), kPlace, *cache.getCrypto());
  }
  std::vector<std::string> consoleLines() { return platform::ui::Console::shared().lines(); }
};

TEST_F(StoredPlaceTest, TheFlagIsWrittenOnTheCacheQueueAndReadBack) {
  cachePlace();
  EXPECT_EQ(fetchCurrentPlaceDevices(), AppModeEnum::bluetoothOnly);  // no flag yet

  updateCurrentPlaceFlag(true);
  drain();
  // true is stored as 1, and the place then reports Bluetooth and gateway.
  EXPECT_EQ(storedFlag(), 1);
  EXPECT_EQ(fetchCurrentPlaceDevices(), AppModeEnum::bluetoothAndGateway);

  updateCurrentPlaceFlag(false);
  drain();
  // false is stored as 0, which reads back as Bluetooth only.
  EXPECT_EQ(storedFlag(), 0);
  EXPECT_EQ(fetchCurrentPlaceDevices(), AppModeEnum::bluetoothOnly);

  updateCurrentPlaceFlag(std::nullopt);  // absent counts as true
  drain();
  EXPECT_EQ(storedFlag(), 1);
}

TEST_F(StoredPlaceTest, TheWriteQueuesBehindEarlierCacheWork) {
  cachePlace();
  std::mutex mutex;
  std::condition_variable cv;
  bool open = false;
  // A job that blocks for up to 5 s, or until it is opened, is queued first on the cache queue.
  CacheManager::shared().cacheDispatchQueue().async([&] {
    std::unique_lock lock(mutex);
    cv.wait_for(lock, std::chrono::seconds(5), [&] { return open; });
  });
  updateCurrentPlaceFlag(true);
  EXPECT_EQ(storedFlag(), std::nullopt);  // returned before the cache was written
  {
    std::lock_guard lock(mutex);
    open = true;
  }
  // The flag write was queued behind the blocking job, so it runs only after that job returns and
  // the queue is drained.
  cv.notify_all();
  drain();
  EXPECT_EQ(storedFlag(), 1);
}

TEST_F(StoredPlaceTest, WithoutASignedInUserTheCacheIsNotOpen) {
  platform::Keychain::shared().set("PlaceUID", kPlace);
  // With no userUid the cache never opens, so the write goes nowhere and the read falls back to
  // Bluetooth only.
  updateCurrentPlaceFlag(true);
  drain();
  EXPECT_EQ(fetchCurrentPlaceDevices(), AppModeEnum::bluetoothOnly);
  EXPECT_FALSE(platform::Keychain::shared().contains(keychain_item::kCacheIv));  // the cipher was never built
}

TEST_F(StoredPlaceTest, DeleteAllMeshPlacesLeavesOtherEntities) {
  auto& context = DIZDatabaseManager::sharedInstance().managedObjectContext();
  context.insertNewObject("DIZPlaceEntity");
  context.insertNewObject("DIZPlaceEntity");
  auto device = context.insertNewObject("DIZDeviceEntity");
  // Every place entity is deleted, other entities stay, and the context is saved once with no
  // console output.
  deleteAllMeshPlaces();
  EXPECT_TRUE(context.fetch("DIZPlaceEntity")->empty());
  EXPECT_EQ(*context.fetch("DIZDeviceEntity"), std::vector<DIZManagedObjectContext::ObjectPtr>{device});
  EXPECT_FALSE(context.hasChanges());
  EXPECT_EQ(context.saveCount(), 1u);
  EXPECT_TRUE(consoleLines().empty());
}

TEST_F(StoredPlaceTest, AFailedFetchDeletesNothingButStillSaves) {
  auto& context = DIZDatabaseManager::sharedInstance().managedObjectContext();
  context.insertNewObject("DIZPlaceEntity");
  // When the fetch fails nothing is deleted, but the context is still saved once and "Failed" is
  // printed.
  context.failNextFetchForTesting();
  deleteAllMeshPlaces();
  EXPECT_EQ(context.fetch("DIZPlaceEntity")->size(), 1u);
  EXPECT_EQ(context.saveCount(), 1u);
  EXPECT_EQ(consoleLines(), std::vector<std::string>{"Failed"});
}

TEST_F(StoredPlaceTest, AFailedSaveIsReported) {
  auto& context = DIZDatabaseManager::sharedInstance().managedObjectContext();
  context.insertNewObject("DIZPlaceEntity");
  // When the save fails the deletion is already made in the context but left unsaved, and "Failed
  // saving" is printed.
  context.failNextSaveForTesting();
  deleteAllMeshPlaces();
  EXPECT_TRUE(context.fetch("DIZPlaceEntity")->empty());
  EXPECT_TRUE(context.hasChanges());  // the deletion is still unsaved
  EXPECT_EQ(consoleLines(), std::vector<std::string>{"Failed saving"});
}

// Utilities sit below the mesh store and the cache: with nothing registered
// the helpers see an empty store and a closed cache.
TEST_F(StoredPlaceTest, WithoutTheHigherLayersRegisteredNothingIsTouched) {
  // The flag is stored as 1 while the seams are still registered.
  cachePlace();
  updateCurrentPlaceFlag(true);
  drain();
  auto& context = DIZDatabaseManager::sharedInstance().managedObjectContext();
  context.insertNewObject("DIZPlaceEntity");
  // Each ScopedSeam sets its seam to nullptr until the end of the test.
  razad_test::ScopedSeam<MeshPlaceEntitiesSeam> noEntities(nullptr);
  razad_test::ScopedSeam<CachedPlaceGatewaySeam> noGateway(nullptr);
  EXPECT_EQ(fetchCurrentPlaceDevices(), AppModeEnum::bluetoothOnly);
  updateCurrentPlaceFlag(false);
  deleteAllMeshPlaces();
  drain();
  // With the seams cleared, the false write never reaches the cache, which still holds 1; the
  // place entity survives, and nothing is saved.
  EXPECT_EQ(storedFlag(), 1);
  EXPECT_EQ(context.fetch("DIZPlaceEntity")->size(), 1u);
  EXPECT_EQ(context.saveCount(), 0u);
}

}  // namespace
