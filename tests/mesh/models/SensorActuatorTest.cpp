// The sensor and actuator models: their messages, checks and replies on
// both bearers.
#include <gtest/gtest.h>

#include "ModelTest.hpp"
#include "mesh/models/ActuatorModelApi.hpp"
#include "mesh/models/SensorModelApi.hpp"

namespace models_test {
namespace {

class SensorActuatorTest : public ModelTest {
 protected:
  // The reference value is type 3 with the two encoded bytes 2A 49.
  static DIZsensorValue temperature() { return DIZsensorValue::initWithEncodedValue(3, hex("2A 49")); }
};

// Each delegate call is turned into a string so a test can compare the order and content of calls.
// A missing id is written as -1.
struct SensorRecorder : SensorModelApiDelegate {
  std::vector<std::string> events;
  void didGetSensorMissing(uint16_t d, const std::vector<uint16_t>& t) override {
    events.push_back("missing " + std::to_string(d) + " " + std::to_string(t.size()));
  }
  void didGetSensorTypes(uint16_t, const std::vector<uint16_t>& t, std::optional<int> id) override {
    events.push_back("types " + std::to_string(t.size()) + " " + std::to_string(id.value_or(-1)));
  }
  void didGetSensorState(uint16_t d, uint16_t type, unsigned interval, std::optional<int> id) override {
    events.push_back("state " + std::to_string(d) + " " + std::to_string(type) + " " + std::to_string(interval) + " " +
                     std::to_string(id.value_or(-1)));
  }
  void didGetSensorValue(uint16_t, const std::vector<DIZsensorValue>& v, std::optional<int>) override {
    events.push_back("values " + std::to_string(v.size()));
  }
};

TEST_F(SensorActuatorTest, SensorMessages) {
  auto& sensor = SensorModelApi::sharedInstance();
  // The 0 argument goes out as the two bytes 00 00 after opcode 20.
  sensor.getTypes(5, 0, nullptr, nullptr);
  EXPECT_EQ(lastSent(), hex("05 00 20 00 00"));
  // Type 3 goes out low byte first, and the interval 300 as the single byte 2C.
  sensor.setState(5, 3, 300u, nullptr, nullptr);
  EXPECT_EQ(lastSent(), hex("05 00 22 03 00 2C"));
  // With a second type of 0 and no block, only the first type is sent. With type 4 and a block,
  // the second type follows, then the id as TID.
  sensor.getValue(5, 3, 0, nullptr, nullptr);
  EXPECT_EQ(lastSent(), hex("05 00 27 03 00"));
  auto id = sensor.getValue(5, 3, 4, [](uint16_t, const std::vector<DIZsensorValue>&) {}, nullptr);
  ASSERT_TRUE(id);
  platform::Bytes expected = hex("05 00 27 03 00 04 00");
  expected.push_back(static_cast<uint8_t>(*id));
  EXPECT_EQ(lastSent(), expected);
  // Without acknowledgement no blocks are kept and no TID travels.
  EXPECT_FALSE(sensor.setValue(5, temperature(), std::nullopt, false, [](auto, const auto&) {}, nullptr));
  EXPECT_EQ(lastSent(), hex("05 00 26 03 00 2A 49"));
}

// Every refused call returns no id, sends nothing and files one code 1007 failure. Its userInfo
// maps the method name to the reason and also names the method under Sensor Model Method.
TEST_F(SensorActuatorTest, SensorArgumentErrorsSendNothing) {
  auto& sensor = SensorModelApi::sharedInstance();
  auto range = DIZsensorValue::initWithExternalAirTemperature(280, 290);  // 6-byte payload
  auto humidity = DIZsensorValue::initWithInternalHumidity(45);          // 3-byte payload
  struct Case {
    std::function<std::optional<int>()> call;
    const char* key;
    const char* text;
  };
  std::vector<Case> cases = {
      {[&] { return sensor.setValue(5, std::nullopt, std::nullopt, true, nullptr, failure); }, "setValue",
       "sensor1 and sensor2 cannot be nil"},
      {[&] { return sensor.setValue(5, DIZsensorValue{}, DIZsensorValue{}, true, nullptr, failure); }, "setValue",
       "sensor2 is malformed"},
      // Two values that do not fit in one message are refused, not cut.
      {[&] { return sensor.setValue(5, range, humidity, true, nullptr, failure); }, "setValue",
       "sensor1 and sensor2 together exceed the 8 bytes of one message"},
      {[&] { return sensor.setState(5, 0, 1u, nullptr, failure); }, "setState",
       "sensorType cannot be DIZsensorType_Unused"},
      {[&] { return sensor.getState(5, 0, nullptr, failure); }, "getState", "sensorType cannot be DIZsensorType_Unused"},
      {[&] { return sensor.getValue(5, 0, 3, nullptr, failure); }, "getValue", "sensor1 cannot be DIZsensorType_Unused"},
  };
  for (const Case& c : cases) {
    failures.clear();
    EXPECT_FALSE(c.call());
    ASSERT_EQ(failures.size(), 1u) << c.text;
    EXPECT_EQ(failures[0].code, 1007);
    EXPECT_EQ(failures[0].userInfo, (platform::Value::Map{{c.key, c.text}, {"Sensor Model Method", c.key}}));
  }
  EXPECT_TRUE(sent().empty());
  // A 4-byte and a 4-byte payload exactly fill the 8 bytes: 2 address bytes, the opcode and 8
  // payload bytes make 11.
  sensor.setValue(5, temperature(), *DIZsensorValue::initWithInternalAirTemperature(290), false, nullptr, nullptr);
  EXPECT_EQ(lastSent().size(), 11u);  // 4 + 4 bytes fit
}

TEST_F(SensorActuatorTest, SensorRepliesReachBlocksAndDelegates) {
  auto& sensor = SensorModelApi::sharedInstance();
  SensorRecorder delegate;
  sensor.addDelegate(&delegate);
  std::vector<std::string> done;
  auto state = sensor.getState(0x8001, 3, [&](uint16_t d, uint16_t t, unsigned i) {
    done.push_back(std::to_string(d) + "/" + std::to_string(t) + "/" + std::to_string(i));
  }, nullptr);
  auto types = sensor.getTypes(5, 0, [&](uint16_t, const std::vector<uint16_t>& t) {
    done.push_back("types " + std::to_string(t.at(0)) + "," + std::to_string(t.at(1)));
  }, nullptr);
  std::vector<DIZsensorValue> values;
  auto value = sensor.getValue(5, 3, 0, [&](uint16_t, const std::vector<DIZsensorValue>& v) { values = v; }, nullptr);
  auto missing = sensor.getValue(5, 9, 0, [&](uint16_t, const auto&) { done.push_back("never"); }, nullptr);
  auto tid = [](std::optional<int> id) { return static_cast<uint8_t>(*id); };
  // The state reply goes to group 0x8001: type 3, then the interval byte 1E read as 30, then the
  // request's TID.
  reply(0x8001, {0x24, 0x03, 0x00, 0x1E, tid(state)});
  // The types reply lists 3 and 0x2C (44), then the TID.
  reply(5, {0x21, 0x03, 0x00, 0x2C, 0x00, tid(types)});
  // A second pair whose value would run into the TID ends the list.
  reply(5, {0x28, 0x03, 0x00, 0x2A, 0x49, 0x03, 0x00, 0x2A, tid(value)});
  // Type 9 is reported missing along with 0x2C, so the delegate counts 2. The success block is
  // dropped without being called.
  reply(5, {0x29, 0x09, 0x00, 0x2C, 0x00, tid(missing)});
  EXPECT_EQ(done, (std::vector<std::string>{std::to_string(0x8001) + "/3/30", "types 3,44"}));
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0], DIZsensorValue::initWithEncodedValue(3, hex("2A 49")));
  EXPECT_FALSE(sensor.hasSuccessBlock(*missing));
  EXPECT_EQ(delegate.events,
            (std::vector<std::string>{"state 32769 3 30 " + std::to_string(*state), "types 2 " + std::to_string(*types),
                                      "values 1", "missing 5 2"}));
  // Types replies outside 4 to 11 bytes deliver an empty list.
  reply(5, {0x21, 0x07});
  // Even this short reply passes its last byte, 07, to the delegate as the id.
  EXPECT_EQ(delegate.events.back(), "types 0 7");
  sensor.removeDelegate(&delegate);
}

