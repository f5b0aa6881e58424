// Devices changed on the phone: listing a place's unsynced switch boards
// with their gateways and Wi-Fi fans, and marking each by its own row.
#include "cache/CacheFixture.hpp"

namespace {

using namespace cache_test;

// Each test opens the cache first; rows are inserted by the tests themselves.
class DeviceSyncTest : public CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    openCache();
  }
  // Builds a board in room r-1 with mesh id 32769, the given place and sync mark, and a hardware
  // uid of "HW-" followed by its uid; passing std::nullopt leaves the mark absent.
  std::shared_ptr<SmartDevice> stored(const std::string& uid, std::optional<int64_t> synced,
                                      const std::string& place = "place-1") {
    auto b = board(uid, "r-1", 32769);
    b->placeUid = place;
    b->isSynced = synced;
    b->hardwareUid = "HW-" + uid;
    return b;
  }
  // A device without a uid shows as "-".
  std::vector<std::string> uids(const NWCacheStore::List<SmartDevice>& devices) {
    std::vector<std::string> out;
    for (const auto& d : devices) out.push_back(d->uid.value_or("-"));
    return out;
  }
};

TEST_F(DeviceSyncTest, OnlyTheUnsyncedRowsOfThePlaceAreListedWithTheirChildren) {
  // b-shared and b-other-row share one hardware uid but differ in uid and place, which is how the
  // test tells whether marking goes by uid.
  auto shared = stored("b-shared", 0);
  shared->hardwareUid = "HW-same";
  auto inactive = stored("b-other-row", 0, "place-2");
  inactive->hardwareUid = "HW-same";
  ASSERT_TRUE(NWCacheStore::insertSwitchboards(db(),
                                               {stored("b-0", 0), stored("b-1", 1), stored("b-null", std::nullopt),
                                                stored("b-away", 0, "place-2"), shared, inactive},
                                               crypto()));
  auto here = gateway("b-0", 32769);
  here->placeUid = "place-1";
  auto away = gateway("b-shared", 32770);  // its board, but another place
  away->placeUid = "place-2";
  away->macAddress = "AA:BB:CC:DD:EE:02";
  ASSERT_TRUE(NWCacheStore::insertGateways(db(), {here, away}, crypto()));
  auto fan = wifiFan("b-0", "AA:00:00:00:00:01");
  fan->placeUid = "place-2";  // fans are matched on the board alone
  ASSERT_TRUE(NWCacheStore::insertWifiFans(db(), {fan}, crypto()));

  // Only place-1 rows whose mark is 0 are listed: b-1 (marked 1) and b-null (mark absent) are not.
  auto devices = NWCacheStore::fetchUnsyncedDevices(db(), "place-1", crypto());
  EXPECT_EQ(uids(devices), (std::vector<std::string>{"b-0", "b-shared"}));
  // Gateways are matched on both board and place, so b-shared's gateway, which is in place-2, is
  // not attached to it.
  ASSERT_EQ(devices[0]->smartGateways.size(), 1u);
  EXPECT_EQ(devices[0]->smartGateways[0]->placeUid, "place-1");
  EXPECT_EQ(devices[0]->wifiFans.size(), 1u);
  EXPECT_TRUE(devices[1]->smartGateways.empty());

  // Marking goes by the row's own uid: the other row with the same
  // hardware uid keeps its mark.
  ASSERT_TRUE(NWCacheStore::markDeviceSynced(db(), *devices[1], crypto()));
  // Marking b-shared removes it from place-1's list.
  EXPECT_EQ(uids(NWCacheStore::fetchUnsyncedDevices(db(), "place-1", crypto())), (std::vector<std::string>{"b-0"}));
  // The place-2 row that shares b-shared's hardware uid is still unsynced.
  EXPECT_EQ(uids(NWCacheStore::fetchUnsyncedDevices(db(), "place-2", crypto())),
            (std::vector<std::string>{"b-away", "b-other-row"}));
  ASSERT_TRUE(NWCacheStore::markDeviceSynced(db(), *devices[1], crypto()));  // twice: still "1"
  EXPECT_TRUE(NWCacheStore::fetchUnsyncedDevices(db(), "nowhere", crypto()).empty());
}

