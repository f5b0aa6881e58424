// The sensor, actuator and action models against a simulated node behind a
// simulated bridge, on the test clock: values encoded and checked by the
// sensor type table, action records cut into parts, stored and read back,
// a lost part acknowledgement recovered by the transport's resend, and
// beacon payloads and proxy lists written and read in packets.
#include <gtest/gtest.h>

#include "mesh/actions/RangeCheck.hpp"
#include "mesh/actions/ZUZOzevActionToMCP.hpp"
#include "mesh/core/MeshRadioFixture.hpp"
#include "mesh/models/ActionModelApi.hpp"
#include "mesh/models/ActuatorModelApi.hpp"
#include "mesh/models/BeaconModelApi.hpp"
#include "mesh/models/BeaconProxyModelApi.hpp"
#include "mesh/models/MeshModels.hpp"
#include "mesh/models/SensorModelApi.hpp"

namespace models_test {
namespace {

// Each test talks to the fixture's simulated node kNodeId and advances the test clock with runFor.
// The failures vector collects every failure block call.
class SensorActionEndToEndTest : public mesh_test::MeshRadioFixture {
 protected:
  void SetUp() override {
    MeshRadioFixture::SetUp();
    registerMeshModels();
    buildMesh();
  }
  // A value made by the type table's encoding, nullopt when out of bounds.
  static std::optional<DIZsensorValue> tableValue(uint16_t type, long long value) {
    // The table encodes the value for its type and returns nothing when the value lies outside
    // that type's bounds.
    auto payload = RangeCheck::encodeSensorActuatorType(platform::Value(static_cast<long long>(type)),
                                                        platform::Value(value));
    if (!payload) return std::nullopt;
    // The value is built from the encoded payload past its first two bytes, with the type passed
    // separately.
    return DIZsensorValue::initWithEncodedValue(type, platform::ByteView(*payload).subspan(2));
  }
  // The value the type table reads from a value's payload.
  static std::optional<long long> tableReading(const DIZsensorValue& v) {
    platform::Value number;
    // A payload the table cannot decode yields nullopt.
    if (!RangeCheck::decodeSensorActuatorType(v.getPayload(), nullptr, &number)) return std::nullopt;
    return number.asInt();
  }
  std::vector<platform::Error> failures;
  ZUZozevApi::FailureBlock failure = [this](const platform::Error& e) { failures.push_back(e); };
};

TEST_F(SensorActionEndToEndTest, SensorReadAndActuatorSetWithTableBounds) {
  std::vector<DIZsensorValue> read;
  // The simulated node answers a read of type 4 with 45.
  SensorModelApi::sharedInstance().getValue(kNodeId, 4, 0,
                                            [&](uint16_t, const std::vector<DIZsensorValue>& v) { read = v; }, failure);
  runFor(1.0);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(tableReading(read[0]), 45);

  EXPECT_FALSE(tableValue(4, 101));  // above the table's maximum of 100 %
  auto humidity = tableValue(4, 60);
  ASSERT_TRUE(humidity);
  std::vector<DIZsensorValue> acknowledged;
  ActuatorModelApi::sharedInstance().setValue(kNodeId, *humidity,
                                              [&](uint16_t, const DIZsensorValue& v) { acknowledged.push_back(v); },
                                              failure);
  runFor(1.0);
  ASSERT_EQ(acknowledged.size(), 1u);
  EXPECT_EQ(tableReading(acknowledged[0]), 60);
  // The node now stores the single byte 60 for type 4.
  EXPECT_EQ(node->models().sensors().value(4), platform::Bytes{60});

  // A type the node lacks comes back as missing: the request ends, no value.
  std::vector<uint16_t> missing;
  struct Recorder : SensorModelApiDelegate {
    std::vector<uint16_t>* missing;
    void didGetSensorMissing(uint16_t, const std::vector<uint16_t>& t) override { *missing = t; }
  } delegate;
  delegate.missing = &missing;
  SensorModelApi::sharedInstance().addDelegate(&delegate);
  // The success block for missing type 9 must never run. Twenty seconds later there is still no
  // time-out failure, because the missing reply ends the request.
  SensorModelApi::sharedInstance().getValue(kNodeId, 9, 0, [&](uint16_t, const auto&) { FAIL(); }, failure);
  runFor(20);
  EXPECT_EQ(missing, std::vector<uint16_t>{9});
  EXPECT_TRUE(failures.empty());
  SensorModelApi::sharedInstance().removeDelegate(&delegate);
}

TEST_F(SensorActionEndToEndTest, ActionIsStoredInPartsAndReadBack) {
  auto& action = ActionModelApi::sharedInstance();
  ZUZOzevAction power = ZUZOzevAction::initWithPowerSetState(platform::Value(kNodeId), 1, false);
  std::vector<int> stored;
  node->models().actions().loseAcknowledgements(1);  // the first part is answered only when resent
  // Action 7 is a power set triggered 600 seconds ahead, recurring every 60 seconds, 3 times. Its
  // success block gets id 7 once every part is stored.
  action.setActionRelative(kNodeId, 7, power, 600, 60u, 3, [&](uint16_t, uint8_t id) { stored.push_back(id); },
                           failure);
  runFor(10);
  EXPECT_EQ(stored, std::vector<int>{7});
  EXPECT_EQ(node->models().actions().partsReceived(), 4);  // three parts, the first one twice
  auto record = node->models().actions().record(7);
  ASSERT_TRUE(record);
  // The stored record is 17 bytes.
  EXPECT_EQ(record->size(), 17u);

  std::vector<StoredAction> read;
  action.getAction(kNodeId, 7, [&](uint16_t, const StoredAction& a) { read.push_back(a); }, failure);
  runFor(5);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].actionId, 7);
  EXPECT_EQ(read[0].timeType, 5);  // relative, recurring
  EXPECT_EQ(read[0].triggerTime, 600u);
  EXPECT_EQ(read[0].recurringSeconds, 60u);
  EXPECT_EQ(read[0].recurrences, 3);
  ASSERT_TRUE(read[0].action);
  // The action read back is compared through the MCP each one builds, not field by field.
  EXPECT_EQ(ZUZOzevActionToMCP::buildMCP(*read[0].action), ZUZOzevActionToMCP::buildMCP(power));

