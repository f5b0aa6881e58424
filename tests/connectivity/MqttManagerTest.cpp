// The cloud command envelopes, held to their member sets, kinds and values.
#include <gtest/gtest.h>

#include <set>

#include "ConnectivityTest.hpp"
#include "connectivity/MqttManager.hpp"
#include "platform/RunLoop.hpp"

namespace connectivity_test {
namespace {

using platform::Json;

// Collects only the top-level member names, so the tests compare member sets whatever order the
// JSON keeps.
std::set<std::string> keysOf(const Json& object) {
  std::set<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.insert(key);
  return keys;
}

class MqttManagerTest : public ConnectivityTest {};

TEST_F(MqttManagerTest, SwitchBoardEnvelope) {
  // The pinned clock makes TS predictable: 1'700'000'000.0 gives the integer 1'700'000'000.
  platform::RunLoop::main().useTestClock(1'700'000'000.0);
  Json envelope = MqttManager::makeCommandJSON(command(5, 2, 1));
  EXPECT_EQ(keysOf(envelope), (std::set<std::string>{"deviceUid", "DID", "src", "opType", "entityType", "payload"}));
  EXPECT_EQ(envelope["deviceUid"], "load-5-2");
  EXPECT_EQ(envelope["DID"], 5);
  EXPECT_EQ(envelope["src"], 1);
  EXPECT_EQ(envelope["opType"], "command");
  EXPECT_EQ(envelope["entityType"], "SmartDevice");
  // The payload travels as JSON text inside the envelope, and payloadOf parses it back.
  ASSERT_TRUE(envelope["payload"].is_string());
  Json payload = payloadOf(envelope);
  // PL is 7e10, then the switch byte and the status as two hex digits each, then six ff bytes:
  // switch 2 with status 1 gives 7e100201ffffffffffff.
  Json expected = {{"OC", 1},  {"SID", 32768}, {"DID", 5},  {"DT", 1}, {"PL", "7e100201ffffffffffff"},
                   {"TS", 1'700'000'000}, {"P1", ""}, {"MAC", ""}};
  EXPECT_EQ(keysOf(payload), keysOf(expected));
  // Kinds are compared as well as values, so a DID sent as text, or a P1 sent as a number, fails.
  for (const auto& [key, value] : expected.items()) {
    EXPECT_EQ(payload[key], value) << key;
    EXPECT_EQ(payload[key].is_string(), value.is_string()) << key;
  }
}

TEST_F(MqttManagerTest, SwitchFrameTextPerCommand) {
  struct Case {
    uint8_t withSwitch;
    int64_t status;
    const char* pl;
  } cases[] = {{255, 1, "7e10ff01ffffffffffff"}, {255, 0, "7e10ff00ffffffffffff"}, {0, 0, "7e100000ffffffffffff"},
               {8, 1, "7e100801ffffffffffff"}};
  for (const auto& c : cases)
    EXPECT_EQ(payloadOf(MqttManager::makeCommandJSON(command(5, c.withSwitch, c.status)))["PL"], c.pl);
}

TEST_F(MqttManagerTest, MissingFieldsAndTimeStampRounding) {
  ControlObject bare = command(9, 1, 1);
  // A missing entityType or deviceUid becomes empty text, but a missing deviceID gives an empty
  // object and no envelope.
  bare.entityType.reset();
  bare.deviceUid.reset();
  Json envelope = MqttManager::makeCommandJSON(bare);
  EXPECT_EQ(envelope["entityType"], "");
  EXPECT_EQ(envelope["deviceUid"], "");
  bare.deviceID.reset();
  EXPECT_EQ(MqttManager::makeCommandJSON(bare), Json::object());

  // TS rounds to the nearest second: .5 gives ...001, .99 after another 0.49 s still gives ...001,
  // and 1.99 after one more second gives ...002.
  platform::RunLoop::main().useTestClock(1'700'000'000.5);  // half-way: the later second
  EXPECT_EQ(payloadOf(MqttManager::makeCommandJSON(command(5, 1, 1)))["TS"], 1'700'000'001);
  runFor(0.49);
  EXPECT_EQ(payloadOf(MqttManager::makeCommandJSON(command(5, 1, 1)))["TS"], 1'700'000'001);
  runFor(1.0);
  EXPECT_EQ(payloadOf(MqttManager::makeCommandJSON(command(5, 1, 1)))["TS"], 1'700'000'002);
}

TEST_F(MqttManagerTest, WifiFanEnvelopeForms) {
  platform::RunLoop::main().useTestClock(1'700'000'000.0);
  WifiFanCommunication fan;
  fan.destinationId = "AA:BB:CC:DD:EE:FF";
  fan.deviceUid = "fan-1";
  fan.payload = "a5080201";
  // With no opCode and the flag false, OC is empty text, there is no PL, and TS stays a float.
  Json first = MqttManager::makeWifiFanJSON(fan, false);
  EXPECT_EQ(keysOf(first), (std::set<std::string>{"deviceUid", "src", "entityType", "opType", "payload"}));
  EXPECT_EQ(first["entityType"], "WifiFan");
  Json p1 = payloadOf(first);
  EXPECT_EQ(keysOf(p1), (std::set<std::string>{"OC", "DT", "SID", "DID", "MAC", "TS", "P1"}));
  EXPECT_EQ(p1["OC"], "");  // no operation code: empty text, not 0
  EXPECT_EQ(p1["DT"], 2);
  EXPECT_EQ(p1["SID"], "");
  EXPECT_EQ(p1["DID"], "AA:BB:CC:DD:EE:FF");
  EXPECT_TRUE(p1["TS"].is_number_float());
  EXPECT_EQ(p1["TS"].get<double>(), 1'700'000'000.0);

  // With opCode kSetState and the flag true, OC is 11, PL carries the fan payload, and TS is a
  // whole number; both inputs change at once, so neither one alone is tied to the TS kind.
  fan.opCode = WifiFanCommunication::kSetState;
  Json p2 = payloadOf(MqttManager::makeWifiFanJSON(fan, true));
  EXPECT_EQ(keysOf(p2), (std::set<std::string>{"OC", "DT", "SID", "DID", "MAC", "PL", "TS", "P1"}));
  EXPECT_EQ(p2["OC"], 11);
  EXPECT_EQ(p2["PL"], "a5080201");
  EXPECT_TRUE(p2["TS"].is_number_integer());
}

TEST_F(MqttManagerTest, GatewayRequestsNameTheDeviceTypeTwoWays) {
  // Operation code 4 names the device type under DTB and operation code 8 under DT; a missing uid
  // still builds a request.
  Json state = MqttManager::makeGatewayJSON(std::string("gw-1"), 4);
  EXPECT_EQ(keysOf(state), (std::set<std::string>{"deviceUid", "src", "opType", "entityType", "payload"}));
  EXPECT_EQ(state["entityType"], "SmartGateway");
  Json p4 = payloadOf(state);
  Json p8 = payloadOf(MqttManager::makeGatewayJSON(std::nullopt, 8));
  EXPECT_EQ(p4["OC"], 4);
  EXPECT_EQ(p4["DTB"], 1);
  EXPECT_FALSE(p4.contains("DT"));
  EXPECT_EQ(p8["OC"], 8);
  EXPECT_EQ(p8["DT"], 1);
  EXPECT_FALSE(p8.contains("DTB"));
  for (const Json& p : {p4, p8}) {
    EXPECT_EQ(p["SID"], 32768);
    EXPECT_EQ(p["DID"], 0);
    EXPECT_EQ(p.size(), 8u);
  }
}

TEST_F(MqttManagerTest, RebootIsPostedTwiceAndUnsendableCommandsNever) {
  setNetwork(true);
  WifiFanCommunication reboot;
  reboot.opCode = WifiFanCommunication::kReboot;
  // One reboot call posts two envelopes.
  MqttManager::sendWifiFanCommand(reboot, false);
  drain();
  EXPECT_EQ(envelopes().size(), 2u);

  cloud().clearRequests();
  // A command with no deviceID, a status of 256 and a status of -1 are all refused, so of the five
  // commands only board 6's is posted.
  ControlObject noId = command(5, 1, 1);
  noId.deviceID.reset();
  MqttManager::sendCommand(noId);
  MqttManager::sendCommand(command(5, 1, 256));  // a value that does not fit the frame
  MqttManager::sendCommandList({noId, command(6, 255, 1), command(7, 255, -1)}, true);
  drain();
  auto posted = envelopes();
  ASSERT_EQ(posted.size(), 1u);  // never an empty object, never a cut value
  EXPECT_EQ(posted[0]["DID"], 6);
}

}  // namespace
}  // namespace connectivity_test
