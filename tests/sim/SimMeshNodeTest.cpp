// Simulated mesh nodes on the air: opening and sealing with the network
// key, relaying with TTL, answering power and light with the request's TID,
// and the air's loss, delay and range.
#include <gtest/gtest.h>

#include "mesh/core/DIZMCP.hpp"
#include "platform/RunLoop.hpp"
#include "sim/radio/SimMeshAir.hpp"
#include "sim/radio/SimMeshNode.hpp"
#include "support/AppTest.hpp"

namespace {

using platform::Bytes;

// Hears the air as the phone's bridge would and opens what it hears.
struct Listener : sim::SimMeshMember {
  std::vector<Bytes> heard;
  void receiveFromAir(const Bytes& packet) override { heard.push_back(packet); }
};

class SimMeshNodeTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    razad_test::AppTest::SetUp();
    air = sim::SimMeshAir::create();
    air->join(&listener);
    keys = *MCPKeys::make(key, iv);
  }
  void TearDown() override {
    air->leave(&listener);
    razad_test::AppTest::TearDown();
  }
  std::unique_ptr<sim::SimMeshNode> makeNode(uint16_t id) { return std::make_unique<sim::SimMeshNode>(id, air, key, iv); }

  // A packet from the phone (source 0x8000) sealed with the network key.
  Bytes fromPhone(uint16_t destination, Bytes body, uint8_t ttl = 255, uint8_t sequence = 1) {
    Bytes p = {sequence, 0, 0, 0x00, 0x80, static_cast<uint8_t>(destination), static_cast<uint8_t>(destination >> 8)};
    p.insert(p.end(), body.begin(), body.end());
    Bytes s = *DIZMCP::encryptMcpPayload(p, keys);
    Bytes mac = *DIZMCP::createMacForMCP(s, keys);
    s.insert(s.end(), mac.begin(), mac.end());
    s.push_back(ttl);
    return s;
  }
  Bytes open(const Bytes& packet) { return *DIZMCP::decryptMtlPacket(packet, keys); }

  Bytes key = Bytes(16, 0x42);
  Bytes iv = Bytes{1, 2, 3, 4, 5, 6, 7, 8};
  MCPKeys keys;
  std::shared_ptr<sim::SimMeshAir> air;
  Listener listener;
};

TEST_F(SimMeshNodeTest, PowerSetIsAnsweredWithStateAndTid) {
  auto node = makeNode(5);
  air->transmit(&listener, fromPhone(5, {0x89, 0x01, 0x01, 0x2C}));
  runFor(0.5);
  EXPECT_EQ(node->powerState(), 1);
  ASSERT_EQ(listener.heard.size(), 1u);
  Bytes reply = open(listener.heard[0]);
  EXPECT_EQ(Bytes(reply.begin() + 3, reply.end()), (Bytes{0x05, 0x00, 0x00, 0x80, 0x89, 0x05, 0x01, 0x2C}));
  EXPECT_TRUE(DIZMCP::isMcp(listener.heard[0], keys));
}

TEST_F(SimMeshNodeTest, MessagesTable) {
  auto node = makeNode(5);
  struct Row {
    Bytes body;
    std::optional<Bytes> reply;  // opcode onwards
  };
  const std::vector<Row> rows = {
      {{0x89, 0x00, 0x01}, std::nullopt},                  // set, unacknowledged
      {{0x89, 0x04, 0x11}, Bytes{0x89, 0x05, 0x01, 0x11}},  // get with TID
      {{0x89, 0x04}, Bytes{0x89, 0x05, 0x01, 0x00}},        // get without TID
      {{0x89, 0x03, 0x12}, Bytes{0x89, 0x05, 0x00, 0x12}},  // toggle
      {{0x89, 0x02}, std::nullopt},
      {{0x8A, 0x01, 0x40, 0x13}, Bytes{0x8A, 0x08, 0x01, 0x40, 0xFF, 0xFF, 0xFF, 0x88, 0x13, 0x07, 0x13}},
      {{0x8A, 0x07, 0x14}, Bytes{0x8A, 0x08, 0x01, 0x40, 0xFF, 0xFF, 0xFF, 0x88, 0x13, 0x07, 0x14}},
      {{0xEF, 0x10, 0x01}, std::nullopt},  // not a message it answers
  };
  uint8_t sequence = 1;
  for (const auto& row : rows) {
    listener.heard.clear();
    air->transmit(&listener, fromPhone(5, row.body, 255, sequence++));
    runFor(0.5);
    if (!row.reply) {
      EXPECT_TRUE(listener.heard.empty()) << platform::toHex(row.body);
      continue;
    }
    ASSERT_EQ(listener.heard.size(), 1u) << platform::toHex(row.body);
    Bytes reply = open(listener.heard[0]);
    EXPECT_EQ(Bytes(reply.begin() + 7, reply.end()), *row.reply) << platform::toHex(row.body);
  }
  EXPECT_EQ(node->received().size(), rows.size());
}

