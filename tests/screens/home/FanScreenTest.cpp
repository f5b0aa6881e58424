// The mesh fan screen: the state query on each appearance, the speed and
// power frames it asks the fan manager for, and the redraw after the fan's
// answer reached the cache.
#include <gtest/gtest.h>

#include "app/model/SmartFan.hpp"
#include "connectivity/FanFrames.hpp"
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
  EXPECT_EQ(FanFrames::stateQuery(), (platform::Bytes{0xA5, 0x04, 0x07, 0xA6}));
  auto screen = open(4, 2, 2);
  auto queries = callsOf("bluetooth");
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_EQ(queries[0].deviceId, 4);
  EXPECT_EQ(queries[0].frame, FanFrames::stateQuery());
  EXPECT_EQ(screen->titleLabel.lock()->text(), "Bedroom Fan");
  fans.calls.clear();
  open(0, 2, 2);
  EXPECT_TRUE(callsOf("bluetooth").empty()) << "device id 0 gets no query";
}

TEST_F(FanScreenTest, SpeedButtonsAndPower) {
  auto screen = open(4, 3, 4);
  fans.calls.clear();
  screen->speedButtons[2].lock()->sendActions(TouchUpInside);
  screen->togglePower();
  screen->smartFan->speed = 0;
  screen->togglePower();
  screen->smartFan->userSetSpeed.reset();
  screen->togglePower();
  screen->smartFan->userSetSpeed = 300;  // cannot travel as one byte
  screen->togglePower();
  ASSERT_EQ(fans.calls.size(), 4u);
  EXPECT_EQ(fans.calls[0].what, "change");
  EXPECT_EQ(fans.calls[0].value, 3);
  EXPECT_EQ(fans.calls[0].deviceId, 4);
  EXPECT_EQ(fans.calls[0].macAddress, std::nullopt);
  const std::vector<std::pair<int, std::string>> power{{0, "powerOff_fan"}, {4, "powerOn_fan"}, {0, "powerOn_fan"}};
  for (size_t i = 0; i < power.size(); ++i) {
    EXPECT_EQ(fans.calls[i + 1].value, power[i].first) << i;
    EXPECT_EQ(fans.calls[i + 1].event, power[i].second) << i;
  }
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