TEST_F(DeviceSyncTest, ADeviceWithoutUidMarksNothing) {
  // uid, hardware uid and mesh device id are all made absent.
  auto keyless = stored("b-keyless", 0);
  keyless->uid.reset();
  keyless->hardwareUid.reset();
  keyless->deviceId.reset();
  ASSERT_TRUE(NWCacheStore::insertSwitchboards(db(), {keyless, stored("b-0", 0)}, crypto()));
  // Listed, but no child rows are looked up for it.
  auto devices = NWCacheStore::fetchUnsyncedDevices(db(), "place-1", crypto());
  // Both rows are listed even though one has no uid.
  ASSERT_EQ(devices.size(), 2u);

  SmartDevice empty;
  empty.uid = "";
  // An empty uid and an absent one are both refused, and no row changes.
  EXPECT_FALSE(NWCacheStore::markDeviceSynced(db(), empty, crypto()));
  EXPECT_FALSE(NWCacheStore::markDeviceSynced(db(), SmartDevice(), crypto()));
  EXPECT_EQ(NWCacheStore::fetchUnsyncedDevices(db(), "place-1", crypto()).size(), 2u);
  // An empty place gives an empty list.
  EXPECT_TRUE(NWCacheStore::fetchUnsyncedDevices(db(), "", crypto()).empty());
}

TEST_F(DeviceSyncTest, AFailedChildQueryEndsTheListWithTheDeviceInProgress) {
  ASSERT_TRUE(NWCacheStore::insertSwitchboards(db(), {stored("b-0", 0), stored("b-2", 0)}, crypto()));
  // Every statement that reads WifiFan fails, so the first board's fan query fails.
  db().failStatementsForTesting([](std::string_view sql) { return sql.find("FROM \"WifiFan\"") != sql.npos; });
  // Once the child query fails the list ends: b-0, whose query failed, is kept and b-2 is never
  // reached.
  auto devices = NWCacheStore::fetchUnsyncedDevices(db(), "place-1", crypto());
  // The hook is removed before the checks, so later statements run normally.
  db().failStatementsForTesting(nullptr);
  EXPECT_EQ(uids(devices), (std::vector<std::string>{"b-0"}));
  EXPECT_EQ(logLines().back().rfind("NWCache - Update error Place ", 0), 0u);
}

TEST_F(DeviceSyncTest, TheManagerSaysWhetherEveryDeviceWasMarked) {
  ASSERT_TRUE(NWCacheStore::insertSwitchboards(db(), {stored("b-0", 0), stored("b-2", 0)}, crypto()));
  std::optional<bool> outcome;
  int calls = 0;
  // Counts the callbacks and keeps the last outcome, so the test can tell a missing call from a
  // false result.
  auto record = [&](bool ok) {
    outcome = ok;
    ++calls;
  };
  // The fetch's callback queues the marking; waitIdle() returns only after both have run, since a
  // single call is seen.
  cache().fetchUnsyncedDevices("place-1",
                               [&](CacheManager::SmartDevices devices) { cache().markDevicesSynced(devices, record); });
  cache().cacheDispatchQueue().waitIdle();
  EXPECT_EQ(calls, 1);
  // true means every listed device was marked; the list for place-1 is then empty.
  EXPECT_EQ(outcome, true);
  EXPECT_TRUE(NWCacheStore::fetchUnsyncedDevices(db(), "place-1", crypto()).empty());

  // A device without a uid cannot be marked, so the outcome is false.
  cache().markDevicesSynced({std::make_shared<SmartDevice>()}, record);
  cache().cacheDispatchQueue().waitIdle();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(outcome, false);
  // An empty list still calls back, and reports true.
  cache().markDevicesSynced({}, record);
  cache().cacheDispatchQueue().waitIdle();
  EXPECT_EQ(outcome, true);
}

}  // namespace
