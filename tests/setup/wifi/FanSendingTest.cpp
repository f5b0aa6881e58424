// Fan frames and commands as the cloud receives them: the set-state command
// of a Wi-Fi fan, a fan that has never reported, the delete, reboot and
// self-diagnostics commands, and the mesh road without a bridge.
#include <gtest/gtest.h>

#include <set>

#include "app/model/AppNotifications.hpp"
#include "app/model/SmartDevice.hpp"
#include "app/model/WifiFan.hpp"
#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/FanFrames.hpp"
#include "connectivity/InternetCommunicationHandler.hpp"
#include "connectivity/StatusMessageDelegate.hpp"
#include "platform/Json.hpp"
#include "platform/Keychain.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/UserDefaults.hpp"
#include "screens/support/ScreenHarness.hpp"
#include "connectivity/SmartFanManager.hpp"
#include "sim/cloud/SimulatedWifiFans.hpp"
#include "utilities/StringExtensions.hpp"

namespace {

using platform::Json;

constexpr const char* kMac = "18fe34a1b2c3";
constexpr const char* kUid = "7c1e6a52-3f0b-4d8e-9a61-2b5c8d9e0f13";

// Only Wi-Fi family messages are kept, as their raw numeric codes.
struct StatusScreen : StatusMessageDelegate {
  std::vector<int> codes;
  void showStatusMessage(ConnectionError code, DeviceIdentifier family) override {
    if (family == DeviceIdentifier::wifi) codes.push_back(rawValue(code));
  }
};

class FanSendingTest : public razad_test::ScreenHarness {
 protected:
  // The simulated user and the keychain hold the same number and password hash.
  void populateCloud(sim::SimulatedCloud& simulated) override {
    simulated.addUser("9876543210", sha512("secret123"), "Asha");
    platform::Keychain::shared().set("UserName", "9876543210");
    platform::Keychain::shared().set("Password", sha512("secret123"));
  }
  void SetUp() override {
    ScreenHarness::SetUp();
    // Registers the screen so status messages reach it.
    ConnectivityManager::shared().messageDelegate.hear(screen);
  }
  static SmartFanManager& fans() { return SmartFanManager::shared(); }

  // The command envelopes the cloud received, with their payloads read.
  std::vector<Json> payloads() {
    std::vector<Json> out;
    for (const auto& request : cloud().requests("/iot/operation")) {
      Json envelope = Json::parse(request.body);
      EXPECT_EQ(envelope["entityType"], "WifiFan");
      EXPECT_EQ(envelope["deviceUid"], kUid);
      out.push_back(Json::parse(envelope["payload"].get<std::string>()));
    }
    return out;
  }
  // Returns the parameters of the first usage event with that name. An event without parameters
  // gives an empty map, so nullopt means only that no such event was recorded.
  std::optional<platform::Value::Map> event(const std::string& name) {
    for (const auto& e : usageEvents())
      if (e.name == name) return e.parameters.value_or(platform::Value::Map{});
    return std::nullopt;
  }
  // The two marker strings keep a missing key and a non-text value apart from an empty string,
  // which the no-MAC test depends on.
  static std::string parameter(const platform::Value::Map& map, const std::string& key) {
    auto it = map.find(key);
    if (it == map.end()) return "<absent>";
    const std::string* text = it->second.asString();
    return text ? *text : "<not text>";
  }

  std::shared_ptr<StatusScreen> screen = std::make_shared<StatusScreen>();
};

TEST_F(FanSendingTest, SetStateFramesTravelAsHexInACloudCommand) {
  const struct {
    uint8_t value;
    const char* payload;
  } cases[] = {{3, "a5050603a5"}, {0, "a5050600a6"}, {100, "a5050664c2"}};
  // A non-null fourth argument marks a fan that has reported before. The never-reported test shows
  // the nullopt path.
  for (const auto& c : cases) fans().changeSpeed(c.value, 0, kMac, 1700000000.0, kUid);
  EXPECT_TRUE(cloud().requests("/iot/operation").empty());  // sent on a later turn of the main queue
  drain();
  auto sent = payloads();
  ASSERT_EQ(sent.size(), 3u);
  // The three posts go out together and may reach the cloud in any order.
  std::multiset<std::string> frames, expected;
  for (const auto& payload : sent) {
    // Every envelope carries the same header fields; only PL differs from case to case.
    EXPECT_EQ(payload["OC"], 11);
    EXPECT_EQ(payload["DT"], 2);
    EXPECT_EQ(payload["DID"], kMac);
    EXPECT_EQ(payload["MAC"], "");
    frames.insert(payload.value("PL", ""));
  }
  for (const auto& c : cases) expected.insert(c.payload);
  EXPECT_EQ(frames, expected);
  // The speed-change event carries the MAC and the Wi-Fi network type, while the send event has no
  // network type at all.
  auto change = event("changeSpeed_fan");
  ASSERT_TRUE(change);
  EXPECT_EQ(parameter(*change, "Mac"), kMac);
  EXPECT_EQ(parameter(*change, "interNetType"), "Wi-Fi");
  auto sentEvent = event("sendFanQuery_command");
  ASSERT_TRUE(sentEvent);
  EXPECT_EQ(parameter(*sentEvent, "interNetType"), "<absent>");
  // A successful send reports no status code.
  EXPECT_TRUE(screen->codes.empty());
}

TEST_F(FanSendingTest, AQueryFrameBuiltByTheCallerIsSentAsItStands) {
  // The frame built by the caller goes into PL byte for byte.
  SmartFanManager::sendFrame(0, FanFrames::stateQuery(), kMac, 1700000000.0, true, kUid);
  drain();
  auto sent = payloads();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["PL"], "a50407a6");
  EXPECT_FALSE(overlay().visible);  // quiet: no progress
}

