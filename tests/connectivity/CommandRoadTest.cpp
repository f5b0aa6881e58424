// Whole roads of a command from ControlManager, as scripts on the test clock:
// through the simulated cloud to a simulated gateway on the mesh whose board
// changes and whose state comes back by the live-status poll into the cache;
// a gateway that goes quiet; and the same switch over the Bluetooth bridge.
#include <gtest/gtest.h>

#include "ConnectivityFixture.hpp"
#include "TestCloud.hpp"
#include "app/model/AppNotifications.hpp"
#include "cloud/NetworkUtility.hpp"
#include "connectivity/BLEManager.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/ControlManager.hpp"
#include "connectivity/ServiceUtility.hpp"
#include "connectivity/WiFiManager.hpp"
#include "platform/Reachability.hpp"
#include "platform/UserDefaults.hpp"
#include "sim/radio/SimMeshGateway.hpp"

namespace connectivity_test {
namespace {

struct CodeScreen : StatusMessageDelegate {
  std::vector<int> codes;
  void showStatusMessage(ConnectionError code, DeviceIdentifier) override { codes.push_back(rawValue(code)); }
};

ControlObject switchCommand(int64_t deviceId, uint8_t withSwitch, int64_t status, CommandType type) {
  ControlObject object;
  object.deviceID = deviceId;
  object.withSwitch = withSwitch;
  object.status = status;
  object.deviceUid = "load";
  object.type = type;
  object.entityType = "SmartDevice";
  object.typeOfCommand = CommandModeType::deviceOp;
  return object;
}

class CommandRoadTest : public ConnectivityFixture {
 protected:
  void SetUp() override {
    ConnectivityFixture::SetUp();
    cloud.start();
    platform::NetworkState wifi;
    wifi.reachable = true;
    wifi.kind = platform::ConnectionKind::WiFi;
    wifi.flags = platform::Reachability::kReachable;
    platform::Reachability::shared().setState(wifi);
    ConnectivityManager::shared().messageDelegate.hear(screen);
  }
  void TearDown() override {
    gateway.reset();
    cloud.stop();
    ConnectivityFixture::TearDown();
    platform::Reachability::shared().useSystemState();
  }
  // The mesh gateway on the air, keyed like the phone, reached through the cloud.
  void addGateway() {
    auto& registry = DIZDeviceManager::sharedInstance();
    sim::SimulatedCloud* c = &*cloud;
    gateway = std::make_unique<sim::SimMeshGateway>(
        air, registry.getReverseNetworkKeyHash(), registry.networkIv(),
        [c](const std::string& key, const std::optional<platform::Json>& record) {
          c->withData([&](sim::CloudData& data) {
            if (record) {
              data.liveStatus[key] = *record;
            } else {
              data.liveStatus.erase(key);
            }
          });
        });
    sim::SimMeshGateway* g = gateway.get();
    cloud->withData([g](sim::CloudData& data) {
      data.commandRelay = [g, &data](const platform::Json& envelope) {
        platform::RunLoop::main().post([g, envelope] { g->relay(envelope); });
        return sim::SimMeshGateway::commandAnswer(envelope, data.liveStatus);
      };
    });
    gateway->heartbeat();
  }
  // Moves the clock in steps, letting cloud answers and cache work in.
  void advance(double seconds) {
    for (double done = 0; done < seconds - 1e-9; done += 0.5) {
      runFor(0.5);
      settle();
    }
  }

  TestCloud cloud;
  std::unique_ptr<sim::SimMeshGateway> gateway;
  std::shared_ptr<CodeScreen> screen = std::make_shared<CodeScreen>();
};

TEST_F(CommandRoadTest, ThroughTheCloudToTheGatewayAndBackByPolling) {
  auto redraws = observe(AppNotification::updateSwitchesUI);
  auto& defaults = platform::UserDefaults::standard();
  defaults.set("isGatewayExist", true);
  defaults.set("isBleDeviceExist", true);
  cacheBoard(5, {1, 3, 5});
  DIZDevicesManager::sharedInstance().setNetworkPassPhrase(PassphraseUtil::makeNetworkPassphrase());
  auto& board = addNode(5).models().device();
  board.makeSwitchBoard(0x15);  // channels 1, 3 and 5 (the loads of those ordinals), all off
  addGateway();

  // The app comes up: the Internet road, the first poll finds the gateway healthy.
  ConnectivityManager::shared().setup();
  advance(1);
  auto& wifi = ConnectivityManager::shared().wifiManager;
  ASSERT_TRUE(wifi.isGWConncted);
  EXPECT_EQ(screen->codes.back(), 16);

  // The user turns channel 3 (bit 2), the load of ordinal 3, on: the cloud
  // relays it, the gateway puts the frame on the mesh and the board switches
  // at once.
  ControlManager::shared().sendCommand(switchCommand(5, 0x04, 1, CommandType::deviceOp));
  advance(1);
  ASSERT_EQ(gateway->framesSent().size(), 1u);
  EXPECT_EQ(platform::toHex(gateway->framesSent()[0].second), "7e100401ffffffffffff");
  EXPECT_EQ(board.controlPad(), 0x04);
  EXPECT_EQ(loadStatus(5, 3), 0);  // the phone learns it from the next poll

  advance(19.5);  // the 20-second poll
  EXPECT_EQ(loadStatus(5, 1), 0);
  EXPECT_EQ(loadStatus(5, 3), 1);
  EXPECT_EQ(loadStatus(5, 5), 0);
  EXPECT_GE(redraws->size(), 1u);
  EXPECT_TRUE(wifi.isGWConncted);

  // Master off of the room through the cloud.
  ControlManager::shared().sendCommands({switchCommand(5, 255, 0, CommandType::master)}, true);
  advance(20);
  EXPECT_EQ(board.controlPad(), 0x00);
  EXPECT_EQ(loadStatus(5, 3), 0);

  // The gateway goes quiet: its record leaves the live status, and 30 s after
  // its last healthy record the phone gives the gateway up and, Bluetooth
  // being on, looks for a bridge.
  gateway->setQuiet(true);
  advance(40);
  EXPECT_FALSE(wifi.isGWConncted);
  EXPECT_EQ(screen->codes.back(), 11);
  EXPECT_TRUE(BLEManager::shared().isBleScanEnabled);
}

TEST_F(CommandRoadTest, ThroughTheBridge) {
  auto& defaults = platform::UserDefaults::standard();
  defaults.set("isBleDeviceExist", true);
  cacheBoard(5, {1, 3, 5});
  meshWithBridge();
  ASSERT_TRUE(BLEManager::shared().isBridgeConnected);
  auto& board = addNode(5).models().device();
  board.makeSwitchBoard(0x15);  // channels 1, 3 and 5

  ControlManager::shared().sendCommand(switchCommand(5, 0x04, 1, CommandType::deviceOp));
  advance(1);
  EXPECT_EQ(board.controlPad(), 0x04);
  EXPECT_EQ(loadStatus(5, 3), 1);
  EXPECT_EQ(loadStatus(5, 5), 0);

  ControlManager::shared().sendCommands({switchCommand(5, 255, 1, CommandType::master)}, false);
  advance(1);
  for (int ordinal : {1, 3, 5}) EXPECT_EQ(loadStatus(5, ordinal), 1) << ordinal;
  EXPECT_TRUE(screen->codes.empty());
}

}  // namespace
}  // namespace connectivity_test
