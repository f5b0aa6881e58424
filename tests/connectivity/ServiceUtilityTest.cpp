// State coming back: switch state bitmaps into the loads' cached states, the
// order of a board's states from the mesh and from the cloud, the replies
// routed by the sender's cached kind, the gateway's data address, and the
// hex and bit-mask helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ConnectivityFixture.hpp"
#include "app/model/AppNotifications.hpp"
#include "connectivity/PayloadDispatch.hpp"
#include "connectivity/ServiceUtility.hpp"
#include "connectivity/SwitchStateTimes.hpp"
#include "platform/RunLoop.hpp"

namespace connectivity_test {
namespace {

class ServiceUtilityTest : public ConnectivityFixture {
 protected:
  void SetUp() override {
    ConnectivityFixture::SetUp();
    redraws = observe(AppNotification::updateSwitchesUI);
    gatewayPosts = observe(AppNotification::updateGatewayUI);
  }
  std::shared_ptr<std::vector<platform::Value::Map>> redraws, gatewayPosts;
};

// Position b of the frame is channel b + 1, the load of that ordinal: on a
// board with a gap the loads keep their channels (read by rank, 0x15 would
// make channel 3 the load of ordinal 2 and channel 5 that of ordinal 3).
TEST_F(ServiceUtilityTest, SwitchBitmapsSetTheLoadsOfTheirChannels) {
  struct Case {
    uint8_t availability, pad;
    bool initial;                                     // every load's state before the frame
    std::vector<std::pair<int64_t, int64_t>> states;  // (ordinal, state) of the board's loads after it
  } cases[] = {
      // Channels 1, 3 and 5; the load on channel 2 is not in the frame and stays as it was.
      {0x15, 0x10, true, {{1, 0}, {2, 1}, {3, 0}, {5, 1}}},
      {0x15, 0x05, false, {{1, 1}, {3, 1}, {5, 0}}},
      {0xFF, 0x81, false, {{1, 1}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 1}}},
      {0x0C, 0x08, false, {{3, 0}, {4, 1}}},
      {0x00, 0xFF, false, {{1, 0}, {2, 0}}},  // nothing available: nothing written
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.availability));
    ASSERT_TRUE(cache().connection()->run("DELETE FROM devices"));
    std::vector<int64_t> ordinals;
    for (const auto& [ordinal, state] : c.states) ordinals.push_back(ordinal);
    cacheBoard(9, ordinals);
    for (int64_t ordinal : ordinals)
      ASSERT_TRUE(NWCacheStore::updateDeviceStatus(*cache().connection(), ordinal, 9, c.initial, crypto()));
    redraws->clear();
    ServiceUtility::processStateFrame(9, Bytes{0x7E, 0x10, c.pad, c.availability, 0xFF}, std::nullopt);
    settle();
    EXPECT_EQ(redraws->size(), 1u);
    for (const auto& [ordinal, state] : c.states) EXPECT_EQ(loadStatus(9, ordinal), state) << "ordinal " << ordinal;
  }
}

TEST_F(ServiceUtilityTest, ShortOrSenderlessFramesChangeNothing) {
  ServiceUtility::processStateFrame(9, Bytes{0x7E, 0x10, 0x01}, std::nullopt);  // 3 bytes
  ServiceUtility::processStateFrame(0, Bytes{0x7E, 0x10, 0x01, 0x01}, std::nullopt);
  ServiceUtility::processStateFrame(-3, Bytes{0x7E, 0x10, 0x01, 0x01}, std::nullopt);
  ServiceUtility::processStateFrame(9, Bytes{}, std::nullopt);
  ServiceUtility::processStateFrame(9, Bytes{0xA5}, std::nullopt);  // a reply of an unknown sender
  settle();
  EXPECT_TRUE(redraws->empty());
  EXPECT_TRUE(gatewayPosts->empty());
}