TEST_F(FanSendingTest, AFanThatHasNeverReportedGetsAStatusRequestInstead) {
  fans().changeSpeed(3, 0, kMac, std::nullopt, kUid);
  drain();
  EXPECT_TRUE(cloud().requests("/iot/operation").empty());
  // With no report time, the fan's status is requested instead of a command being sent, and status
  // code 22 is shown.
  EXPECT_EQ(cloud().requests("/iot/device/" + std::string(kUid) + "/status").size(), 1u);
  EXPECT_EQ(screen->codes, std::vector<int>{22});
  EXPECT_TRUE(event("changeSpeed_fan"));
  // The change is logged, but no send event follows, since nothing was sent.
  EXPECT_FALSE(event("sendFanQuery_command"));

  // Quiet: nothing at all.
  cloud().clearRequests();
  SmartFanManager::sendFrame(0, fans().setStateFrame(1), kMac, std::nullopt, true, kUid);
  drain();
  EXPECT_TRUE(cloud().requests().empty());
  // The one code from before is still the only one; the quiet call adds none.
  EXPECT_EQ(screen->codes.size(), 1u);
}

TEST_F(FanSendingTest, WithoutMeshIdOrMacNothingIsSentButTheEventIsRecorded) {
  // Without a MAC, no request of any kind goes out, yet the event is still logged with an empty
  // "Mac".
  fans().changeSpeed(3, 0, std::nullopt, 1700000000.0, kUid);
  drain();
  EXPECT_TRUE(cloud().requests().empty());
  auto change = event("changeSpeed_fan");
  ASSERT_TRUE(change);
  EXPECT_EQ(parameter(*change, "Mac"), "");
}

TEST_F(FanSendingTest, TheMeshRoadWithoutABridgeShowsTheBannerAndSendsNothing) {
  // With no bridge present, the Bluetooth banner is shown and nothing reaches the cloud, but the
  // event named by the last argument is still logged.
  fans().sendSpeedCommand(2, 4, kMac, 1700000000.0, kUid, "powerOn_fan");
  drain();
  EXPECT_EQ(lastToast(), "No connectivity via Bluetooth");
  EXPECT_TRUE(cloud().requests().empty());
  EXPECT_TRUE(event("powerOn_fan"));
}

TEST_F(FanSendingTest, DeleteAndRebootGoOutAtOnceWithoutAFrame) {
  SmartFanManager::sendDeleteCommand(kMac, kUid);
  SmartFanManager::sendRebootCommand(kMac, kUid);
  drain();
  auto sent = payloads();
  ASSERT_EQ(sent.size(), 2u);
  std::set<int> opCodes;
  for (const auto& payload : sent) opCodes.insert(payload.value("OC", 0));
  // Neither command carries a frame; each one holds only its op code and the MAC as DID.
  EXPECT_EQ(opCodes, (std::set<int>{15, 17}));  // in either order
  for (const auto& payload : sent) {
    EXPECT_FALSE(payload.contains("PL"));
    EXPECT_EQ(payload["DID"], kMac);
  }
  EXPECT_FALSE(overlay().visible);
  EXPECT_TRUE(event("delete_fan_commandSent"));
  EXPECT_TRUE(event("reboot_fan_commandSent"));
}

TEST_F(FanSendingTest, SelfDiagnosticsAsksForTheStatusOrReportsNoInternet) {
  // While reachable, self-diagnostics asks the cloud for the device status.
  SmartFanManager::sendSelfDiagnostics(kMac, kUid);
  drain();
  EXPECT_EQ(cloud().requests("/iot/device/" + std::string(kUid) + "/status").size(), 1u);
  EXPECT_TRUE(event("self_diagnostics_fan_commandSent"));

  cloud().clearRequests();
  // Reachability stays off for the rest of the test, so the second call sends nothing and reports
  // code 2.
  setReachable(false);
  SmartFanManager::sendSelfDiagnostics(kMac, kUid);
  drain();
  EXPECT_TRUE(cloud().requests().empty());
  EXPECT_EQ(screen->codes, std::vector<int>{2});
}

