// The demo home's gateway between the cloud and the mesh: a switch command the
// cloud relays reaches its board on the air, and the cloud's answer to it is
// a command answer, the board's state frame with its DID, once the gateway
// has heard the board; while the gateway is quiet, the cloud's offline error.
#include "sim/home/DemoGateway.hpp"

#include <gtest/gtest.h>

#include "platform/RunLoop.hpp"
#include "sim/radio/SimMeshAir.hpp"
#include "sim/radio/SimMeshGateway.hpp"
#include "sim/radio/SimMeshNode.hpp"
#include "support/AppTest.hpp"

namespace {

using platform::Bytes;
using platform::Json;

class DemoGatewayTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    sim::SimulatedCloud::prepareClient();
    cloud = std::make_unique<sim::SimulatedCloud>();
    air = sim::SimMeshAir::create();
    board = std::make_unique<sim::SimMeshNode>(kBoard, air, key, iv);
    board->models().device().makeSwitchBoard(0x15);  // channels 1, 3 and 5
    gateway = std::make_unique<sim::DemoGateway>(*cloud, nullptr, /*quiet=*/false, air, key, iv);
  }
  void TearDown() override {
    gateway.reset();
    board.reset();
    cloud.reset();
    AppTest::TearDown();
  }

  // The switch frame of a switch byte and a value.
  static Bytes frame(uint8_t switchByte, uint8_t value) {
    Bytes bytes{0x7e, 0x10, switchByte, value};
    bytes.resize(10, 0xff);
    return bytes;
  }
  // A switch command as the phone posts it: switch byte, value.
  static Json envelope(uint8_t switchByte, uint8_t value) {
    Json payload = {{"OC", 1}, {"SID", 32768}, {"DID", kBoard}, {"DT", 1},
                    {"PL", platform::toHex(frame(switchByte, value))}, {"TS", 1}, {"P1", ""}};
    return {{"deviceUid", "board"}, {"DID", kBoard}, {"src", 1}, {"opType", "command"},
            {"entityType", "SmartDevice"}, {"payload", payload.dump()}};
  }
  // A Wi-Fi fan's command, which no gateway carries.
  static Json fanCommand() {
    Json fan = envelope(0x04, 0);
    fan["payload"] = Json{{"OC", 11}, {"DT", 2}, {"DID", "aa:bb"}, {"PL", "a50506"}}.dump();
    return fan;
  }
  // The cloud's answer to a posted command (nothing: its plain answer).
  std::optional<Json> post(const Json& command) {
    return cloud->withData([&](sim::CloudData& data) { return data.commandRelay(command); });
  }

  static constexpr uint16_t kBoard = 5;
  static constexpr uint32_t kBlockSend = 0x73;
  const Bytes key = Bytes(16, 0x42);
  const Bytes iv = Bytes{1, 2, 3, 4, 5, 6, 7, 8};
  std::unique_ptr<sim::SimulatedCloud> cloud;
  std::shared_ptr<sim::SimMeshAir> air;
  std::unique_ptr<sim::SimMeshNode> board;
  std::unique_ptr<sim::DemoGateway> gateway;
};

TEST_F(DemoGatewayTest, ARelayedCommandIsAnsweredWithTheBoardsStateAndItsDid) {
  // Not heard yet: the cloud's plain answer, which names no board.
  EXPECT_FALSE(post(envelope(0x04, 1)));
  runFor(1);
  EXPECT_EQ(board->models().device().controlPad(), 0x04);

  const auto answer = post(envelope(0x10, 1));
  ASSERT_TRUE(answer);
  EXPECT_EQ((*answer)["code"], "200");
  const auto payload = platform::parseJson((*answer)["payload"].get<std::string>());
  ASSERT_TRUE(payload);
  EXPECT_EQ((*payload)["DID"], "5");
  EXPECT_EQ((*payload)["DT"], 1);
  EXPECT_EQ((*payload)["PL"], "7e100415ffffffffffff");  // the state the gateway heard: channel 3 on
  EXPECT_TRUE((*payload)["TS"].is_number());
  runFor(1);
  EXPECT_EQ(board->models().device().controlPad(), 0x14);

  // Anything but a switch command is left to the cloud.
  EXPECT_FALSE(post(fanCommand()));
}

// A quiet gateway relays nothing; the cloud, which cannot reach the board
// through it, answers a switch command with its offline error, heard board
// or not, and leaves every other command to what was installed before.
TEST_F(DemoGatewayTest, WhileQuietASwitchCommandIsAnsweredOfflineAndGoesNowhere) {
  ASSERT_FALSE(post(envelope(0x01, 1)));
  runFor(1);
  ASSERT_EQ(board->models().device().controlPad(), 0x01) << "the gateway relays while it answers";
  ASSERT_TRUE(post(envelope(0x01, 1))) << "heard: the board's state";

  gateway->setQuiet(true);
  for (uint8_t switchByte : {0x04, 0x10}) {
    const auto answer = post(envelope(switchByte, 1));
    ASSERT_TRUE(answer) << int(switchByte);
    EXPECT_EQ((*answer)["code"], "404");
    EXPECT_FALSE(answer->contains("payload"));
    const auto error = platform::parseJson((*answer)["message"].get<std::string>());
    ASSERT_TRUE(error);
    EXPECT_EQ((*error)["errorCode"], 404103);
    EXPECT_EQ((*error)["message"], "Device is offline");
  }
  EXPECT_FALSE(post(fanCommand()));
  runFor(1);
  EXPECT_EQ(board->models().device().controlPad(), 0x01);

  gateway->setQuiet(false);
  const auto back = post(envelope(0x04, 1));
  ASSERT_TRUE(back);
  EXPECT_EQ((*back)["code"], "200");
  runFor(1);
  EXPECT_EQ(board->models().device().controlPad(), 0x05);
}

// The phone (mesh address 32768) has switched the board over a bridge, its
// packets numbered from 1 as the gateway's own are; the board, which drops
// what it has heard before, still takes each command the gateway relays.
TEST_F(DemoGatewayTest, ItsPacketsOnTheAirAreItsOwnNeverThePhones) {
  sim::SimMeshNode phone(0x8000, air, key, iv);
  phone.setAnswering(false);
  phone.send(kBoard, kBlockSend, frame(0x01, 1));
  phone.send(kBoard, kBlockSend, frame(0x01, 0));
  runFor(1);
  ASSERT_EQ(board->models().device().controlPad(), 0x00);

  post(envelope(0x01, 1));  // the gateway's first packet: the same frame as the phone's first
  runFor(1);
  EXPECT_EQ(board->models().device().controlPad(), 0x01);
  ASSERT_FALSE(board->received().empty());
  EXPECT_EQ(board->received().back().source, sim::SimMeshGateway::kMeshAddress);
}

}  // namespace
