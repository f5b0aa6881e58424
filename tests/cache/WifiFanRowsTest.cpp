// The Wi-Fi fan rows: lookups of a live fan, the lists of fans with a MAC
// address and of pending fans, the updates of a fan and its switch board
// row, and the smart-device lookup with its attached fans and gateways.
#include "app/model/SmartDevice.hpp"
#include "cache/CacheRecords.hpp"
#include "cache/RowKeysFixture.hpp"

namespace {

using namespace cache_test;

// Gives each key case the MAC address that the rows of fill() make it meet: the live fan's M-1,
// the unknown M-9, the removed fan's M-2, and the empty text for no key.
std::string macFor(KeyCase key) { return byKey<std::string>(key, "M-1", "M-9", "M-2", ""); }

// Derives the meta uid from the MAC address by swapping the "M-" prefix for "meta-", so M-1 gives
// meta-1 (the live fan) and M-9 gives meta-9 (no fan). The empty check must come first because
// substr(2) on an empty text throws out_of_range.
std::string metaFor(KeyCase key) {
  const std::string mac = macFor(key);
  return mac.empty() ? "" : "meta-" + mac.substr(2);
}

// Row-key fixture over the WifiFan table; fill() seeds four fans and three switch boards that the
// tests below read and change.
class WifiFanRowsTest : public RowKeysTest {
 protected:
  std::string table() const override { return "WifiFan"; }

  // A live fan, a removed one, a pending one (hub identity, no MAC address)
  // and a live one without a MAC address or hub name; switch boards for the
  // first two and a mesh node without hardware uid.
  void fill() override {
    auto live = wifiFan("b-1", "M-1");
    live->deviceMetaUid = "meta-1";
    // The live and removed fans carry update times (5.0 and 6.0), so clearWifiFanUpdateTimes can
    // be seen to clear one and keep the other.
    live->recentUpdatedTime = 5.0;
    auto removed = wifiFan("b-2", "M-2");
    removed->deviceMetaUid = "meta-2";
    removed->active = 0;
    removed->recentUpdatedTime = 6.0;
    auto pending = wifiFan("b-3", "");
    // Resetting the MAC address, rather than leaving the empty text, stores none at all; that
    // keeps this fan out of fetchWifiFansWithMac and out of any lookup by name.
    pending->macAddress.reset();
    pending->deviceMetaUid = "meta-3";
    pending->hubDeviceUid = "hub-3";
    // Besides its uids, the hub name is all that sets this fan apart from b-4, and
    // fetchPendingWifiFans lists only this one.
    pending->hubName = "Hub";
    pending->hubDeviceUid2 = "key-3";
    auto unnamedHub = wifiFan("b-4", "");
    unnamedHub->macAddress.reset();
    unnamedHub->deviceMetaUid = "meta-4";
    unnamedHub->hubDeviceUid = "hub-4";
    unnamedHub->hubDeviceUid2 = "key-4";
    ASSERT_TRUE(NWCacheStore::insertWifiFans(db(), {live, removed, pending, unnamedHub}, crypto()));
    auto liveBoard = board("b-1", "r-1", 40001);
    // The hardware uid ties a board to the fan with that MAC address; the later checks find boards
    // through it.
    liveBoard->hardwareUid = "M-1";
    auto removedBoard = board("b-2", "r-1", 40002);
    removedBoard->hardwareUid = "M-2";
    removedBoard->active = 0;
    // This board has no hardware uid, so fetchSmartDevice can reach it only through its device id.
    auto meshNode = board("b-5", "r-1", 32800);
    ASSERT_TRUE(NWCacheStore::insertSwitchboards(db(), {liveBoard, removedBoard, meshNode}, crypto()));
  }
};

TEST_F(WifiFanRowsTest, LookupsFindOnlyTheLiveFanOfTheirKey) {
  for (KeyCase key : {KeyCase::match, KeyCase::noMatch, KeyCase::removed, KeyCase::absent}) {
    SCOPED_TRACE(nameOf(key));
    const std::optional<std::string> expected =
        key == KeyCase::match ? std::optional<std::string>("M-1") : std::nullopt;
    // Lookups by MAC address and by meta uid return a blank fan on a miss, so a miss shows as a
    // record with no MAC address.
    auto byMac = NWCacheStore::fetchWifiFanByMacAddress(db(), macFor(key), crypto());
    auto byMeta = NWCacheStore::fetchWifiFanByDeviceMetaUid(db(), metaFor(key), crypto());
    ASSERT_TRUE(byMac && byMeta);  // a new fan when none is found
    EXPECT_EQ(byMac->macAddress, expected);
    EXPECT_EQ(byMeta->macAddress, expected);
    // The name is built from the MAC suffix, so M-1 asks for "Fan b-1" and M-9 asks for "Fan b-9".
    // The absent case passes no name, which also keeps substr(2) off the empty text.
    const auto name = key == KeyCase::absent ? std::nullopt : std::optional("Fan b-" + macFor(key).substr(2));
    auto byName = NWCacheStore::fetchWifiFanByName(db(), name, crypto());
    // Unlike the other two lookups, the lookup by name returns null on a miss, so a miss is
    // compared as no MAC address.
    EXPECT_EQ(byName ? byName->macAddress : std::nullopt, expected);
  }
  // A fan without a MAC address is never found by name.
  EXPECT_FALSE(NWCacheStore::fetchWifiFanByName(db(), std::string("Fan b-3"), crypto()));
  // A query that cannot run gives no fan at all, unlike a fan not found.
  db().failStatementsForTesting([](std::string_view) { return true; });
  EXPECT_FALSE(NWCacheStore::fetchWifiFanByMacAddress(db(), "M-1", crypto()));
}

TEST_F(WifiFanRowsTest, ListsOfFansWithAMacAddressAndOfPendingFans) {
  auto withMac = NWCacheStore::fetchWifiFansWithMac(db(), crypto());
  // Only M-1 qualifies: the removed M-2 is left out, and the two fans without a MAC address have
  // none to list.
  ASSERT_EQ(withMac.size(), 1u);
  EXPECT_EQ(withMac[0]->macAddress, "M-1");
  auto pending = NWCacheStore::fetchPendingWifiFans(db(), crypto());
  // Of the two fans without a MAC address, only b-3, the one with a hub name, counts as pending.
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0]->deviceMetaUid, "meta-3");

  ASSERT_TRUE(NWCacheStore::clearWifiFanUpdateTimes(db(), crypto()));
  EXPECT_FALSE(NWCacheStore::fetchWifiFanByMacAddress(db(), "M-1", crypto())->recentUpdatedTime);
  EXPECT_EQ(cell("WifiFan", "recentUpdatedTime", "macAddress", "M-2"), "6.0");  // a removed fan keeps its time
}

