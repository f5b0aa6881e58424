// The zone screen and the tab bar: the pages and their buttons, the bridge's
// state queries, the configuration banner through the installer agent.
#include <gtest/gtest.h>

#include "app/model/AppNotifications.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/home/HomeFixture.hpp"
#include "screens/home/HomeTabBarController.hpp"
#include "startup/ScenePlaceholder.hpp"
#include "screens/home/ZoneViewController.hpp"
#include "utilities/ColorHelpers.hpp"

using namespace platform::ui;

namespace home_test {
namespace {

class ZoneScreenTest : public HomeFixture {
 protected:
  std::shared_ptr<ZoneViewController> showZone() {
    auto zone = ZoneViewController::instantiate();
    show(zone);
    drain();
    return zone;
  }
};

TEST_F(ZoneScreenTest, TabsAndTints) {
  auto tabs = HomeTabBarController::instantiate();
  ASSERT_TRUE(tabs);
  tabs->loadViewIfNeeded();
  std::vector<std::string> titles;
  for (const auto& t : tabs->viewControllers()) titles.push_back(t->tabBarItem().title.value_or(""));
  EXPECT_EQ(titles, (std::vector<std::string>{"Home", "Care", "Usage", "Settings"}));
  // The Usage and Settings tabs hold their screens.
  auto top = [&](size_t tab) {
    auto navigation = std::dynamic_pointer_cast<NavigationController>(tabs->viewControllers().at(tab));
    return navigation ? navigation->topViewController() : nullptr;
  };
  ASSERT_TRUE(top(2));
  ASSERT_TRUE(top(3));
  EXPECT_STREQ(top(2)->kind(), "UsageMonitorViewController");
  EXPECT_STREQ(top(3)->kind(), "SettingsViewController");
  EXPECT_EQ(tabs->tabBar().unselectedItemTintColor, colorFromHex("#DADDE4"));
  EXPECT_EQ(tabs->tabBar().tintColor, colorFromHex("#465AEF"));
  EXPECT_EQ(tabs->tabBar().frame().origin.x, -2.0);
}

TEST_F(ZoneScreenTest, PagesAndButtons) {
  auto zone = showZone();
  EXPECT_EQ(zone->segmentChangeIndex, 100);
  EXPECT_TRUE(zone->statusImage.lock()->isHidden());
  EXPECT_EQ(zone->smartDeviceButton.lock()->backgroundColor, zone->careBlue);
  EXPECT_EQ(platform::UserDefaults::standard().stringIfPresent("view.type"), "zone");
  zone->halvernButton.lock()->tap();
  EXPECT_EQ(zone->segmentChangeIndex, 200);
  EXPECT_FALSE(zone->statusImage.lock()->isHidden());
  EXPECT_EQ(zone->halvernButton.lock()->backgroundColor, zone->careBlue);
  EXPECT_EQ(zone->smartDeviceButton.lock()->backgroundColor, Color::whiteColor());
  zone->swipe(false);
  EXPECT_EQ(zone->segmentChangeIndex, 100);
  EXPECT_EQ(zone->smartDeviceButton.lock()->backgroundColor, zone->careBlue);
}

TEST_F(ZoneScreenTest, ABridgeConnectionQueriesEverySwitchBoard) {
  storeDemoPlace();
  auto zone = showZone();
  sent.clear();
  platform::NotificationCenter::defaultCenter().post(AppNotification::bridgeConnected);
  drain();
  ASSERT_FALSE(sent.empty());
  EXPECT_TRUE(sent[0].showStatus);
  EXPECT_EQ(describe(sent[0].list),
            (std::vector<std::string>{"32769/0/0/b-1/6/SmartDevice/0", "32771/0/0/b-3/6/SmartDevice/0",
                                      "32772/0/0/b-4/6/SmartDevice/0", "32773/0/0/b-5/6/SmartDevice/0"}));
}

TEST_F(ZoneScreenTest, TheConfigurationBanner) {
  platform::UserDefaults::standard().set("config.process", true);
  auto zone = showZone();
  ASSERT_EQ(zone->banner->superview(), zone->view().get());
  EXPECT_EQ(zone->banner->decpLabel->text(), "Switch configuration in progress");
  zone->didUpdateConfigStatus(platform::Json::parse(R"({"status":2})"));
  EXPECT_EQ(zone->banner->decpLabel->text(), "Switch configuration in progress");
  zone->didUpdateConfigStatus(platform::Json::parse(R"({"status":4})"));
  EXPECT_EQ(zone->banner->decpLabel->text(), "Switch configuration completed");
  EXPECT_EQ(zone->banner->actionButton->title(StateNormal), "Download");
  EXPECT_TRUE(hasUsageEvent("Zone_View"));
}

}  // namespace
}  // namespace home_test
