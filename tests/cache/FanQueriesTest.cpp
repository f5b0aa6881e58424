// The gateway's MAC address and a Wi-Fi fan's live status.
#include "cache/CacheFixture.hpp"
#include "cache/CacheRecords.hpp"

namespace {

using namespace cache_test;

// Fixture holding three Wi-Fi fans and two gateways, so the queries below can be checked against
// live, inactive and keyless rows at once.
class FanQueriesTest : public CacheTest {
 protected:
  // The live fan M-1 also gets uuid u-1 so it can be addressed by either key; the keyless fan has
  // a NULL MAC, which a NULL filter would match; gateway 32771 has a NULL MAC. The log is cleared
  // so each test sees only its own lines.
  void SetUp() override {
    CacheTest::SetUp();
    openCache();
    auto live = wifiFan("b-1", "M-1");
    live->uuid = "u-1";
    auto gone = wifiFan("b-2", "M-2");
    gone->active = 0;
    auto keyless = wifiFan("b-3", "");
    keyless->macAddress.reset();
    ASSERT_TRUE(NWCacheStore::insertWifiFans(db(), {live, gone, keyless}, crypto()));
    auto noMac = gateway("b-9", 32771);
    noMac->macAddress.reset();
    ASSERT_TRUE(NWCacheStore::insertGateways(db(), {gateway("b-8", 32768), noMac}, crypto()));
    clearLog();
  }
  // Selects with IS on the enciphered MAC and returns the first row, or nullptr when none matches;
  // EXPECT_TRUE records a failed select without stopping the test.
  std::shared_ptr<WifiFan> fan(const std::string& mac) {
    NWCacheStore::List<WifiFan> fans;
    EXPECT_TRUE(CacheRecords::wifiFan().select(db(), " WHERE \"macAddress\" IS ?", {crypto().encrypt(mac)}, crypto(),
                                               fans, nullptr));
    return fans.empty() ? nullptr : fans.front();
  }
};

TEST_F(FanQueriesTest, GatewayMacByMeshDeviceId) {
  EXPECT_EQ(NWCacheStore::fetchGatewayMac(db(), 32768, crypto()), "AA:BB:CC:DD:EE:01");
  // Gateway 32771 exists but its MAC is NULL, so the result is an empty optional, not an empty
  // string.
  EXPECT_FALSE(NWCacheStore::fetchGatewayMac(db(), 32771, crypto()));  // NULL, not ""
  EXPECT_FALSE(NWCacheStore::fetchGatewayMac(db(), 1, crypto()));
  EXPECT_FALSE(NWCacheStore::fetchGatewayMac(db(), std::nullopt, crypto()));
}

TEST_F(FanQueriesTest, StatusIsSetToTwoOnceWithTheTime) {
  EXPECT_EQ(NWCacheStore::fetchWifiFanStatus(db(), "M-1", crypto()), 1);
  EXPECT_EQ(NWCacheStore::fetchWifiFanStatus(db(), "M-2", crypto()), 0);  // inactive
  // Updating by MAC sets the status to 2 and stores the given time.
  ASSERT_TRUE(NWCacheStore::updateWifiFanStatus(db(), 1700000000.5, "M-1", std::nullopt, crypto()));
  EXPECT_EQ(fan("M-1")->wifiFanStatus, 2);
  EXPECT_EQ(fan("M-1")->recentUpdatedTime, 1700000000.5);
  // The same fan addressed by uuid u-1 with no time clears recentUpdatedTime, as checked just
  // after.
  ASSERT_TRUE(NWCacheStore::updateWifiFanStatus(db(), std::nullopt, std::nullopt, "u-1", crypto()));
  EXPECT_FALSE(fan("M-1")->recentUpdatedTime);
  // The inactive fan is still updated.
  ASSERT_TRUE(NWCacheStore::updateWifiFanStatus(db(), 1.0, "M-2", std::nullopt, crypto()));
  EXPECT_EQ(fan("M-2")->wifiFanStatus, 2);
  // A MAC that matches no fan is not a failure.
  EXPECT_TRUE(NWCacheStore::updateWifiFanStatus(db(), 1.0, "M-none", std::nullopt, crypto()));
}

// Without a key the update used to reach every fan without a MAC address.
TEST_F(FanQueriesTest, NoKeyUpdatesNoFan) {
  // An empty MAC or empty uuid is refused outright, so the keyless fan checked below keeps status
  // 1 and no time.
  EXPECT_FALSE(NWCacheStore::updateWifiFanStatus(db(), 1.0, "", std::nullopt, crypto()));
  EXPECT_FALSE(NWCacheStore::updateWifiFanStatus(db(), 1.0, std::nullopt, "", crypto()));
  EXPECT_EQ(NWCacheStore::fetchWifiFanStatus(db(), std::nullopt, crypto()), 0);
  NWCacheStore::List<WifiFan> fans;
  ASSERT_TRUE(CacheRecords::wifiFan().select(db(), " WHERE \"macAddress\" IS NULL", {}, crypto(), fans, nullptr));
  ASSERT_EQ(fans.size(), 1u);
  EXPECT_EQ(fans[0]->wifiFanStatus, 1);
  EXPECT_FALSE(fans[0]->recentUpdatedTime);
  EXPECT_EQ(logLines().front(), "NWCache -  error wifi fan no key given, nothing run");
}

}  // namespace
