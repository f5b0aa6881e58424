// Fan frames over the mesh: a fan that is a mesh node gets the set-state and
// query frames through the bridge, and nothing goes to the cloud.
#include <gtest/gtest.h>

#include "connectivity/BLEManager.hpp"
#include "connectivity/ConnectivityFixture.hpp"
#include "connectivity/FanFrames.hpp"
#include "connectivity/SmartFanManager.hpp"

namespace {

class FanMeshRoadTest : public connectivity_test::ConnectivityFixture {};

TEST_F(FanMeshRoadTest, SetStateAndQueryFramesReachTheFanNode) {
  meshWithBridge();
  ASSERT_TRUE(BLEManager::shared().isBridgeConnected);
  auto& fan = addNode(4);
  SmartFanManager::shared().changeSpeed(3, 4, "18fe34a1b2c3", std::nullopt, "fan-uid");
  runFor(1);
  ASSERT_EQ(fan.models().blocks().size(), 1u);
  EXPECT_EQ(platform::toHex(fan.models().blocks().back()), "a5050603a5");

  SmartFanManager::sendOverBluetooth(FanFrames::stateQuery(), 4);
  runFor(1);
  ASSERT_EQ(fan.models().blocks().size(), 2u);
  EXPECT_EQ(platform::toHex(fan.models().blocks().back()), "a50407a6");
}

}  // namespace
