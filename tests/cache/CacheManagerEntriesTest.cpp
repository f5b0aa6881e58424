// The cache manager's entries for gateways, Wi-Fi fans, smart devices, list
// writers and the history: each runs its store operation on the cache queue
// and hands the outcome to its completion, or answers at once with the empty
// result while the cache is closed.
#include "app/model/DeviceOpHistory.hpp"
#include "app/model/SmartBatten.hpp"
#include "cache/CacheFixture.hpp"

namespace {

using namespace cache_test;

// Tests the cache manager's entries for gateways, Wi-Fi fans, smart devices, list writers, history
// and work handed over by other layers. With no user signed in, each completion runs before the
// call returns, with a false or empty result. With the cache open, calls queue in order on the
// cache queue. The tests rely on that order by pushing labels into one vector and comparing the
// whole sequence after draining. Some entries are synchronous, such as fetchGatewayMac; the test
// uses it both as a check and as a point to wait for earlier queued work.
class CacheManagerEntriesTest : public CacheTest {};

TEST_F(CacheManagerEntriesTest, AClosedCacheAnswersAtOnceWithTheEmptyResult) {
  // No user signed in: no cipher, so nothing reaches the queue.
  int calls = 0;
  auto outcome = [&](bool ok) {
    ++calls;
    EXPECT_FALSE(ok);
  };
  cache().saveSwitchboards(CacheManager::SmartDevices{}, outcome);
  cache().saveWifiFans(CacheManager::WifiFans{}, outcome);
  cache().updateGatewayWifi("Home", 32768, "AA", "1", "2", outcome);
  cache().deleteWifiFan("meta", "M-1", outcome);
  cache().updateWifiFanName(wifiFan("b-1", "M-1"), outcome);
  cache().fetchGateway(32768, [&](std::shared_ptr<GatewayDevice> g) {
    ++calls;
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->deviceId);
  });
  cache().fetchWifiFanWithMac("M-1", [&](std::shared_ptr<WifiFan> f) {
    ++calls;
    EXPECT_FALSE(f);
  });
  cache().fetchSmartDevice("M-1", std::nullopt, [&](std::shared_ptr<SmartDevice> d) {
    ++calls;
    EXPECT_FALSE(d);
  });
  // The count is checked with no drain, so all eight completions ran on the calling thread before
  // their calls returned.
  EXPECT_EQ(calls, 8);
}

TEST_F(CacheManagerEntriesTest, ListWritersReportWhatTheyWrote) {
  openCache();
  struct Outcome {
    int calls = 0;
    bool ok = false;
  };
  auto into = [](Outcome& o) {
    return [&o](bool ok) {
      ++o.calls;
      o.ok = ok;
    };
  };
  Outcome absent, empty, boards, battens, fans, room;
  // The outcomes show the rules: an absent list fails, an empty list succeeds while writing
  // nothing, and a null room fails.
  cache().saveSwitchboards(std::nullopt, into(absent));
  cache().saveSwitchboards(CacheManager::SmartDevices{}, into(empty));
  cache().saveSwitchboards(CacheManager::SmartDevices{board("b-1", "r-1", 40001)}, into(boards));
  // A batten with every field unset is still written successfully.
  cache().saveBattens(std::vector<std::shared_ptr<SmartBatten>>{std::make_shared<SmartBatten>()}, into(battens));
  cache().saveWifiFans(std::nullopt, into(fans));
  cache().saveRooms(nullptr, into(room));
  drain();
  // Every completion runs exactly once, whatever the outcome.
  for (const auto* o : {&absent, &empty, &boards, &battens, &fans, &room}) EXPECT_EQ(o->calls, 1);
  EXPECT_FALSE(absent.ok);
  EXPECT_TRUE(empty.ok);
  EXPECT_TRUE(boards.ok);
  EXPECT_TRUE(battens.ok);
  EXPECT_FALSE(fans.ok);
  EXPECT_FALSE(room.ok);
  EXPECT_EQ(count("switchboards"), 1u);

  // A failing write is reported as such.
  db().failStatementsForTesting([](std::string_view sql) { return sql.find("INSERT") != std::string_view::npos; });
  Outcome failed;
  cache().saveSwitchboards(CacheManager::SmartDevices{board("b-2", "r-1", 40002)}, into(failed));
  drain();
  EXPECT_EQ(failed.calls, 1);
  EXPECT_FALSE(failed.ok);
}