  std::vector<uint32_t> masks;
  action.getStatus(kNodeId, [&](uint16_t, uint32_t mask, uint8_t) { masks.push_back(mask); }, failure);
  action.deleteAction(kNodeId, {7, 8}, [&](uint16_t, uint32_t mask) { masks.push_back(mask); }, failure);
  runFor(20);
  // Only action 7 is stored, and both the status reply and the delete reply carry bit 6 alone. Id
  // 8, never stored, adds no bit.
  EXPECT_EQ(masks, (std::vector<uint32_t>{1u << 6, 1u << 6}));
  EXPECT_TRUE(failures.empty());
  // Once every part is acknowledged, nothing is left in the transport's retry list.
  EXPECT_TRUE(DAVEDE::sharedInstance().mtlRetryObjects().empty());
}

// The node no longer answers, so the actuator read and the action store each end in a code 1000
// failure within 30 seconds, and neither success block runs.
TEST_F(SensorActionEndToEndTest, ASilentNodeTimesTheRequestsOut) {
  node->setAnswering(false);
  ActuatorModelApi::sharedInstance().getValue(kNodeId, 3, [](uint16_t, const DIZsensorValue&) { FAIL(); }, failure);
  ActionModelApi::sharedInstance().setActionRelative(
      kNodeId, 1, ZUZOzevAction::initWithPowerSetState(platform::Value(kNodeId), 1, false), 1, 0u, 0,
      [](uint16_t, uint8_t) { FAIL(); }, failure);
  runFor(30);
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0].code, 1000);
  EXPECT_EQ(failures[1].code, 1000);
}

TEST_F(SensorActionEndToEndTest, BeaconPayloadWithALostPacketIsResentThenReadBack) {
  auto& beacon = BeaconModelApi::sharedInstance();
  platform::Bytes payload(20);
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i + 1);
  // The 20-byte payload holds 1 to 20, and one of its packets is lost. The write still completes
  // with id 0x0102, and the node ends up with the whole payload.
  node->models().beacons().losePacket(1);
  std::vector<uint16_t> written;
  beacon.setPayload(kNodeId, 0x0102, 0, 5, payload, [&](uint16_t, uint8_t, uint16_t, uint16_t id) { written.push_back(id); },
                    failure);
  runFor(3);
  EXPECT_EQ(written, std::vector<uint16_t>{0x0102});
  EXPECT_EQ(node->models().beacons().payload(5), payload);

  std::vector<platform::Bytes> read;
  beacon.getPayload(kNodeId, 5, [&](uint16_t, uint8_t, uint16_t, uint8_t, const platform::Bytes& p) { read.push_back(p); },
                    failure);
  runFor(20);
  EXPECT_EQ(read, std::vector<platform::Bytes>{payload});
  EXPECT_TRUE(failures.empty());

  // When an acknowledgement is lost instead, the write for 0x0103 gets no success within the
  // payload time-out plus one second. It ends in a single code 1000 failure.
  node->models().beacons().loseAcknowledgements(1);
  beacon.setPayload(kNodeId, 0x0103, 0, 5, payload, [&](auto, auto, auto, auto) { written.push_back(0); }, failure);
  runFor(BeaconModelApi::payloadTimeout() + 1);
  EXPECT_EQ(written.size(), 1u);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].code, 1000);
}

TEST_F(SensorActionEndToEndTest, ProxyListIsWrittenAndReadBackInPackets) {
  auto& proxy = BeaconProxyModelApi::sharedInstance();
  int done = 0;
  // The first call passes true and the second passes false with one device. In the list read back,
  // group 0xC001 is kept apart from the devices, and device 10 from the second call follows 7, 8
  // and 9.
  proxy.addDevices(kNodeId, true, {0xC001, 0x0007, 0x0008, 0x0009}, [&](uint16_t) { ++done; }, failure);
  proxy.addDevices(kNodeId, false, {0x000A}, [&](uint16_t) { ++done; }, failure);
  runFor(2);
  EXPECT_EQ(done, 2);
  std::vector<BeaconProxyDevices> lists;
  proxy.getDevices(kNodeId, [&](uint16_t, const BeaconProxyDevices& l) { lists.push_back(l); }, failure);
  runFor(20);
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].groups, std::vector<uint16_t>{0xC001});
  EXPECT_EQ(lists[0].devices, (std::vector<uint16_t>{7, 8, 9, 10}));
  EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace models_test
