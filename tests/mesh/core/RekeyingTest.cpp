// Re-keying an associated simulated device: the packet sequences for a new
// key and IV, a new key only, a new IV only and neither, the device switched
// with the new key afterwards, and a device that does not answer.
#include <gtest/gtest.h>

#include "AssociationFixture.hpp"
#include "TestPowerModel.hpp"
#include "mesh/core/NetworkSecurityUpdate.hpp"

namespace mesh_test {
namespace {

using platform::Bytes;

class RekeyingTest : public AssociationFixture {
 protected:
  // Associates the device and returns its DHM key.
  Bytes associated() {
    addDevice();
    auto outcome = associate(code);
    runFor(1.5);
    EXPECT_TRUE(device->isAssociated());
    return outcome->dhmKey;
  }
  std::vector<uint8_t> rekeyingHeard() const {
    std::vector<uint8_t> opcodes;
    for (uint8_t op : device->heard())
      if (op >= 16) opcodes.push_back(op);
    return opcodes;
  }
};

TEST_F(RekeyingTest, SequencesFollowWhatTheDeviceReportsAsCurrent) {
  const Bytes currentIv = {1, 2, 3, 4, 5, 6, 7, 8};  // the fixture's IV
  const Bytes newIv = {9, 9, 9, 9, 1, 1, 1, 1};
  struct Case {
    const char* name;
    std::string passPhrase;
    Bytes iv;
    std::vector<uint8_t> sequence;
  };
  const Case cases[] = {
      {"key and IV", "new lights", newIv, {16, 19, 19, 18, 21}},
      {"key only", "new lights", currentIv, {16, 19, 19, 21}},
      {"IV only", "kitchen lights", newIv, {16, 18, 21}},
      {"neither", "kitchen lights", currentIv, {16, 21}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    buildMesh();
    const Bytes dhm = associated();
    std::vector<uint16_t> done;
    std::vector<platform::Error> failures;
    auto id = MeshServiceApi::sharedInstance().updateNetworkSecurity(
        device->deviceId(), dhm, c.passPhrase, c.iv, [&](uint16_t deviceId, const Bytes&, int) { done.push_back(deviceId); },
        [&](const platform::Error& e) { failures.push_back(e); });
    ASSERT_TRUE(id.has_value());
    runFor(1.0);
    EXPECT_EQ(rekeyingHeard(), c.sequence);
    EXPECT_EQ(done, (std::vector<uint16_t>{device->deviceId()}));
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(device->networkKey(), *DIZMASP::sha256OfNetworkKey(c.passPhrase));
    EXPECT_EQ(device->networkIv(), c.iv);
    EXPECT_EQ(NetworkSecurityUpdate::sharedInstance().state, 7);
    EXPECT_TRUE(NetworkSecurityUpdate::sharedInstance().dhmKey.empty()) << "no key kept after completion";

    // The phone takes the same key and IV and switches the device with them.
    MeshServiceApi::sharedInstance().setNetworkPassPhrase(c.passPhrase);
    MeshServiceApi::sharedInstance().setNetworkIv(c.iv);
    TestPowerModel::addToRegistry();
    std::optional<uint8_t> state;
    TestPowerModel::sharedInstance().setPowerState(device->deviceId(), 1, [&](uint16_t, uint8_t s) { state = s; }, nullptr);
    runFor(1.0);
    EXPECT_EQ(state, std::optional<uint8_t>(1));
    runFor(30);
    EXPECT_TRUE(failures.empty());
  }
}

TEST_F(RekeyingTest, SilentDeviceEndsTheRekeyingWithAFailure) {
  buildMesh();
  const Bytes dhm = associated();
  device->setFault(sim::SimUnassociatedDevice::Fault::Silent);
  std::vector<platform::Error> failures;
  auto id = MeshServiceApi::sharedInstance().updateNetworkSecurity(
      device->deviceId(), dhm, "new lights", Bytes(8, 4), nullptr, [&](const platform::Error& e) { failures.push_back(e); });
  ASSERT_TRUE(id.has_value());
  // The status request is resent every 6 s: 6 resends, the failure at 42 s.
  runFor(41.9);
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(rekeyingHeard(), std::vector<uint8_t>(7, 16));
  runFor(0.2);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].code, 1000);
  EXPECT_EQ(failures[0].userInfo, (platform::Value::Map{{"MeshRequestId", *id}}));
  EXPECT_EQ(NetworkSecurityUpdate::sharedInstance().state, 0);
  EXPECT_EQ(NetworkSecurityUpdate::sharedInstance().matchStatus, -1);
  drain();
  EXPECT_EQ(reports.timeouts, (std::vector<std::optional<int>>{id}));
}

}  // namespace
}  // namespace mesh_test
