// The gateway rows: counting, listing and fetching live gateways, taking one
// out of service, and recording its Wi-Fi set-up, self-test, hub identity and
// name, each in its `Gateway` row and its node row in `switchboards`.
#include "app/model/GatewayDevice.hpp"
#include "cache/CacheFilter.hpp"
#include "cache/RowKeysFixture.hpp"

namespace {

using namespace cache_test;

constexpr int64_t kLive = 32768;
constexpr int64_t kRemoved = 32770;

std::optional<int64_t> idFor(KeyCase key) {
  return byKey<std::optional<int64_t>>(key, kLive, 1, kRemoved, std::nullopt);
}

class GatewayRowsTest : public RowKeysTest {
 protected:
  std::string table() const override { return "Gateway"; }

  // A live gateway, a removed one, and one without a mesh device id, each with
  // its switch board row.
  void fill() override {
    auto live = gateway("b-1", kLive);
    live->deviceMetaUid = "meta-1";
    live->gatewayStatus = 0;
    auto removed = gateway("b-2", kRemoved);
    removed->deviceMetaUid = "meta-2";
    removed->active = 0;
    auto keyless = gateway("b-3", 0);
    keyless->deviceId.reset();
    ASSERT_TRUE(NWCacheStore::insertGateways(db(), {live, removed, keyless}, crypto()));
    auto liveBoard = board("b-1", "r-1", kLive);
    liveBoard->active = 1;
    auto removedBoard = board("b-2", "r-1", kRemoved);
    removedBoard->active = 0;
    auto keylessBoard = board("b-3", "r-1", 0);
    keylessBoard->deviceId.reset();
    ASSERT_TRUE(NWCacheStore::insertSwitchboards(db(), {liveBoard, removedBoard, keylessBoard}, crypto()));
  }
};

TEST_F(GatewayRowsTest, ReadersSeeOnlyLiveGateways) {
  EXPECT_EQ(NWCacheStore::countActiveGateways(db(), crypto()), 2);  // the live one and the keyless one
  auto all = NWCacheStore::fetchActiveGateways(db(), crypto());
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->smartDeviceUid, "b-1");
  EXPECT_EQ(all[1]->smartDeviceUid, "b-3");

  for (KeyCase key : {KeyCase::match, KeyCase::noMatch, KeyCase::removed, KeyCase::absent}) {
    SCOPED_TRACE(nameOf(key));
    auto found = NWCacheStore::fetchGateway(db(), idFor(key), crypto());
    ASSERT_TRUE(found);
    // Only a live match is read back; otherwise a new record (no id, active 1).
    EXPECT_EQ(found->smartDeviceUid, key == KeyCase::match ? std::optional<std::string>("b-1") : std::nullopt);
    EXPECT_EQ(found->active, 1);
  }
  EXPECT_TRUE(logLines().back().find(CacheFilter::kRefused) != std::string::npos);
}

TEST_F(GatewayRowsTest, UpdatesTouchOnlyTheRowsOfTheirKey) {
  auto named = [](KeyCase key) {
    auto g = std::make_shared<GatewayDevice>();
    g->deviceId = idFor(key);
    g->name = "Hub";
    return g;
  };
  auto metaFor = [](KeyCase key) { return byKey<std::string>(key, "meta-1", "meta-9", "meta-2", ""); };
  const std::vector<RowUpdateCase> cases = {
      {"wifi",
       [&](KeyCase k) {
         return NWCacheStore::updateGatewayWifi(db(), "Home", idFor(k), "AA:BB", "12.9", "77.6", crypto());
       }},
      {"test", [&](KeyCase k) { return NWCacheStore::updateGatewayTest(db(), 1, idFor(k), crypto()); }},
      {"hub",
       [&](KeyCase k) { return NWCacheStore::updateGatewayHub(db(), metaFor(k), "hub-1", "Hub", "key-2", crypto()); }},
      {"name", [&](KeyCase k) { return NWCacheStore::updateGatewayName(db(), named(k), crypto()); }},
      // Taking a gateway out of service addresses its rows whether live or not
      // (a removed one stays as it is); its id is always given.
      {"deactivate",
       [&](KeyCase k) { return k != KeyCase::absent && NWCacheStore::deactivateGateway(db(), *idFor(k), crypto()); }},
  };
  expectKeyed(cases);
}

TEST_F(GatewayRowsTest, WifiSetUpFillsBothRowsAndMarksTheBoardUnsynced) {
  ASSERT_TRUE(NWCacheStore::updateGatewayWifi(db(), "Home", kLive, "AA:BB", "12.9", std::nullopt, crypto()));
  const std::string id = std::to_string(kLive);
  EXPECT_EQ(cell("Gateway", "ssid", "deviceId", id), "Home");
  EXPECT_EQ(cell("Gateway", "gatewayStatus", "deviceId", id), "1");
  EXPECT_EQ(cell("Gateway", "gatewayMacAddress", "deviceId", id), "AA:BB");
  EXPECT_EQ(cell("switchboards", "hardwareUid", "deviceId", id), "AA:BB");
  EXPECT_EQ(cell("switchboards", "isSynced", "deviceId", id), "0");
  EXPECT_EQ(cell("switchboards", "lattitude", "deviceId", id), "12.9");
  EXPECT_EQ(cell("switchboards", "longitude", "deviceId", id), std::nullopt);
  EXPECT_EQ(logLines(), std::vector<std::string>{"Updated"});

  ASSERT_TRUE(NWCacheStore::updateGatewayTest(db(), 1, kLive, crypto()));
  EXPECT_EQ(cell("Gateway", "isTestCompeleted", "deviceId", id), "1");
  EXPECT_EQ(cell("Gateway", "gatewayStatus", "deviceId", id), "2");
  // Without a result there is nothing to store in the required column.
  EXPECT_FALSE(NWCacheStore::updateGatewayTest(db(), std::nullopt, kLive, crypto()));
  EXPECT_EQ(NWCacheStore::fetchGateway(db(), kLive, crypto())->isTestCompleted, 1);

  ASSERT_TRUE(NWCacheStore::updateGatewayHub(db(), "meta-1", "hub-1", "", "key-2", crypto()));
  auto hub = NWCacheStore::fetchGateway(db(), kLive, crypto());
  EXPECT_EQ(hub->hubDeviceUid, "hub-1");
  EXPECT_EQ(hub->hubName, std::nullopt);  // an empty name is stored as NULL
  EXPECT_EQ(hub->hubDeviceUid2, "key-2");
}

// The second table failing leaves the first as it was: both or neither.
TEST_F(GatewayRowsTest, ATwoTableUpdateIsAllOrNothing) {
  const auto before = snapshot();
  failBoardStatements();
  auto renamed = gateway("b-1", kLive);
  renamed->name = "Hub";
  EXPECT_FALSE(NWCacheStore::updateGatewayName(db(), renamed, crypto()));
  EXPECT_FALSE(NWCacheStore::deactivateGateway(db(), kLive, crypto()));
  EXPECT_FALSE(NWCacheStore::updateGatewayWifi(db(), "Home", kLive, "AA:BB", "1", "2", crypto()));
  db().failStatementsForTesting(nullptr);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(logLines(), (std::vector<std::string>{
                            "NWCache -  error in updating gateway statement failed (forced by a test)",
                            "NWCache -  error Smart batten statement failed (forced by a test)", "Update Error"}));
}

}  // namespace