TEST_F(SimMeshNodeTest, OtherNetworksAndOtherDestinationsAreNotAnswered) {
  auto node = makeNode(5);
  Bytes foreign = fromPhone(5, {0x89, 0x04, 0x01});
  foreign[10] ^= 0xFF;  // the MAC no longer matches
  air->transmit(&listener, foreign);
  air->transmit(&listener, fromPhone(6, {0x89, 0x04, 0x02}, 1));  // for another node, last hop
  runFor(0.5);
  EXPECT_TRUE(node->received().empty());
  EXPECT_EQ(node->relayed(), 0u);
  EXPECT_TRUE(listener.heard.empty());
}

TEST_F(SimMeshNodeTest, RelaysOnceWithTtlLoweredAndAnswersBroadcasts) {
  auto near = makeNode(5);
  auto far = makeNode(6);
  air->setOutOfRange(&listener, far.get());
  Bytes packet = fromPhone(6, {0x89, 0x04, 0x21}, 3);
  air->transmit(&listener, packet);
  runFor(0.5);
  EXPECT_EQ(near->relayed(), 2u);  // the phone's packet, then the far node's reply
  ASSERT_EQ(far->received().size(), 1u);  // reached through the near node
  // The reply comes back relayed as well: the listener hears the near node's
  // relay of the phone's packet (TTL 2) and of the far node's reply.
  ASSERT_EQ(listener.heard.size(), 2u);
  EXPECT_EQ(listener.heard[0].back(), 2);
  EXPECT_EQ(Bytes(listener.heard[0].begin(), listener.heard[0].end() - 1), Bytes(packet.begin(), packet.end() - 1));
  EXPECT_EQ(listener.heard[1].back(), 254);
  Bytes reply = open(listener.heard[1]);
  EXPECT_EQ(reply.back(), 0x21);
  // A broadcast is answered; with TTL 1 it goes no further than the near node.
  listener.heard.clear();
  air->transmit(&listener, fromPhone(0, {0x89, 0x04, 0x22}, 1, 9));
  runFor(0.5);
  EXPECT_EQ(near->replies(), 1u);
  EXPECT_EQ(far->received().size(), 1u);
  ASSERT_EQ(listener.heard.size(), 1u);
  EXPECT_EQ(open(listener.heard[0]).back(), 0x22);
}

TEST_F(SimMeshNodeTest, LossIsSeededAndDropNextSilencesTransmissions) {
  auto node = makeNode(5);
  air->dropNext(2);
  air->transmit(&listener, fromPhone(5, {0x89, 0x04, 1}, 255, 1));
  air->transmit(&listener, fromPhone(5, {0x89, 0x04, 2}, 255, 2));
  air->transmit(&listener, fromPhone(5, {0x89, 0x04, 3}, 255, 3));
  runFor(0.5);
  EXPECT_EQ(node->received().size(), 1u);

  auto run = [&](uint32_t seed) {
    auto n = makeNode(9);
    air->setLossRate(0.5, seed);
    for (uint8_t i = 0; i < 40; ++i) air->transmit(&listener, fromPhone(9, {0x89, 0x00, 1}, 1, static_cast<uint8_t>(100 + i)));
    runFor(0.5);
    return n->received().size();
  };
  size_t first = run(7);
  EXPECT_GT(first, 5u);
  EXPECT_LT(first, 35u);
  EXPECT_EQ(run(7), first);
}

TEST_F(SimMeshNodeTest, DelayAndSilence) {
  auto node = makeNode(5);
  air->setDelay(0.3);
  node->setReplyDelay(0.1);
  air->transmit(&listener, fromPhone(5, {0x89, 0x04, 1}));
  runFor(0.25);
  EXPECT_TRUE(node->received().empty());
  runFor(0.1);
  EXPECT_EQ(node->received().size(), 1u);
  runFor(0.3);  // the reply goes out at 0.4 s and is heard at 0.7 s
  EXPECT_TRUE(listener.heard.empty());
  runFor(0.1);
  EXPECT_EQ(listener.heard.size(), 1u);
  node->setAnswering(false);
  air->transmit(&listener, fromPhone(5, {0x89, 0x04, 2}, 255, 2));
  runFor(1.0);
  EXPECT_EQ(node->received().size(), 2u);
  EXPECT_EQ(listener.heard.size(), 1u);
}

}  // namespace