TEST_F(CacheManagerEntriesTest, EntriesRunTheirStoreOperations) {
  openCache();
  auto fan = wifiFan("b-1", "M-1");
  fan->deviceMetaUid = "meta-1";
  ASSERT_TRUE(NWCacheStore::insertWifiFans(db(), {fan}, crypto()));
  ASSERT_TRUE(NWCacheStore::insertGateways(db(), {gateway("b-8", 32768)}, crypto()));

  std::vector<std::string> seen;
  // These callbacks dereference the fan with no null check, so the seeded fan with MAC M-1 and
  // meta uid meta-1 must exist.
  cache().fetchWifiFanByMacAddress("M-1", [&](auto f) { seen.push_back("mac " + f->macAddress.value_or("-")); });
  cache().fetchWifiFanByMetaUid("meta-1", [&](auto f) { seen.push_back("meta " + f->macAddress.value_or("-")); });
  cache().updateWifiFanSpeed("M-1", 100, [&](bool ok) { seen.push_back(ok ? "speed" : "speed failed"); });
  cache().fetchWifiFans([&](auto fans) { seen.push_back("fans " + std::to_string(fans.size())); });
  cache().countActiveGateways([&](int64_t n) { seen.push_back("gateways " + std::to_string(n)); });
  cache().updateGatewayActive(32768, [&](bool ok) { seen.push_back(ok ? "deactivated" : "failed"); });
  // After 32768 is deactivated, this gateway list comes back empty, while countActiveGateways had
  // still seen 1.
  cache().fetchGateways("unused", [&](auto gateways) { seen.push_back("live " + std::to_string(gateways.size())); });
  cache().deleteWifiFan("unused", "M-1", [&](bool ok) { seen.push_back(ok ? "deleted" : "failed"); });
  cache().fetchWifiFans([&](auto fans) { seen.push_back("fans " + std::to_string(fans.size())); });
  // Marking with no record fails, and the history is empty. Both results are empty or false
  // because nothing was recorded.
  cache().markHistorySynced(std::nullopt, [&](bool ok) { seen.push_back(ok ? "marked" : "not marked"); });
  cache().fetchUnsyncedHistory([&](auto records) { seen.push_back("history " + std::to_string(records.size())); });
  cache().runInCacheQueue([&] { seen.push_back("task"); });
  cache().insertHistory([&] { seen.push_back("job"); });
  drain();
  EXPECT_EQ(seen, (std::vector<std::string>{"mac M-1", "meta M-1", "speed", "fans 1", "gateways 1", "deactivated",
                                            "live 0", "deleted", "fans 0", "not marked", "history 0", "task",
                                            "job"}));
}

// The work other layers hand over: answered at once while closed, run on the
// queue in the order it was asked for while open.
TEST_F(CacheManagerEntriesTest, HandedOverWorkAnswersAtOnceWhileClosed) {
  // No openCache here, so the cache is closed. Every completion below runs before its call
  // returns.
  std::vector<std::string> seen;
  cache().storeFanState(0, "M-1", 3, 100, [&] { seen.push_back("fan"); });
  DeviceOpHistory record;
  cache().recordHistory(record, "load-1", [&](bool ok) { seen.push_back(ok ? "recorded" : "not recorded"); });
  cache().replacePlace(place({}), [&](bool ok) { seen.push_back(ok ? "replaced" : "not replaced"); });
  cache().replacePlaceCountingGateways(place({}), [&](bool saved, bool hasGateway) {
    seen.push_back(saved || hasGateway ? "saved" : "not saved");
  });
  cache().countRoomDevicesOn({"r-1"}, [&](auto counts) { seen.push_back(counts ? "counted" : "no counts"); });
  EXPECT_EQ(seen, (std::vector<std::string>{"fan", "not recorded", "not replaced", "not saved", "no counts"}));
  // The synchronous MAC lookup gives nullopt while closed.
  EXPECT_FALSE(cache().fetchGatewayMac(32768));
}

TEST_F(CacheManagerEntriesTest, HandedOverWorkRunsInOrderOnTheQueue) {
  openCache();
  ASSERT_TRUE(NWCacheStore::insertWifiFans(db(), {wifiFan("b-1", "M-1")}, crypto()));
  ASSERT_TRUE(NWCacheStore::insertGateways(db(), {gateway("b-8", 32768)}, crypto()));

  std::vector<std::string> seen;
  // With no MAC there is no fan row to address, yet the completion still runs, and in queue order.
  cache().storeFanState(0, std::nullopt, 5, 50, [&] { seen.push_back("no fan"); });  // no row to address
  cache().storeFanState(0, "M-1", 3, 100, [&] { seen.push_back("fan"); });
  cache().storeWifiFanLiveTime("M-1", 12.5);
  cache().fetchWifiFanWithMac("M-1", [&](std::shared_ptr<WifiFan> f) {
    // The third argument of storeFanState lands in userSetSpeed and the fourth in speed. The live
    // time of 12.5, stored without a completion, is already visible, so it ran before this fetch.
    seen.push_back("level " + std::to_string(f->userSetSpeed.value_or(-1)) + " power " +
                   std::to_string(f->speed.value_or(-1)) + " seen " + std::to_string(f->recentUpdatedTime.value_or(0)));
  });
  EXPECT_EQ(cache().fetchGatewayMac(32768), "AA:BB:CC:DD:EE:01");  // waits for the work above
  DeviceOpHistory record;
  // An unknown load uid is not recorded.
  cache().recordHistory(record, "no-such-load", [&](bool ok) { seen.push_back(ok ? "recorded" : "not recorded"); });
  // One floor with one room and no gateway saves successfully and reports no gateway.
  cache().replacePlaceCountingGateways(place({floor("f-1", {room("r-1", "f-1", 1, {})})}),
                                       [&](bool saved, bool hasGateway) {
                                         seen.push_back(std::string(saved ? "saved" : "not saved") +
                                                        (hasGateway ? " with gateway" : " without gateway"));
                                       });
  // r-1 has no boards, so its count of devices that are on is 0.
  cache().countRoomDevicesOn({"r-1"}, [&](auto counts) {
    seen.push_back(counts ? "r-1 on " + std::to_string(counts->at("r-1")) : "no counts");
  });
  cache().replacePlace(place({}), [&](bool ok) { seen.push_back(ok ? "replaced" : "not replaced"); });
  drain();
  EXPECT_EQ(seen, (std::vector<std::string>{"no fan", "fan", "level 3 power 100 seen 12.500000", "not recorded",
                                            "saved without gateway", "r-1 on 0", "replaced"}));
  // Replacing with an empty place also removed the seeded gateway row.
  EXPECT_FALSE(cache().fetchGatewayMac(32768));  // the old place's gateway went with it
}

}  // namespace