TEST_F(ServiceUtilityTest, GatewayDataAddressIsAnnouncedAsItStands) {
  cacheBoard(ServiceUtility::kGatewayDataDeviceId, 0, "GATEWAY");
  cacheBoard(5, 0, "GATEWAY");
  const Bytes state{0x7E, 0x10, 0x00, 0x00};
  const Bytes reply{0xA5, 0x05, 0x09, 0x01};
  ServiceUtility::processStateFrame(ServiceUtility::kGatewayDataDeviceId, state, std::nullopt);
  settle();
  ASSERT_EQ(gatewayPosts->size(), 1u);
  EXPECT_EQ(*(*gatewayPosts)[0].at("data").asBytes(), state);
  EXPECT_EQ(redraws->size(), 1u);  // then handled as a switch state frame

  gatewayPosts->clear();
  ServiceUtility::processStateFrame(ServiceUtility::kGatewayDataDeviceId, reply, std::nullopt);
  ASSERT_EQ(gatewayPosts->size(), 2u);  // once for the address, once for the kind
  EXPECT_EQ(*(*gatewayPosts)[1].at("data").asBytes(), reply);

  gatewayPosts->clear();
  ServiceUtility::processStateFrame(5, reply, std::nullopt);
  EXPECT_TRUE(gatewayPosts->empty());
}

TEST_F(ServiceUtilityTest, RepliesGoToTheHandlerOfTheCachedKind) {
  auto fanRedraws = observe(AppNotification::updateFanUI);
  cacheBatten(11, "LIGHT");
  cacheBoard(12, 0, "FAN");
  cacheBoard(13, 0, "SWITCH");
  ServiceUtility::processStateFrame(11, Bytes{0xA5, 0x04, 0x01, 0x28}, std::nullopt);   // light: level 40
  ServiceUtility::processStateFrame(12, Bytes{0xA5, 0x05, 0x06, 0x03, 0x00}, std::nullopt);
  ServiceUtility::processStateFrame(0, Bytes{0xA5, 0x05, 0x07, 0x02, 0x00}, std::string("hw-12"));  // by hardware uid
  ServiceUtility::processStateFrame(13, Bytes{0xA5, 0x04, 0x01, 0x28}, std::nullopt);   // other kind: dropped
  ServiceUtility::processStateFrame(14, Bytes{0xA5, 0x04, 0x01, 0x28}, std::nullopt);   // no kind: dropped
  settle();
  EXPECT_EQ(cachedBatten(11)->intensity, 40);
  EXPECT_EQ(fanRedraws->size(), 2u);  // the fan manager read both fan replies
  EXPECT_EQ(redraws->size(), 1u);  // the light's level only
}

TEST_F(ServiceUtilityTest, RepliesAreDroppedWhileTheCacheIsClosed) {
  cacheBatten(11);
  platform::UserDefaults::standard().remove("userUid");
  ServiceUtility::processStateFrame(11, Bytes{0xA5, 0x04, 0x01, 0x28}, std::nullopt);
  ServiceUtility::processStateFrame(9, Bytes{0x7E, 0x10, 0x01, 0x01}, std::nullopt);
  settle();
  EXPECT_EQ(redraws->size(), 1u);  // the switch frame still posts
}

