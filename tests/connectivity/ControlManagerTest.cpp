// Command routing: one decision table over every input the router reads.
#include <gtest/gtest.h>

#include "ConnectivityTest.hpp"
#include "connectivity/BLEManager.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/ControlManager.hpp"
#include "connectivity/InternetCommunicationHandler.hpp"
#include "connectivity/WiFiManager.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Window.hpp"
#include "support/PeerWaits.hpp"

namespace connectivity_test {
namespace {

using platform::ui::AlertController;

// The road a row expects: nothing sent, one envelope per command to the cloud, or a frame over the
// bridge.
enum class Road { none, cloud, bluetooth };
// Picks the payload that given() stores on the Wi-Fi manager. none clears it, and the others pick
// one of the fixed payloads set there.
enum class Diag { none, off, farAway, near, noMp };

struct RouteRow {
  const char* name;
  bool gateway;  // the Internet monitor reports the gateway connected
  Diag diag;
  bool bridge;
  std::optional<bool> bluetooth;
  bool g, b;  // "isGatewayExist", "isBleDeviceExist"
  bool internet;
  bool query;                     // single command: a status query; list: showStatus false
  bool list;
  Road road;
  bool alert;
  std::vector<int> codes;
  bool queries = false;  // list: of status queries (else of user commands, as a master)
};

class ControlManagerTest : public ConnectivityTest {
 protected:
  // Every test starts on Wi-Fi and signed in, so the token request is done and cleared before any
  // row and cloud counts cover only commands.
  void SetUp() override {
    ConnectivityTest::SetUp();
    setNetwork(true);
    signIn();
  }
  // Returns the first alert presented by a visible window that has a root controller, or nullptr
  // if there is none.
  static std::shared_ptr<AlertController> shownAlert() {
    for (const auto& window : platform::ui::Application::shared().windows()) {
      if (window->isHidden() || !window->rootViewController()) continue;
      if (auto alert = std::dynamic_pointer_cast<AlertController>(window->rootViewController()->presentedViewController()))
        return alert;
    }
    return nullptr;
  }
  void given(const RouteRow& row) {
    setNetwork(row.internet);
    drain();
    setConfigured(row.g, false, row.b);
    auto& wifi = ConnectivityManager::shared().wifiManager;
    wifi.isGWConncted = row.gateway;
    // The four payloads differ only in the second and fourth positions: off has 0 in the fourth,
    // farAway has 0 in the second, noMp has nullopt in the second, and near has 1 in all.
    switch (row.diag) {
      case Diag::none: wifi.diagPayload.reset(); break;
      case Diag::off: wifi.diagPayload = DiagPayload{1, 1, 1, 0, {}}; break;
      case Diag::farAway: wifi.diagPayload = DiagPayload{1, 0, 1, 1, {}}; break;
      case Diag::near: wifi.diagPayload = DiagPayload{1, 1, 1, 1, {}}; break;
      case Diag::noMp: wifi.diagPayload = DiagPayload{1, std::nullopt, 1, 1, {}}; break;
    }
    auto& ble = BLEManager::shared();
    ble.isBridgeConnected = row.bridge;
    ble.isBleEnabled = row.bluetooth;
    // Reseeds the frame buffer with zeros at indexes 2 and 3 before each row, so a new frame shows
    // up as a change there.
    ble.genericQueryBytesArray = {0x7E, 0x10, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    screen->shown.clear();
    // The screen and cloud record are cleared last, so only what the command causes is counted.
    cloud().clearRequests();
  }
};

TEST_F(ControlManagerTest, RoutingDecisionTable) {
  // An empty optional, used for rows whose Bluetooth state is unknown.
  const std::optional<bool> unknown;
  const RouteRow rows[] = {
      {"gateway without diagnostics", true, Diag::none, false, true, true, false, true, false, false, Road::none, true, {}},
      {"gateway without diagnostics, query", true, Diag::none, false, true, true, false, true, true, false, Road::none,
       false, {}},
      {"gateway off", true, Diag::off, true, true, true, true, true, false, false, Road::none, true, {}},
      {"gateway far from the switches", true, Diag::farAway, false, true, true, false, true, false, false, Road::cloud,
       false, {19}},
      {"gateway far, query", true, Diag::farAway, false, true, true, false, true, true, false, Road::cloud, false, {}},
      {"gateway, MP unknown", true, Diag::noMp, false, true, true, false, true, false, false, Road::cloud, false, {}},
      {"gateway and bridge", true, Diag::near, true, true, true, true, true, false, false, Road::cloud, false, {}},
      {"bridge only", false, Diag::none, true, true, false, true, true, false, false, Road::bluetooth, false, {}},
      {"no road, gateway, nothing reachable", false, Diag::none, false, unknown, true, false, false, false, false,
       Road::none, false, {1}},
      {"no road, gateway, Bluetooth on", false, Diag::none, false, true, true, false, false, false, false, Road::none,
       false, {18}},
      {"no road, gateway, Internet", false, Diag::none, false, false, true, false, true, false, false, Road::none,
       false, {18}},
      {"no road, Bluetooth devices, Bluetooth unknown", false, Diag::none, false, unknown, false, true, true, false,
       false, Road::none, false, {3}},
      {"no road, Bluetooth devices, Bluetooth on", false, Diag::none, false, true, false, true, true, false, false,
       Road::none, false, {20}},
      {"no road, nothing configured", false, Diag::none, false, true, false, false, true, false, false, Road::none,
       false, {21}},
      // A master (user commands) tells the person what a tap would, with
      // showStatus false too; a list of queries shows only what it asks for.
      {"list, gateway off, quiet", true, Diag::none, false, true, true, false, true, true, true, Road::none, true, {}},
      {"queries, gateway off, quiet", true, Diag::none, false, true, true, false, true, true, true, Road::none, false,
       {}, true},
      {"queries, gateway off, with status", true, Diag::none, false, true, true, false, true, false, true, Road::none,
       true, {}, true},
      {"list, gateway off, with status", true, Diag::none, false, true, true, false, true, false, true, Road::none,
       true, {}},
      {"list, gateway far, with status", true, Diag::farAway, false, true, true, false, true, false, true, Road::cloud,
       false, {19}},
      {"list, gateway far, quiet", true, Diag::farAway, false, true, true, false, true, true, true, Road::cloud, false,
       {19}},
      {"queries, gateway far, quiet", true, Diag::farAway, false, true, true, false, true, true, true, Road::cloud,
       false, {}, true},
      {"list over the bridge", false, Diag::none, true, true, false, true, true, true, true, Road::bluetooth, false, {}},
      {"list, no road", false, Diag::none, false, true, false, false, true, false, true, Road::none, false, {21}},
  };
  for (const RouteRow& row : rows) {
    SCOPED_TRACE(row.name);
    given(row);
    if (row.list) {
      // For list rows, queries decides whether both commands are status queries or user commands.
      // !row.query is passed as showStatus, so query true means a quiet list.
      const std::optional<CommandModeType> mode = row.queries ? CommandModeType::query : CommandModeType::deviceOp;
      // Two commands, to boards 4 and 5, so a cloud list row expects two envelopes. The last
      // command, (5, 3, 1), is the one the bridge check reads.
      ControlManager::shared().sendCommands({command(4, 2, 0, mode), command(5, 3, 1, mode)}, !row.query);
    } else {
      // The single command matches the list's last command, so one bridge check below works for
      // both shapes.
      ControlManager::shared().sendCommand(
          command(5, 3, 1, row.query ? std::optional(CommandModeType::query) : CommandModeType::deviceOp));
    }
    drain();
    const auto& frame = BLEManager::shared().genericQueryBytesArray;
    EXPECT_EQ(!envelopes().empty(), row.road == Road::cloud);
    // Together with the line above, this demands exactly one envelope per command on the cloud
    // road and none otherwise.
    EXPECT_EQ(envelopes().size(), row.road == Road::cloud ? (row.list ? 2u : 1u) : 0u);
    // Only a bridge row may put 3 and 1 at indexes 2 and 3, the switch and status of the command
    // to board 5. Cloud and none rows must leave the seeded zeros.
    EXPECT_EQ(frame[2] == 3 && frame[3] == 1, row.road == Road::bluetooth);  // the last frame sent
    EXPECT_EQ(screen->codes(), row.codes);
    auto alert = shownAlert();
    EXPECT_EQ(alert != nullptr, row.alert);
    if (alert) {
      EXPECT_EQ(alert->title(), "Connection Unsuccessful");
      EXPECT_EQ(alert->message, "You GW is Off");
      // The alert is closed through its OK action and must be gone after draining, so no alert
      // carries into the next row.
      EXPECT_TRUE(alert->tapAction("OK"));
      drain();
      EXPECT_FALSE(shownAlert());
    }
  }
}

// A master sent through the cloud, then the gateway gone and the bridge
// connected: a tap sent over the bridge takes its board out of the master's
// later cloud passes, which would otherwise undo it.
TEST_F(ControlManagerTest, ATapOverTheBridgeTakesItsBoardOutOfAMasterPendingOnTheCloud) {
  // First stage: a near gateway and no bridge, so the two-board list is sent to the cloud as user
  // commands.
  given({"", true, Diag::near, false, true, true, false, true, false, true, Road::cloud, false, {}});
  ControlManager::shared().sendCommands({command(4, 255, 0), command(5, 255, 0)}, false);
  // The test waits until the cloud has seen one operation request per board before reading the
  // pending list.
  ASSERT_TRUE(razad_test::runUntilRequests(cloud(), "/iot/operation", 2));
  // pending is a reference into the handler, so the size checks after the tap see what the tap
  // removed.
  const auto& pending = InternetCommunicationHandler::shared().originalList;
  ASSERT_EQ(pending.size(), 2u);

  // Second stage: the gateway is gone and only the bridge is up, so the next tap takes the bridge
  // road.
  given({"", false, Diag::none, true, true, false, true, true, false, false, Road::bluetooth, false, {}});
  ControlManager::shared().sendCommand(command(5, 3, 1));
  const auto& frame = BLEManager::shared().genericQueryBytesArray;
  EXPECT_TRUE(frame[2] == 3 && frame[3] == 1) << "the tap went over the bridge";
  ASSERT_EQ(pending.size(), 1u);
  // The tap for board 5 removed board 5's entry, leaving only board 4's.
  EXPECT_EQ(pending.front().deviceID, 4);
}

TEST_F(ControlManagerTest, UnsendableCommandsNeverReachTheBridge) {
  given({"", false, Diag::none, true, true, false, true, true, false, false, Road::none, false, {}});
  ControlObject noId = command(5, 3, 1);
  // The commands refused here are one with no device id, and a list whose statuses are 300 and -1.
  noId.deviceID.reset();
  ControlManager::shared().sendCommand(noId);
  ControlManager::shared().sendCommands({command(5, 3, 300), command(5, 3, -1)}, false);
  // given() seeded index 2 with 0, so a 0 here means none of the three commands replaced the seed.
  EXPECT_EQ(BLEManager::shared().genericQueryBytesArray[2], 0);  // no frame went out
  // The commands are refused without any status code either, even though the bridge is connected.
  EXPECT_TRUE(screen->codes().empty());
}

}  // namespace
}  // namespace connectivity_test
