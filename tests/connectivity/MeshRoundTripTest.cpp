// Whole roads over Bluetooth, as scripts on the test clock: a switch frame
// leaves BLEManager, crosses the simulated bridge to a simulated board, and
// the board's new state comes back as a mesh data block that reaches the
// load's cache row and redraws the screens; batten frames do the same with a
// simulated batten.
#include <gtest/gtest.h>

#include "ConnectivityFixture.hpp"
#include "app/model/AppNotifications.hpp"
#include "connectivity/BLEManager.hpp"
#include "connectivity/BattenFrames.hpp"
#include "connectivity/ServiceUtility.hpp"
#include "connectivity/SmartBattenManager.hpp"

namespace connectivity_test {
namespace {

class MeshRoundTripTest : public ConnectivityFixture {};

TEST_F(MeshRoundTripTest, SwitchingALoadOfASimulatedBoardReachesTheCacheAndRedraws) {
  auto redraws = observe(AppNotification::updateSwitchesUI);
  cacheBoard(5, 3);
  meshWithBridge();
  ASSERT_TRUE(BLEManager::shared().isBridgeConnected);
  auto& board = addNode(5).models().device();
  board.makeSwitchBoard(0x15);  // loads at positions 0, 2 and 4, all off

  // The user turns load 2 on.
  ASSERT_EQ(BLEManager::shared().sendSwitchCommand(5, 2, 1, "5-2", 3), MeshSendOutcome::sent);
  runFor(1);
  settle();
  EXPECT_TRUE(board.load(2));
  EXPECT_EQ(board.controlPad(), 0x04);
  EXPECT_EQ(loadStatus(5, 1), 0);
  EXPECT_EQ(loadStatus(5, 2), 1);
  EXPECT_EQ(loadStatus(5, 3), 0);
  EXPECT_EQ(redraws->size(), 1u);

  // Master on, then a status query after someone switched load 1 off at the wall.
  ASSERT_EQ(BLEManager::shared().sendSwitchCommand(5, 255, 1, "", 2), MeshSendOutcome::sent);
  runFor(1);
  settle();
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(loadStatus(5, n), 1) << n;
  board.setLoad(1, false);
  ASSERT_EQ(BLEManager::shared().sendSwitchCommand(5, 0, 0, "", 1), MeshSendOutcome::sent);
  runFor(1);
  settle();
  EXPECT_EQ(loadStatus(5, 1), 0);
  EXPECT_EQ(redraws->size(), 3u);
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
