// Whole roads over Bluetooth, as scripts on the test clock: a switch frame
// leaves BLEManager, crosses the simulated bridge to a simulated board, and
// the board's new state comes back as a mesh data block that reaches the
// load's cache row and redraws the screens; batten frames do the same with a
// simulated batten.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "ConnectivityFixture.hpp"
#include "app/model/AppNotifications.hpp"
#include "connectivity/BLEManager.hpp"
#include "connectivity/BattenFrames.hpp"
#include "connectivity/ServiceUtility.hpp"
#include "connectivity/SmartBattenManager.hpp"

namespace connectivity_test {
namespace {

class MeshRoundTripTest : public ConnectivityFixture {};

// A board with a gap in its channels: 0x15 has channels 1, 3 and 5, which
// its state frame shows at positions 0, 2 and 4: the loads of ordinals 1, 3
// and 5, as the cloud numbers them. The switch byte names channels by their
// bits (a load's identifier, 1 << (ordinal - 1)).
TEST_F(MeshRoundTripTest, SwitchingTheChannelsOfABoardWithAGapReachesTheCacheAndRedraws) {
  auto redraws = observe(AppNotification::updateSwitchesUI);
  cacheBoard(5, {1, 3, 5});
  meshWithBridge();
  ASSERT_TRUE(BLEManager::shared().isBridgeConnected);
  auto& board = addNode(5).models().device();
  board.makeSwitchBoard(0x15);  // all off

  struct Step {
    const char* what;
    uint8_t switchByte, value;
    uint8_t controlPad;        // the board's channels afterwards
    int64_t statuses[3];       // the loads of ordinals 1, 3 and 5 afterwards
  };
  const Step steps[] = {
      {"channel 3 on (bit 2)", 0x04, 1, 0x04, {0, 1, 0}},
      {"channel 5 on (bit 4)", 0x10, 1, 0x14, {0, 1, 1}},
      {"channel 5 off", 0x10, 0, 0x04, {0, 1, 0}},
      {"channel 2, which the board lacks", 0x02, 1, 0x04, {0, 1, 0}},
      {"channels 1 and 5 in one byte", 0x11, 1, 0x15, {1, 1, 1}},
      {"channel 3 off", 0x04, 0, 0x11, {1, 0, 1}},
      {"every load off (255)", 0xFF, 0, 0x00, {0, 0, 0}},
      {"every load on (255)", 0xFF, 1, 0x15, {1, 1, 1}},
      {"a query changes nothing", 0x00, 0, 0x15, {1, 1, 1}},
  };
  // The board's answer redraws once its loads' updates are queued, so a read
  // on the cache queue after the redraw sees them.
  size_t answered = 0;
  auto answer = [&](uint8_t switchByte, uint8_t value, const char* what) {
    ASSERT_EQ(BLEManager::shared().sendSwitchCommand(5, switchByte, value, "", 3), MeshSendOutcome::sent);
    runFor(1);
    ASSERT_TRUE(runUntil([&] { return redraws->size() > answered; }, std::string("the board's answer to ") + what));
    answered = redraws->size();
  };
  auto statuses = [&] {
    std::vector<int64_t> out;
    cache().cacheDispatchQueue().sync([&] {
      for (int ordinal : {1, 3, 5}) out.push_back(loadStatus(5, ordinal));
    });
    return out;
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    answer(step.switchByte, step.value, step.what);
    EXPECT_EQ(board.controlPad(), step.controlPad);
    EXPECT_EQ(statuses(), std::vector<int64_t>(std::begin(step.statuses), std::end(step.statuses)));
  }

  // Someone switches channel 1 off at the wall; the next query brings it in.
  ASSERT_TRUE(board.setChannel(1, false));
  EXPECT_FALSE(board.setChannel(2, true));
  answer(0, 0, "the query");
  EXPECT_EQ(statuses(), (std::vector<int64_t>{0, 1, 1}));
}

TEST_F(MeshRoundTripTest, FramesReachASimulatedBattenWhoseAnswersReachTheCache) {
  cacheBatten(21);
  meshWithBridge();
  auto& node = addNode(21);
  node.models().device().makeBatten(0x7F, 0x7F, 100);

  ASSERT_EQ(SmartBattenManager::shared().sendDimming(0x80, 0x7F, 21), MeshSendOutcome::sent);
  EXPECT_EQ(SmartBattenManager::shared().length, 8);
  runFor(1);
  settle();
  ASSERT_EQ(node.models().blocks().size(), 1u);
  EXPECT_EQ(platform::toHex(node.models().blocks()[0]), "a50802807f000050");
  EXPECT_EQ(cachedBatten(21)->warmWhite, 0x80);
  EXPECT_EQ(cachedBatten(21)->dimming, 100);  // the batten still reports level 100

  ASSERT_EQ(SmartBattenManager::shared().sendBattenData(21, BattenFrames::level(20, SmartBattenManager::shared().dim_rgb)),
            MeshSendOutcome::sent);
  runFor(1);
  settle();
  EXPECT_EQ(node.models().device().level(), 20);
  EXPECT_EQ(cachedBatten(21)->intensity, 20);
  EXPECT_EQ(cachedBatten(21)->dimming, 0);

  ASSERT_EQ(SmartBattenManager::shared().sendBattenData(21, {0xA5, 0x04, 0x04, 0xA1}), MeshSendOutcome::sent);
  runFor(1);
  settle();
  EXPECT_EQ(node.replies(), 3u);

  // A frame with a wrong check gets no answer; no pass phrase, no frame.
  SmartBattenManager::shared().sendBattenData(21, {0xA5, 0x06, 0x01, 20, 0, 0});
  PassphraseParameters::clear();
  EXPECT_EQ(SmartBattenManager::shared().sendDimming(1, 2, 21), MeshSendOutcome::notSignedIn);
  runFor(1);
  EXPECT_EQ(node.replies(), 3u);
  EXPECT_EQ(node.models().blocks().size(), 4u);
}

}  // namespace
}  // namespace connectivity_test
