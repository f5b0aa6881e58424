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
#include "utilities/StringExtensions.hpp"

using namespace platform::ui;

namespace home_test {
namespace {

// Adds helpers: showZone shows a fresh zone screen, storePlaceWithUnsyncedBoard prepares the cloud
// and the cache, and uploads, closeCache and settleCloud check and drive the upload.
class ZoneScreenTest : public HomeFixture {
 protected:
  std::shared_ptr<ZoneViewController> showZone() {
    auto zone = ZoneViewController::instantiate();
    show(zone);
    drain();
    return zone;
  }
  // A signed-in homeowner whose place the cloud knows; the cached board b-3
  // has not been uploaded yet.
  void storePlaceWithUnsyncedBoard() {
    // The same user name and password hash are put in the keychain below, so the app signs in as
    // this owner.
    const std::string owner = cloud().addUser("9876543210", sha512("secret123"));
    cloud().withData([&](sim::CloudData& data) {
      data.places["place-1"] = {{"uuid", "place-1"}, {"name", "my home"}, {"userUid", owner}};
      return 0;
    });
    platform::Keychain::shared().set("UserName", "9876543210");
    platform::Keychain::shared().set("Password", sha512("secret123"));
    auto places = demoPlace();
    // Only this board is marked as not uploaded, so one upload request is expected.
    places[0]->floors[1]->rooms[0]->switchboards->at(0)->isSynced = 0;
    storeDemoPlace(places);
  }
  // Counts requests to the place's devices path on the simulated cloud.
  size_t uploads() { return cloud().requests("/place/place-1/devices").size(); }
  // Removing the stored user leaves the cache closed.
  void closeCache() { platform::UserDefaults::standard().remove("userUid"); }
  void settleCloud() {
    // Twenty steps of 0.1 s give the simulated cloud's replies time to arrive.
    for (int i = 0; i < 20; ++i) runFor(0.1);
  }
};

// Each appearance uploads the boards the cloud lacks; "auto_sync" is recorded
// only once they are marked, so nothing is recorded with the cache closed.
TEST_F(ZoneScreenTest, UnsyncedBoardsAreUploadedAndMarked) {
  storePlaceWithUnsyncedBoard();
  auto zone = showZone();
  settleCloud();
  EXPECT_EQ(uploads(), 1u);
  EXPECT_TRUE(hasUsageEvent("auto_sync"));
  // A second appearance finds the board already marked, so the request count stays at 1.
  zone->viewWillAppear(false);  // marked: nothing left to upload
  settleCloud();
  EXPECT_EQ(uploads(), 1u);
}

TEST_F(ZoneScreenTest, WithTheCacheClosedNothingIsUploaded) {
  storePlaceWithUnsyncedBoard();
  closeCache();
  showZone();
  settleCloud();
  EXPECT_EQ(uploads(), 0u);
  EXPECT_FALSE(hasUsageEvent("auto_sync"));
}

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
  // Both tints are given as hex strings, so a change of colour must match these exactly.
  EXPECT_EQ(tabs->tabBar().unselectedItemTintColor, colorFromHex("#DADDE4"));
  EXPECT_EQ(tabs->tabBar().tintColor, colorFromHex("#465AEF"));
  // The tab bar is shifted 2 pt to the left.
  EXPECT_EQ(tabs->tabBar().frame().origin.x, -2.0);
}

TEST_F(ZoneScreenTest, PagesAndButtons) {
  auto zone = showZone();
  // Index 100 is the smart-device page, shown first; the halvern button switches to 200, and
  // swipe(false) brings back 100 and the blue smart-device button.
  EXPECT_EQ(zone->segmentChangeIndex, 100);
  EXPECT_TRUE(zone->statusImage.lock()->isHidden());
  EXPECT_EQ(zone->smartDeviceButton.lock()->backgroundColor, zone->careBlue);
  // Showing the zone screen stores "zone" as the view type.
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
  // One list, sent with showStatus set, with one entry for each of the boards b-1, b-3, b-4 and
  // b-5, in that order.
  EXPECT_EQ(describe(sent[0].list),
            (std::vector<std::string>{"32769/0/0/b-1/6/SmartDevice/0", "32771/0/0/b-3/6/SmartDevice/0",
                                      "32772/0/0/b-4/6/SmartDevice/0", "32773/0/0/b-5/6/SmartDevice/0"}));
}

TEST_F(ZoneScreenTest, TheConfigurationBanner) {
  // Set before the screen is shown, so the banner is added to the screen's view as it appears.
  platform::UserDefaults::standard().set("config.process", true);
  auto zone = showZone();
  ASSERT_EQ(zone->banner->superview(), zone->view().get());
  EXPECT_EQ(zone->banner->decpLabel->text(), "Switch configuration in progress");
  // Status 2 leaves the banner on "in progress"; status 4 marks it completed and gives it a
  // "Download" button.
  zone->didReceiveConfigStatus(platform::Json::parse(R"({"status":2})"));
  EXPECT_EQ(zone->banner->decpLabel->text(), "Switch configuration in progress");
  zone->didReceiveConfigStatus(platform::Json::parse(R"({"status":4})"));
  EXPECT_EQ(zone->banner->decpLabel->text(), "Switch configuration completed");
  EXPECT_EQ(zone->banner->actionButton->title(StateNormal), "Download");
  EXPECT_EQ(usageParameter("Zone_View", "screen_name"), platform::Value("Zone_View"));
}

}  // namespace
}  // namespace home_test