TEST_F(SensorActuatorTest, SensorOnTheCloud) {
  auto cloud = useCloud();
  auto& sensor = SensorModelApi::sharedInstance();
  std::vector<DIZsensorValue> got;
  sensor.setValue(5, *DIZsensorValue::initWithInternalHumidity(45), std::nullopt, true,
                  [&](uint16_t, const std::vector<DIZsensorValue>& v) { got = v; }, nullptr);
  const RestModelCall& call = cloud->calls.back().call;
  // The cloud path is built from the session's tenant, site and mesh, then the device, the model
  // and the message name.
  EXPECT_EQ(call.path(), "/tenants/tenant-1/sites/site-2/meshes/mesh-3/devices/5/models/sensor/messages/write_value");
  EXPECT_EQ(call.ack, std::optional<bool>(true));
  EXPECT_EQ(call.body, platform::Value(platform::Value::Map{
                           {"Type", 4}, {"Value", platform::Value::Array{45}}, {"Type2", 0}, {"Value2", nullptr}}));
  // The cloud's value array becomes an encoded value of type 4 with the byte 2D (45), the same
  // form as one read over the mesh.
  cloud->complete("value", {platform::Value::Map{{"Type", 4}, {"Value", platform::Value::Array{45}}, {"Type2", 0}}});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], DIZsensorValue::initWithEncodedValue(4, hex("2D")));
  // On the cloud the repeat interval is sent as 300 itself, not in the one-byte form used over the
  // mesh.
  sensor.setState(5, 3, 300u, nullptr, nullptr);
  EXPECT_EQ(cloud->calls.back().call.body,
            platform::Value(platform::Value::Map{{"Type", 3}, {"RepeatInterval", 300}}));
  sensor.getValue(5, 250, 0, nullptr, nullptr);  // the generic typed types have cloud indices of their own
  EXPECT_EQ(cloud->calls.back().call.body, platform::Value(platform::Value::Map{{"Type", 65}, {"Type2", 0}}));
}

