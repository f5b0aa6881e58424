// The model interfaces against a simulated node behind a simulated bridge:
// each message through the transport and the air to the node, the node's
// answer back through the bridge, the transport and the router, on the test
// clock.
#include <gtest/gtest.h>

#include "mesh/core/MeshRadioFixture.hpp"
#include "mesh/models/ConfigModelApi.hpp"
#include "mesh/models/DataModelApi.hpp"
#include "mesh/models/GroupModelApi.hpp"
#include "mesh/models/LightModelApi.hpp"
#include "mesh/models/MeshModels.hpp"
#include "mesh/models/PingModelApi.hpp"
#include "mesh/models/PowerModelApi.hpp"
#include "mesh/models/TimeModelApi.hpp"

namespace models_test {
namespace {

// Radio fixture with the models registered before the mesh is built; `failures` collects errors
// from the shared failure block.
class ModelsEndToEndTest : public mesh_test::MeshRadioFixture {
 protected:
  void SetUp() override {
    MeshRadioFixture::SetUp();
    registerMeshModels();
    buildMesh();
  }
  // Every request ended by its answer: nothing left to resend or time out.
  void expectSettled() {
    // The retry list is checked before running on: once every answer has arrived, nothing should
    // be waiting for a resend.
    EXPECT_TRUE(DAVEDE::sharedInstance().mtlRetryObjects().empty());
    // Twenty more simulated seconds, so a late time-out would show up in `failures` or in the
    // central's time-outs.
    runFor(20);
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(central->timeouts.empty());
  }
  std::vector<platform::Error> failures;
  ZUZozevApi::FailureBlock failure = [this](const platform::Error& e) { failures.push_back(e); };
};

TEST_F(ModelsEndToEndTest, PowerLevelAndColourAreSetAndReadBack) {
  std::vector<uint8_t> powers;
  PowerModelApi::sharedInstance().setPowerState(kNodeId, 1, [&](uint16_t, uint8_t s) { powers.push_back(s); }, failure);
  auto& light = LightModelApi::sharedInstance();
  light.setLevel(kNodeId, 0x40, true);  // unacknowledged: no answer
  // Colour 10, 20, 30 with alpha 200. The node's light level then reads 200, the alpha of this
  // colour.
  light.setColor(kNodeId, LightColor::fromBytes(10, 20, 30, 200), 0, nullptr, nullptr);
  runFor(1.0);
  EXPECT_EQ(node->powerState(), 1);
  EXPECT_EQ(node->lightLevel(), 200);
  std::vector<std::vector<long long>> states;
  // Components are truncated to integers before comparison. The expected row also carries the
  // power state 1 set above.
  light.getState(kNodeId, [&](uint16_t d, const LightColor& c, uint8_t power, uint32_t, uint8_t) {
    states.push_back({d, LightColor::truncated(c.red), LightColor::truncated(c.green), LightColor::truncated(c.blue),
                      LightColor::truncated(c.alpha), power});
  }, failure);
  std::vector<uint8_t> whites;
  // The success block must receive the white value 0x33 that was sent.
  light.setWhite(kNodeId, 0x33, 5, [&](uint16_t, uint8_t w) { whites.push_back(w); }, failure);
  runFor(1.0);
  EXPECT_EQ(powers, std::vector<uint8_t>{1});
  EXPECT_EQ(states, (std::vector<std::vector<long long>>{{kNodeId, 10, 20, 30, 200, 1}}));
  EXPECT_EQ(whites, std::vector<uint8_t>{0x33});
  expectSettled();
}

TEST_F(ModelsEndToEndTest, DataStreamReachesTheNodeWholeAndACommandBlockComesBackAsState) {
  // 37 bytes with value 3*i. The largest, at i = 36, is 108, so no value wraps.
  platform::Bytes data(37);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(3 * i);
  std::vector<platform::Bytes> done;
  auto& model = DataModelApi::sharedInstance();
  // The success block must get the whole stream back, and the node must hold exactly one stream
  // equal to it.
  model.sendData(kNodeId, data, [&](uint16_t, const platform::Bytes& d) { done.push_back(d); }, failure);
  runFor(2.0);
  EXPECT_EQ(done, std::vector<platform::Bytes>{data});
  EXPECT_EQ(node->models().streams(), std::vector<platform::Bytes>{data});

  struct Recorder : DataModelApiDelegate {
    std::vector<std::tuple<uint16_t, uint16_t, platform::Bytes>> blocks;
    void didReceiveBlockData(uint16_t destination, uint16_t source, const platform::Bytes& d) override {
      blocks.emplace_back(destination, source, d);
    }
  } delegate;
  model.addDelegate(&delegate);
  // This ten-byte frame starting 0x0A comes back to the delegate as block data, from kNodeId to
  // the default source id. No success block is given.
  platform::Bytes frame = {0x0A, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  model.sendData(kNodeId, frame, nullptr, failure);
  runFor(1.0);
  ASSERT_EQ(delegate.blocks.size(), 1u);
  EXPECT_EQ(delegate.blocks[0], std::make_tuple(DAVEDE::kDefaultSourceId, kNodeId, frame));
  expectSettled();
}

TEST_F(ModelsEndToEndTest, PingConfigGroupAndTime) {
  // The node will report TTL 3 and RSSI 0xC4 for pings, expected below as 3 and 196.
  node->models().setPingReception(3, 0xC4);
  std::vector<int> ping;
  // The success block keeps the first and last data bytes (1 and 4), the TTL and the RSSI.
  PingModelApi::sharedInstance().ping(kNodeId, {1, 2, 3, 4}, 5, [&](uint16_t, const platform::Bytes& d, uint8_t ttl,
                                                                    uint8_t rssi) { ping = {d[0], d[3], ttl, rssi}; },
                                      failure);
  platform::Bytes hash;
  ConfigModelApi::sharedInstance().discoverDevice(kNodeId, [&](uint16_t, const platform::Bytes& h) { hash = h; },
                                                  failure);
  // For model 3 the node reports four groups, the value `groups` must hold.
  node->models().setGroupCount(3, 4);
  int groups = -1;
  GroupModelApi::sharedInstance().getNumModelGroupIds(kNodeId, 3, [&](uint16_t, uint8_t, uint8_t n) { groups = n; },
                                                      failure);
  runFor(1.0);
  EXPECT_EQ(ping, (std::vector<int>{1, 4, 3, 196}));
  EXPECT_EQ(hash, node->models().deviceHash());
  EXPECT_EQ(groups, 4);

  // The packet count is recorded first, so only the broadcast's own packets are counted.
  bridge->clearWrites();
  size_t before = bridge->packetsFromPhone().size();
  TimeModelApi::sharedInstance().broadcastTimeWithCurrentTime(1000, 4, 1u);
  runFor(0.5);
  const auto& packets = bridge->packetsFromPhone();
  // The broadcast adds five packets from the phone, and each must end in a TTL byte of 0.
  ASSERT_EQ(packets.size(), before + 5);
  for (size_t i = before; i < packets.size(); ++i) EXPECT_EQ(packets[i].back(), 0) << "TTL of broadcast " << i;
  expectSettled();
}

}  // namespace
}  // namespace models_test