TEST_F(WifiFanRowsTest, UpdatesTouchOnlyTheRowsOfTheirKey) {
  auto fanFor = [](KeyCase key) {
    // For M-1 this builds uid "b-1". For the empty MAC address, std::min keeps the substr position
    // at 0 and gives "b-", where substr(2) would throw.
    auto fan = wifiFan("b-" + macFor(key).substr(std::min<size_t>(2, macFor(key).size())), macFor(key));
    fan->deviceMetaUid = metaFor(key);
    fan->name = "Ceiling";
    fan->roomUid = "r-2";
    return fan;
  };
  auto phone = std::make_shared<SmartDevice>();
  phone->mobileModel = "Phone";
  phone->apmodeStatus = 0;
  const std::vector<RowUpdateCase> cases = {
      {"speed", [&](KeyCase k) { return NWCacheStore::updateWifiFanSpeed(db(), macFor(k), 100, crypto()); }},
      {"user speed", [&](KeyCase k) { return NWCacheStore::updateWifiFanUserSetSpeed(db(), macFor(k), 3, crypto()); }},
      {"remove", [&](KeyCase k) { return NWCacheStore::deactivateWifiFan(db(), macFor(k), crypto()); }},
      {"name and room", [&](KeyCase k) { return NWCacheStore::updateWifiFanNameAndRoom(db(), fanFor(k), crypto()); }},
  };
  expectKeyed(cases);

  // The provisioning and phone-details updates address a row by its own key,
  // live or removed.
  const std::vector<RowUpdateCase> byOwnKey = {
      {"provisioned",
       [&](KeyCase k) { return NWCacheStore::updateProvisionedWifiFan(db(), *fanFor(k), *phone, crypto()); },
       true},
      {"diagnostics",
       [&](KeyCase k) {
         auto device = std::make_shared<SmartDevice>(*phone);
         // With no key the device keeps no uid, and the unmatched case addresses a board b-9 that
         // does not exist. The other cases take the smart-device uid of fanFor's fan.
         if (k != KeyCase::absent) device->uid = k == KeyCase::noMatch ? "b-9" : fanFor(k)->smartDeviceUid;
         return NWCacheStore::updateSwitchboardDiagnostics(db(), *device, crypto());
       },
       true},
  };
  expectKeyed(byOwnKey);
}