TEST_F(SensorActuatorTest, ActuatorMessagesAndReplies) {
  auto& actuator = ActuatorModelApi::sharedInstance();
  struct Recorder : ActuatorModelApiDelegate {
    std::vector<DIZsensorValue> acks;
    std::vector<size_t> typeCounts;
    void didGetActuatorTypes(uint16_t, const std::vector<uint16_t>& t, std::optional<int>) override {
      typeCounts.push_back(t.size());
    }
    void didGetActuatorValueAck(uint16_t, const DIZsensorValue& v, std::optional<int>) override { acks.push_back(v); }
  } delegate;
  actuator.addDelegate(&delegate);
  // Without blocks the set is opcode 32, with no TID and no id. With blocks it is 33, with the id
  // appended as TID.
  EXPECT_FALSE(actuator.setValue(5, temperature(), nullptr, nullptr));
  EXPECT_EQ(lastSent(), hex("05 00 32 03 00 2A 49"));
  std::vector<DIZsensorValue> done;
  auto id = actuator.setValue(5, temperature(), [&](uint16_t, const DIZsensorValue& v) { done.push_back(v); }, failure);
  ASSERT_TRUE(id);
  platform::Bytes expected = hex("05 00 33 03 00 2A 49");
  expected.push_back(static_cast<uint8_t>(*id));
  EXPECT_EQ(lastSent(), expected);
  // An acknowledgement of a type without a known size is dropped whole.
  reply(5, {0x35, 0xC8, 0x00, 0x2A, 0x49, static_cast<uint8_t>(*id)});
  // The block is still waiting after the dropped acknowledgement. The valid one for type 3 then
  // reaches both the block and the delegate and removes the block.
  EXPECT_TRUE(actuator.hasSuccessBlock(*id));
  reply(5, {0x35, 0x03, 0x00, 0x2A, 0x49, static_cast<uint8_t>(*id)});
  EXPECT_EQ(done, std::vector<DIZsensorValue>{temperature()});
  EXPECT_EQ(delegate.acks, std::vector<DIZsensorValue>{temperature()});
  EXPECT_FALSE(actuator.hasSuccessBlock(*id));
  // Type replies of 4, 6, 10 and 11 bytes give 0, 2, 4 and 4 types, so the 11-byte reply still
  // yields only four.
  for (const char* types : {"31 03 00 07", "31 03 00 2C 00 07", "31 01 00 02 00 03 00 04 00 07", "31 01 00 02 00 03 00 04 00 05 07"})
    reply(5, hex(types));
  EXPECT_EQ(delegate.typeCounts, (std::vector<size_t>{0, 2, 4, 4}));
  // Nothing to send: no payload.
  size_t before = sent().size();
  // An empty value and type 0 both send nothing and return no id. Only the type 0 read files a
  // failure: code 1011, under getValue.
  EXPECT_FALSE(actuator.setValue(5, DIZsensorValue{}, [](auto, const auto&) {}, failure));
  EXPECT_FALSE(actuator.getValue(5, 0, nullptr, failure));
  EXPECT_EQ(sent().size(), before);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].code, 1011);
  EXPECT_EQ(failures[0].userInfo.at("getValue"), platform::Value("actuatorType cannot be DIZsensorType_Unused"));
  actuator.removeDelegate(&delegate);
}

TEST_F(SensorActuatorTest, ActuatorOnTheCloudDeliversOnlyToAGivenSuccessBlock) {
  auto cloud = useCloud();
  auto& actuator = ActuatorModelApi::sharedInstance();
  struct Recorder : ActuatorModelApiDelegate {
    int types = 0;
    void didGetActuatorTypes(uint16_t, const std::vector<uint16_t>&, std::optional<int>) override { ++types; }
  } delegate;
  actuator.addDelegate(&delegate);
  // A cloud types result with no success block is not passed to the delegate.
  actuator.getTypes(5, 0, nullptr, nullptr);
  cloud->complete("types", {platform::Value::Map{{"Types", platform::Value::Array{3, 4}}}});
  EXPECT_EQ(delegate.types, 0);
  actuator.setValue(5, temperature(), nullptr, nullptr);
  // On the cloud a set without blocks is marked unacknowledged, and its payload bytes are sent as
  // an array.
  EXPECT_EQ(cloud->calls.back().call.ack, std::optional<bool>(false));
  EXPECT_EQ(cloud->calls.back().call.body,
            platform::Value(platform::Value::Map{{"Type", 3}, {"Value", platform::Value::Array{0x2A, 0x49}}}));
  actuator.removeDelegate(&delegate);
}

}  // namespace
}  // namespace models_test
