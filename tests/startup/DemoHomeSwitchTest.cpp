// End to end on the demo home: the application starts with the homeowner's
// stored session, shows the home screen, finds a bridge, and a load switched
// through the command road (ControlManager, over the Bluetooth bridge) reaches the simulated board, whose new state comes
// back into the load's cache row.
#include "DemoHomeFixture.hpp"
#include "app/model/Device.hpp"
#include "cache/CacheManager.hpp"
#include "connectivity/BLEManager.hpp"
#include "connectivity/ControlManager.hpp"

namespace app_test {
namespace {

class DemoHomeSwitchTest : public DemoHomeFixture {
 protected:
  std::optional<int64_t> cachedLoadStatus(int64_t deviceId, int64_t ordinal) {
    std::optional<int64_t> status;
    CacheManager::shared().fetchDeviceById(ordinal, deviceId, [&](std::shared_ptr<::Device> load) {
      if (load) status = load->status;
    });
    drain();
    return status;
  }
};

TEST_F(DemoHomeSwitchTest, ALoadSwitchedFromTheHomeScreenChangesTheBoardAndItsCacheRow) {
  launch();
  ASSERT_EQ(shownScene(), "HomeTabBarController");

  constexpr uint16_t kLivingRoomBoard = 0x0011;
  auto* board = home->node(kLivingRoomBoard);
  ASSERT_TRUE(board);
  EXPECT_EQ(cachedLoadStatus(kLivingRoomBoard, 2), 0);

  // The connectivity layer's bridge scan finds one of the home's bridges.
  BLEManager::shared().scheduledTimer();
  runFor(7);
  ASSERT_TRUE(BLEManager::shared().isBridgeConnected);

  // "Wall Light", the board's second load, on.
  ControlObject wallLight;
  wallLight.deviceID = kLivingRoomBoard;
  wallLight.withSwitch = 2;
  wallLight.status = 1;
  wallLight.deviceUid = "wall-light";
  wallLight.type = CommandType::deviceOp;
  wallLight.entityType = "SmartDevice";
  wallLight.typeOfCommand = CommandModeType::deviceOp;
  ControlManager::shared().sendCommand(wallLight);
  runFor(1);
  drain();
  EXPECT_EQ(board->models().device().controlPad(), 0x02);
  EXPECT_EQ(cachedLoadStatus(kLivingRoomBoard, 2), 1);
  EXPECT_EQ(cachedLoadStatus(kLivingRoomBoard, 1), 0);
}

}  // namespace
}  // namespace app_test