TEST_F(WifiFanRowsTest, ProvisioningAndRenamingWriteBothRows) {
  auto fan = wifiFan("b-1", "M-1");
  fan->deviceMetaUid = "meta-1";
  fan->wifiSsid = "Home";
  fan->name.reset();
  fan->isSynced = 0;
  auto phone = std::make_shared<SmartDevice>();
  phone->mobileModel = "Phone";
  phone->latitude = "12.9716";
  ASSERT_TRUE(NWCacheStore::updateProvisionedWifiFan(db(), *fan, *phone, crypto()));
  EXPECT_EQ(cell("WifiFan", "ssid", "macAddress", "M-1"), "Home");
  EXPECT_EQ(cell("WifiFan", "deviceName", "macAddress", "M-1"), std::nullopt);
  EXPECT_EQ(cell("switchboards", "name", "uid", "b-1"), std::nullopt);
  EXPECT_EQ(cell("switchboards", "isSynced", "uid", "b-1"), "0");
  // The phone's latitude lands in the board row's "lattitude" column, spelled as the table has it.
  EXPECT_EQ(cell("switchboards", "lattitude", "uid", "b-1"), "12.9716");
  EXPECT_EQ(cell("switchboards", "apmodeStatus", "uid", "b-1"), std::nullopt);

  fan->name = "Ceiling";
  fan->roomUid = "r-2";
  ASSERT_TRUE(NWCacheStore::updateWifiFanNameAndRoom(db(), fan, crypto()));
  EXPECT_EQ(cell("WifiFan", "deviceName", "macAddress", "M-1"), "Ceiling");
  EXPECT_EQ(cell("switchboards", "roomUid", "hardwareUid", "M-1"), "r-2");
  EXPECT_EQ(cell("WifiFan", "isSynced", "macAddress", "M-1"), "0");  // as the fan record had it

  ASSERT_TRUE(NWCacheStore::updateWifiFanSpeed(db(), "M-1", -1, crypto()));
  EXPECT_EQ(cell("WifiFan", "speed", "macAddress", "M-1"), "-1");
}

TEST_F(WifiFanRowsTest, RemovingAFanIsAllOrNothing) {
  const auto before = snapshot();
  // With board statements made to fail, both calls below fail, and the matching snapshot shows
  // that neither left its fan row changed.
  failBoardStatements();
  EXPECT_FALSE(NWCacheStore::deactivateWifiFan(db(), "M-1", crypto()));
  auto fan = wifiFan("b-1", "M-1");
  fan->deviceMetaUid = "meta-1";
  EXPECT_FALSE(NWCacheStore::updateProvisionedWifiFan(db(), *fan, SmartDevice(), crypto()));
  db().failStatementsForTesting(nullptr);
  EXPECT_EQ(snapshot(), before);
  ASSERT_TRUE(NWCacheStore::deactivateWifiFan(db(), "M-1", crypto()));
  EXPECT_EQ(cell("WifiFan", "active", "macAddress", "M-1"), "0");
  // Removing the fan also marks its board, found by hardware uid, as not synced.
  EXPECT_EQ(cell("switchboards", "isSynced", "hardwareUid", "M-1"), "0");
}

TEST_F(WifiFanRowsTest, SmartDeviceLookupComesWithItsFansAndGateways) {
  ASSERT_TRUE(NWCacheStore::insertGateways(db(), {gateway("b-2", 40002)}, crypto()));
  struct Case {
    const char* name;
    std::optional<std::string> hardwareUid;
    std::optional<int64_t> deviceId;
    std::optional<std::string> found;  // the board's uid
    size_t fans, gateways;
  };
  // A non-empty hardware uid is tried before the device id, and an empty one counts as no key. A
  // removed board is still found by its id.
  const Case cases[] = {
      {"by hardware uid", "M-1", std::nullopt, "b-1", 1, 0},
      {"hardware uid wins", "M-1", 40002, "b-1", 1, 0},
      {"removed device by id", std::nullopt, 40002, "b-2", 1, 1},
      {"empty hardware uid falls to the id", "", 32800, "b-5", 0, 0},
      {"no match", "M-9", std::nullopt, std::nullopt, 0, 0},
      {"no key", "", std::nullopt, std::nullopt, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto device = NWCacheStore::fetchSmartDevice(db(), c.hardwareUid, c.deviceId, crypto());
    ASSERT_EQ(device != nullptr, c.found.has_value());
    if (!device) continue;
    EXPECT_EQ(device->uid, c.found);
    EXPECT_EQ(device->wifiFans.size(), c.fans);
    EXPECT_EQ(device->smartGateways.size(), c.gateways);
  }
}

TEST_F(WifiFanRowsTest, LoadByUuid) {
  ASSERT_TRUE(NWCacheStore::insertDevices(db(), {load("d-1", "b-5", 1)}, crypto()));
  EXPECT_EQ(NWCacheStore::fetchDeviceByUuid(db(), std::string("d-1"), crypto())->name, "Load d-1");
  // An unknown, an empty and an absent uuid each give a blank device rather than null, with its
  // uuid unset.
  for (const auto& none : {std::optional<std::string>("d-9"), std::optional<std::string>(""),
                           std::optional<std::string>()}) {
    auto blank = NWCacheStore::fetchDeviceByUuid(db(), none, crypto());
    ASSERT_TRUE(blank);
    EXPECT_FALSE(blank->uuid);
  }
}

}  // namespace
