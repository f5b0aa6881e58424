// The tracker, asset, extension, tuning, watchdog and diagnostic models
// against a simulated node behind a simulated bridge, on the test clock.
#include <gtest/gtest.h>

#include "mesh/core/DIZDeviceManager.hpp"
#include "mesh/core/MeshRadioFixture.hpp"
#include "mesh/models/AssetModelApi.hpp"
#include "mesh/models/ExtensionModelApi.hpp"
#include "mesh/models/MeshModels.hpp"
#include "mesh/models/TrackerModelApi.hpp"
#include "mesh/models/TuningModelApi.hpp"
#include "mesh/models/ZIVDiagnosticModelAPI.hpp"
#include "mesh/models/ZIVWatchdogModelAPI.hpp"

namespace models_test {
namespace {

// Radio fixture with the mesh models registered before the mesh is built. `failures` collects
// every error passed to the shared `failure` block, and the tests check it after running the
// clock.
class MaintenanceEndToEndTest : public mesh_test::MeshRadioFixture {
 protected:
  void SetUp() override {
    MeshRadioFixture::SetUp();
    registerMeshModels();
    buildMesh();
  }
  // The phone's own device id, read from the device manager singleton. The tests put it into the
  // tracker's proximity configuration and the asset's state.
  static uint16_t phoneId() { return DIZDeviceManager::sharedInstance().getDeviceIDNumber(); }
  std::vector<platform::Error> failures;
  ZUZozevApi::FailureBlock failure = [this](const platform::Error& e) { failures.push_back(e); };
};

// One delegate for four model interfaces. Each callback appends a text line, so a single vector
// comparison checks both what arrived and the order it arrived in across models.
struct Recorder : TrackerModelApiDelegate, AssetModelApiDelegate, ExtensionModelApiDelegate,
                  ZIVWatchdogModelAPIDelegate {
  std::vector<std::string> events;
  // Prints device, tracker and RSSI in decimal. The expected "report 5 291 196" carries 0x0123 as
  // 291 and 0xC4 as 196.
  void didGetAssetReport(uint16_t d, uint16_t tracker, const AssetSighting& s) override {
    events.push_back("report " + std::to_string(d) + " " + std::to_string(tracker) + " " + std::to_string(s.rssi));
  }
  // The tx power is an int8_t and prints signed, so -4 stays -4. The fourth argument is ignored.
  void didGetAssetAnnounce(uint16_t d, int8_t tx, uint16_t f, uint16_t) override {
    events.push_back("announce " + std::to_string(d) + " " + std::to_string(tx) + " " + std::to_string(f));
  }
  void didGetExtensionConflict(uint16_t d, const std::string& code, uint16_t op, uint8_t reason) override {
    events.push_back("conflict " + std::to_string(d) + " " + code + " " + std::to_string(op) + " " +
                     std::to_string(reason));
  }
  void didGetMessageCustomResponse(uint16_t d, uint16_t op, const platform::Bytes& body) override {
    events.push_back("custom " + std::to_string(d) + " " + std::to_string(op) + " " + std::to_string(body.size()));
  }
  // Prints the `size` argument and the data's length separately, so a test can tell them apart.
  void didGetMessage(uint16_t d, uint8_t size, const platform::Bytes& data) override {
    events.push_back("watchdog " + std::to_string(d) + " " + std::to_string(size) + " " + std::to_string(data.size()));
  }
};

TEST_F(MaintenanceEndToEndTest, TrackerFindsAndReportsAndAnAssetAnnouncesItself) {
  Recorder delegate;
  TrackerModelApi::sharedInstance().addDelegate(&delegate);
  AssetModelApi::sharedInstance().addDelegate(&delegate);
  TrackerModelApi::sharedInstance().setProximityConfigRequest(kNodeId, {-60, -70, -80, 300, 2, 5, phoneId()});
  std::vector<uint16_t> found;
  // The find answer must name asset 0x0123 with RSSI 0xC4. runFor(2) then lets the round trip
  // finish on the test clock.
  TrackerModelApi::sharedInstance().findRequest(kNodeId, 0x0123, [&](uint16_t asset, const AssetSighting& s) {
    found.push_back(asset);
    EXPECT_EQ(s.rssi, 0xC4);
  }, failure);
  runFor(2);
  EXPECT_EQ(found, std::vector<uint16_t>{0x0123});
  std::vector<int> powers;
  // The success block keeps only the tx power of the state the node reports back, which must be
  // the -4 that was set.
  AssetModelApi::sharedInstance().setStateRequest(kNodeId, {600, 0x0005, phoneId(), -4, 3, 10},
                                                  [&](uint16_t, const AssetState& s) { powers.push_back(s.txPower); },
                                                  failure);
  runFor(2);
  EXPECT_EQ(powers, std::vector<int>{-4});
  // The delegates must hear the report before the announce. Both are heard once, with the node's
  // id printed as 5.
  EXPECT_EQ(delegate.events, (std::vector<std::string>{"report 5 291 196", "announce 5 -4 10000"}));
  // Twenty more simulated seconds let any late retry or time-out reach `failures` before it is
  // checked empty.
  runFor(20);
  EXPECT_TRUE(failures.empty());
  // The Recorder lives on the stack while the model interfaces are singletons, so it is removed
  // before the test returns.
  TrackerModelApi::sharedInstance().removeDelegate(&delegate);
  AssetModelApi::sharedInstance().removeDelegate(&delegate);
}

TEST_F(MaintenanceEndToEndTest, ExtensionClaimMeetsTheNodesVendorOpcodeAndVendorRepliesComeBack) {
  Recorder delegate;
  auto& extension = ExtensionModelApi::sharedInstance();
  extension.addDelegate(&delegate);
  // The refusal is synchronous: the failure is already counted without running the clock.
  extension.extensionRequest("vendor", 0x61, 2, failure);  // 0x62 is a standard opcode
  EXPECT_EQ(failures.size(), 1u);
  failures.clear();
  // Teaches the simulated node that 0x9001 is one of its vendor opcodes.
  node->models().maintenance().setVendorOpcodes({0x9001});
  // This claim is answered as a conflict, heard as "conflict 5 vendor 36864 1", where 36864 is
  // 0x9000 and the reason is 1.
  extension.extensionRequest("vendor", 0x9000, 4, failure);
  extension.registerForResponseOpcode(0x8000, 1, failure);  // the node's vendor reply
  // The node's three-byte reply under 0x8000 reaches the delegates as "custom 5 32768 3", since
  // 0x8000 is 32768.
  extension.extensionSendMessage(kNodeId, 0x9001, {1, 2, 3}, failure);
  runFor(2);
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(delegate.events, (std::vector<std::string>{"conflict 5 vendor 36864 1", "custom 5 32768 3"}));
  extension.removeDelegate(&delegate);
}

TEST_F(MaintenanceEndToEndTest, TuningWatchdogAndDiagnosticsAreAnswered) {
  Recorder delegate;
  ZIVWatchdogModelAPI::sharedInstance().addDelegate(&delegate);
  std::vector<int> got;
  // The success block records neighbourId1, the first expected value 0x1234.
  TuningModelApi::sharedInstance().tuningStatsRequest(kNodeId, {}, [&](uint16_t, const TuningStats& s) {
    got.push_back(s.neighbourId1);
  }, failure);
  // The success block records the config's currentScanDutyCycle, which must come back as 6, the
  // last of the six values sent.
  TuningModelApi::sharedInstance().tuningSetConfig(kNodeId, {1, 2, 3, 4, 5, 6}, 1, [&](uint16_t, const TuningConfig& c) {
    got.push_back(static_cast<int>(c.currentScanDutyCycle));
  }, failure);
  // No blocks here: the node's answer is heard only by the watchdog delegate, as "watchdog 5 4 4".
  ZIVWatchdogModelAPI::sharedInstance().setMessage(kNodeId, 4, {9, 9});
  // The success block records the interval, which must echo 0x1234.
  ZIVWatchdogModelAPI::sharedInstance().setInterval(kNodeId, 0x1234, 0x10, [&](uint16_t, uint16_t i, uint16_t) {
    got.push_back(i);
  }, failure);
  // No answer is checked. The node's stored diagnostic bytes are compared directly once the clock
  // has run.
  ZIVDiagnosticModelAPI::sharedInstance().setState(kNodeId, 1, 2, 0xC4, 3);
  // The success block records the stats type (1) and byte 6 of the data (0xA7). `at` throws if
  // fewer than seven bytes come back.
  ZIVDiagnosticModelAPI::sharedInstance().getStats(kNodeId, 0x0102, [&](uint16_t, uint8_t type, const platform::Bytes& d) {
    got.push_back(type);
    got.push_back(d.at(6));
  }, failure);
  runFor(20);
  // The values are expected in the order the requests were issued.
  EXPECT_EQ(got, (std::vector<int>{0x1234, 6, 0x1234, 1, 0xA7}));
  EXPECT_EQ(delegate.events, std::vector<std::string>{"watchdog 5 4 4"});
  EXPECT_EQ(node->models().maintenance().diagnosticState(), (platform::Bytes{0x01, 0x00, 0x02, 0xC4, 0x03}));
  EXPECT_TRUE(failures.empty());
  ZIVWatchdogModelAPI::sharedInstance().removeDelegate(&delegate);
}

}  // namespace
}  // namespace models_test