// The fan behind the simulated cloud, and its rows in the cache.
class FanCloudRoadTest : public FanSendingTest {
 protected:
  // A switchboard row and a fan row are stored, linked through kMac, before the simulated fan is
  // installed. The stored fan starts at user speed 1.
  void SetUp() override {
    FanSendingTest::SetUp();
    platform::UserDefaults::standard().set("userUid", "5b2f3c1e-7d4a-4e2b-9c3d-0123456789ab");
    auto& cache = CacheManager::shared();
    ASSERT_TRUE(cache.connection());
    NWCacheStore::setupTables(*cache.connection());
    auto board = std::make_shared<SmartDevice>();
    board->uid = "fan-board";
    board->hardwareUid = kMac;
    board->deviceType = "WIFIFAN";
    ASSERT_TRUE(NWCacheStore::insertSwitchboards(*cache.connection(), {board}, *cache.getCrypto()));
    auto fan = std::make_shared<WifiFan>();
    fan->macAddress = kMac;
    fan->uuid = kUid;
    fan->smartDeviceUid = kMac;
    fan->userSetSpeed = 1;
    ASSERT_TRUE(NWCacheStore::insertWifiFans(*cache.connection(), {fan}, *cache.getCrypto()));
    simulated = sim::SimulatedWifiFans::install(cloud(), {{kUid, kMac, 1, false, true}});
    // Counts every fan UI update notification. The token is removed in TearDown, before the base
    // teardown runs, so the callback that captures this cannot outlive the fixture.
    token_ = platform::NotificationCenter::defaultCenter().addObserver(AppNotification::updateFanUI,
                                                                       [this](const auto&...) { ++redraws; });
  }
  void TearDown() override {
    platform::NotificationCenter::defaultCenter().removeObserver(token_);
    FanSendingTest::TearDown();
  }
  // Reads the row from the cache again on every call, so each check sees what the latest reply
  // stored.
  std::shared_ptr<WifiFan> storedFan() {
    auto& cache = CacheManager::shared();
    return NWCacheStore::fetchWifiFanByMacAddress(*cache.connection(), kMac, *cache.getCrypto());
  }

  std::shared_ptr<sim::SimulatedWifiFans> simulated;
  int redraws = 0;

 private:
  platform::NotificationCenter::Token token_ = 0;
};

TEST_F(FanCloudRoadTest, AFrameSentThroughTheCloudComesBackAsAStoredStateReport) {
  // The simulated fan's reply is stored: user speed 4, speed 100, and one redraw.
  fans().changeSpeed(4, 0, kMac, 1700000000.0, kUid);
  drain();
  EXPECT_TRUE(simulated->fan(kUid)->on);
  EXPECT_EQ(storedFan()->userSetSpeed, 4);
  EXPECT_EQ(storedFan()->speed, 100);
  EXPECT_EQ(redraws, 1);
  EXPECT_FALSE(overlay().visible);  // the answer took the progress away

  // Power off sets the speed to 0 but keeps the user's speed of 4, and it triggers a second
  // redraw.
  fans().changeSpeed(SmartFanManager::kPowerOff, 0, kMac, 1700000000.0, kUid);
  drain();
  EXPECT_EQ(storedFan()->userSetSpeed, 4);
  EXPECT_EQ(storedFan()->speed, 0);
  EXPECT_EQ(redraws, 2);
}

TEST_F(FanCloudRoadTest, TheLiveStatusCarriesTheFansStateAndAnOfflineFanIsReported) {
  simulated->set({kUid, kMac, 5, true, true});
  // This flag is set before monitorLiveStatus runs, and the live status then stores speed 5 from
  // the simulated fan.
  platform::UserDefaults::standard().set("isWifiDevice.wifi", true);
  InternetCommunicationHandler::shared().monitorLiveStatus();
  drain();
  EXPECT_EQ(storedFan()->userSetSpeed, 5);
  EXPECT_EQ(storedFan()->speed, 100);

  simulated->set({kUid, kMac, 5, true, false});
  // With the simulated fan offline, a speed change shows the offline toast and leaves the stored
  // user speed at 5.
  fans().changeSpeed(2, 0, kMac, 1700000000.0, kUid);
  drain();
  EXPECT_EQ(lastToast(), "Device is offline");
  EXPECT_EQ(storedFan()->userSetSpeed, 5);
}

}  // namespace
