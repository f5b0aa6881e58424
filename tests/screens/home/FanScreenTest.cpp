// The mesh fan screen: the state query on each appearance, the speed and
// power commands it gives the fan manager, and the redraw after the fan's
// answer reached the cache. No bridge is connected here, so every frame for
// the mesh ends in the "No connectivity via Bluetooth" banner; the frames
// themselves are checked on a simulated mesh in the connectivity tests.
#include <gtest/gtest.h>

#include "app/model/SmartFan.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/home/FanFixture.hpp"
#include "screens/home/FanViewController.hpp"

namespace {

using namespace platform::ui;

class FanScreenTest : public fan_test::FanFixture {
 protected:
  std::shared_ptr<FanViewController> open(std::optional<int64_t> deviceId, std::optional<int64_t> speed,
                                          std::optional<int64_t> userSetSpeed) {
    auto fan = std::make_shared<SmartFan>();
    fan->deviceId = deviceId;
    fan->speed = speed;
    fan->userSetSpeed = userSetSpeed;
    fan->name = "Bedroom Fan";
    fan->uuid = "fan-uuid";
    auto screen = FanViewController::instantiate();
    screen->smartFan = fan;
    show(screen);
    drain();
    return screen;
  }
};

TEST_F(FanScreenTest, EachAppearanceQueriesTheFan) {
  open(0, 2, 2);
  EXPECT_EQ(lastToast(), std::nullopt) << "device id 0 gets no query";
  auto screen = open(4, 2, 2);
  EXPECT_EQ(lastToast(), "No connectivity via Bluetooth");
  EXPECT_TRUE(nothingSent());  // a query is not a usage event, and never goes to the cloud
  EXPECT_EQ(screen->titleLabel.lock()->text(), "Bedroom Fan");
}

TEST_F(FanScreenTest, SpeedButtonsAndPower) {
  auto screen = open(4, 3, 4);
  markSent();
  screen->speedButtons[2].lock()->sendActions(TouchUpInside);
  screen->togglePower();
  screen->smartFan->speed = 0;
  screen->togglePower();
  screen->smartFan->userSetSpeed.reset();
  screen->togglePower();
  screen->smartFan->userSetSpeed = 300;  // cannot travel as one byte
  screen->togglePower();
  // The last tap sends nothing at all.
  EXPECT_EQ(fanEvents(), (std::multiset<std::string>{"changeSpeed_fan", "powerOff_fan", "powerOn_fan", "powerOn_fan"}));
  EXPECT_TRUE(fanCommands().empty()) << "a mesh fan is never sent a cloud command";
}

TEST_F(FanScreenTest, TheFansAnswerRedrawsThePowerButton) {
  openCache();
  auto stored = std::make_shared<SmartFan>();
  stored->deviceId = 4;
  stored->speed = 2;
  stored->name = "Bedroom Fan";
  auto& cache = CacheManager::shared();
  ASSERT_TRUE(NWCacheStore::insertFans(*cache.connection(), {stored}, *cache.getCrypto()));
  auto screen = open(4, 0, 2);
  platform::NotificationCenter::defaultCenter().post(AppNotification::updateFanUI);
  drain();
  EXPECT_EQ(screen->fanOperationButton.lock()->image(StateNormal)->name(), "fanSwitch_on");
  NWCacheStore::updateFanSpeed(*cache.connection(), 4, 0, *cache.getCrypto());
  platform::NotificationCenter::defaultCenter().post(AppNotification::updateFanUI);
  drain();
  EXPECT_EQ(screen->fanOperationButton.lock()->image(StateNormal)->name(), "fanSwitch_off");
}

}  // namespace