// A board's state comes back over the mesh as the board answers, and through
// the cloud as the gateway's record of it, stamped when the gateway heard it
// and handed on for up to 30 seconds. A record heard before the board's later
// answer (the gateway gone quiet, the phone switched over Bluetooth) must not
// turn the rows back to what the board held before. The stamp is in whole
// seconds and the answer's arrival is not: a record of the answer's own second
// that differs from it may be older or newer, so the board (behind a bridge
// here) is asked, and its answer decides.
TEST_F(ServiceUtilityTest, ABoardsStateIsNeverReplacedByOneItGaveEarlier) {
  enum Road { mesh, relayed };
  struct Step {
    double at;       // seconds after the start (a whole second), when the frame comes in
    Road road;
    double heardAt;  // a relayed frame: when the gateway heard it, seconds after the start
    int64_t board;
    uint8_t pad;     // loads 1 and 2 of the board: bits 0 and 1
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    uint8_t board9;        // what board 9 holds, should it be asked
    int64_t load1, load2;  // board 9's loads at the end
    size_t asked;          // state queries board 9 was sent
  } cases[] = {
      {"a record heard before the board's answer", {{10, mesh, 0, 9, 0x01}, {20, relayed, 0, 9, 0x02}}, 0x01, 1, 0, 0},
      {"a record heard after the board's answer", {{10, mesh, 0, 9, 0x01}, {20, relayed, 15, 9, 0x02}}, 0x02, 0, 1, 0},
      {"the board's answer after a record", {{5, relayed, 0, 9, 0x02}, {10, mesh, 0, 9, 0x01}}, 0x01, 1, 0, 0},
      {"an older record after a newer one", {{10, relayed, 5, 9, 0x01}, {12, relayed, 0, 9, 0x02}}, 0x01, 1, 0, 0},
      {"the same record again", {{5, relayed, 3, 9, 0x03}, {25, relayed, 3, 9, 0x03}}, 0x03, 1, 1, 0},
      {"another board's answer", {{10, mesh, 0, 10, 0x01}, {20, relayed, 0, 9, 0x02}}, 0x02, 0, 1, 0},
      // Stamped N, the answer at N + 0.3: the gateway heard it in the same second.
      {"a newer record in the second of the answer",
       {{10.3, mesh, 0, 9, 0x01}, {10.8, relayed, 10, 9, 0x02}}, 0x02, 0, 1, 1},
      {"an older record in the second of the answer",
       {{10.3, mesh, 0, 9, 0x01}, {10.8, relayed, 10, 9, 0x02}}, 0x01, 1, 0, 1},
      {"the answer's own state in its second", {{10.3, mesh, 0, 9, 0x01}, {10.8, relayed, 10, 9, 0x01}}, 0x01, 1, 0, 0},
      {"a record of the second before the answer's",
       {{10.3, mesh, 0, 9, 0x01}, {10.8, relayed, 9, 9, 0x02}}, 0x02, 1, 0, 0},
      {"a record of the second after the answer's",
       {{10.3, mesh, 0, 9, 0x01}, {11.2, relayed, 11, 9, 0x02}}, 0x01, 0, 1, 0},
  };
  cacheBoard(9, 2);
  cacheBoard(10, 2);
  meshWithBridge();
  auto& node = addNode(9);
  const auto queries = [&node] {
    return std::count(node.models().blocks().begin(), node.models().blocks().end(),
                      Bytes{0x7E, 0x10, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SwitchStateTimes::shared().forget();
    for (int64_t board : {9, 10})
      for (int64_t ordinal : {1, 2})
        ASSERT_TRUE(NWCacheStore::updateDeviceStatus(*cache().connection(), ordinal, board, false, crypto()));
    node.models().device().makeSwitchBoard(0x03, c.board9);
    const auto askedBefore = queries();
    runFor(std::ceil(platform::RunLoop::main().now()) + 1 - platform::RunLoop::main().now());
    const double start = platform::RunLoop::main().now();
    ASSERT_EQ(start, std::floor(start));
    for (const auto& step : c.steps) {
      runFor(start + step.at - platform::RunLoop::main().now());
      const Bytes frame{0x7E, 0x10, step.pad, 0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
      if (step.road == mesh) {
        ServiceUtility().processRecievedDataFromMeshWithDeviceId(step.board, frame);
      } else {
        Payload record;
        record.OC = 1;
        record.DT = 1;
        record.DID = std::to_string(step.board);
        record.PL = platform::toHex(frame);
        record.TS = start + step.heardAt;
        dispatchPayload(record);
      }
      settle();
    }
    // The question, if one was asked, and the board's answer over the bridge.
    for (int i = 0; i < 4; ++i) {
      runFor(0.5);
      settle();
    }
    EXPECT_EQ(static_cast<size_t>(queries() - askedBefore), c.asked);
    EXPECT_EQ(loadStatus(9, 1), c.load1);
    EXPECT_EQ(loadStatus(9, 2), c.load2);
  }
}

TEST(ServiceUtilityHelpers, HexTextAndSwitchBitMask) {
  EXPECT_EQ(ServiceUtility::hexStringToBytes("0A1b"), (Bytes{0x0A, 0x1B}));
  EXPECT_EQ(ServiceUtility::hexStringToBytes(""), Bytes{});
  EXPECT_FALSE(ServiceUtility::hexStringToBytes("0A1"));
  EXPECT_FALSE(ServiceUtility::hexStringToBytes("zz"));
  EXPECT_FALSE(ServiceUtility::hexStringToBytes("0Az1"));
  const std::pair<int64_t, uint8_t> masks[] = {{0, 0}, {1, 1}, {2, 2}, {5, 16}, {8, 128}, {9, 0}, {-1, 0}};
  for (const auto& [n, mask] : masks) EXPECT_EQ(switchBitMask(n), mask) << n;
}

}  // namespace
}  // namespace connectivity_test
