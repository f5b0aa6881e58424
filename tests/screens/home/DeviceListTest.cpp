// The "Smart Device" page: its tiles, one-tap power, the live connection
// state of each fan with its 30-second staleness, and deletion through the
// cloud and then the cache.
#include <gtest/gtest.h>

#include "connectivity/ConnectivityManager.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/CollectionView.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/common/ZonePlaceHolderCVCell.hpp"
#include "screens/home/DeviceListViewController.hpp"
#include "screens/home/FanFixture.hpp"

namespace {

using namespace platform::ui;
using fan_test::FanCommand;

class DeviceListTest : public fan_test::FanFixture {
 protected:
  // Set by openList; each test opens its own.
  std::shared_ptr<DeviceListViewController> screen;

  // Draining after show lets the screen load its fans before any tile is counted.
  void openList() {
    screen = DeviceListViewController::instantiate();
    ASSERT_TRUE(screen);
    show(screen);
    drain();
  }
  std::shared_ptr<CollectionView> tiles() { return screen->deviceListCollectionView.lock(); }
  template <typename Cell>
  std::shared_ptr<Cell> tile(int item) {
    // Gives null when the cell at that item is of another kind, so a test can assert which kind it
    // got.
    return std::dynamic_pointer_cast<Cell>(tiles()->cellForItem(IndexPath::forItem(item, 0)));
  }
  std::shared_ptr<WifiFan> listed(size_t i) {
    // at() throws if the list is shorter than i, failing the test rather than reading past the
    // end.
    return std::dynamic_pointer_cast<WifiFan>(screen->presenter->smartDeviceList.at(i));
  }
  // The observer captures this, so it is removed before the base teardown while the fixture still
  // exists.
  void TearDown() override {
    if (disconnections_) platform::NotificationCenter::defaultCenter().removeObserver(*disconnections_);
    FanFixture::TearDown();
  }
  // Counts the "fan disconnected" notifications from now on.
  void countDisconnections() {
    // The token is kept only so TearDown can remove the observer.
    disconnections_ = platform::NotificationCenter::defaultCenter().addObserver(
        AppNotification::wifiFanDisconnected, [this](const platform::Notification&) { ++disconnected; });
  }
  int disconnected = 0;
  std::optional<platform::NotificationCenter::Token> disconnections_;
  // Connects a listed fan by a live status at the clock's time.
  void connect(const std::string& mac) {
    // A status stamped with the clock's current time counts as fresh; drain delivers it to the
    // screen.
    liveStatus(mac, platform::RunLoop::main().now());
    drain();
  }
};

// No fans gives a single placeholder tile as large as the whole collection view, and tapping it
// sends nothing.
TEST_F(DeviceListTest, NoFansShowsOnePlaceholderTile) {
  openCache();
  platform::UserDefaults::standard().set("isWifiDevice.wifi", true);
  openList();
  EXPECT_EQ(tiles()->numberOfItems(0), 1);
  auto placeholder = tile<ZonePlaceHolderCVCell>(0);
  ASSERT_TRUE(placeholder);
  EXPECT_EQ(placeholder->decpLabel->text(), "No smart device found ");
  EXPECT_EQ(placeholder->addDeviceButton->title(StateNormal), "Add Smart Device");
  EXPECT_EQ(placeholder->addDeviceButton->layer().cornerRadius, 5.0);
  EXPECT_TRUE(placeholder->addDeviceButton->clipsToBounds());
  EXPECT_EQ(tiles()->sizeForItem(IndexPath::forItem(0, 0)), tiles()->frame().size);
  // Opening the list clears the flag set just before.
  EXPECT_FALSE(platform::UserDefaults::standard().boolean("isWifiDevice.wifi"));
  screen->didSelectItemAt(*tiles(), IndexPath::forItem(0, 0));
  EXPECT_TRUE(nothingSent());
}

TEST_F(DeviceListTest, TilesShowStateSpeedAndConnection) {
  openCache();
  storeFan("aa01", "Hall Fan", 0, 4);
  storeFan("aa02", "Den Fan", 2, std::nullopt);
  storeFan("aa03", "Loft Fan", 100, 3);
  openList();
  ASSERT_EQ(tiles()->numberOfItems(0), 3);
  // Two tiles to a row: a 360-wide view gives tiles 160 wide and 100 high.
  EXPECT_EQ(tiles()->sizeForItem(IndexPath::forItem(0, 0)), (Size{tiles()->frame().width() / 2.25, 100}));
  auto off = tile<SmartDeviceCVCell>(0);
  // State 0 is off: "Off", the off icon and no gradient line; any other state counts as on.
  EXPECT_EQ(off->deviceStatusLabel->text(), "Off - Speed 4");
  EXPECT_EQ(off->deviceIconImageView->image->name(), "wifiFan_off");
  EXPECT_TRUE(off->gradientLineView->isHidden());
  EXPECT_EQ(off->bridgeStatusImageView->image->name(), "fan_disconnected");
  // State 2 is on, and a missing speed shows as 0.
  EXPECT_EQ(tile<SmartDeviceCVCell>(1)->deviceStatusLabel->text(), "On - Speed 0");
  auto on = tile<SmartDeviceCVCell>(2);
  EXPECT_EQ(on->deviceStatusLabel->text(), "On - Speed 3");
  EXPECT_EQ(on->deviceIconImageView->image->name(), "wifiFan_on");
  EXPECT_FALSE(on->gradientLineView->isHidden());

  // Every tile shows disconnected until a live status arrives.
  connect("aa01");
  EXPECT_EQ(tile<SmartDeviceCVCell>(0)->bridgeStatusImageView->image->name(), "fan_connected");
}

TEST_F(DeviceListTest, PowerTapsSendTheOppositeState) {
  openCache();
  storeFan("aa01", "Off Fan", 0, 4);
  storeFan("aa02", "On Fan", 100, 2);
  storeFan("aa03", "Odd Fan", 3, 3);
  openList();
  // All three are connected first, since a fan not heard from gets the disconnected card instead
  // of a command.
  for (const char* mac : {"aa01", "aa02", "aa03"}) connect(mac);
  // Only commands sent from here on are counted.
  markSent();
  for (int i = 0; i < 3; ++i) tile<SmartDeviceCVCell>(i)->powerButton->sendActions(TouchUpInside);
  // This second tap on aa01 sends on again: its shown state is still off.
  screen->didSelectItemAt(*tiles(), IndexPath::forItem(0, 0));  // a tap on the tile does the same
  EXPECT_EQ(fanEvents(), (std::multiset<std::string>{"powerOn_fan", "powerOff_fan", "powerOn_fan", "powerOn_fan"}));
  // Set state (11): on (100) for the fan that is off, off (0) for the others.
  EXPECT_EQ(fanCommands(), (std::multiset<FanCommand>{{11, "aa01", "a5050664c2"},
                                                      {11, "aa02", "a5050600a6"},
                                                      {11, "aa03", "a5050600a6"},
                                                      {11, "aa01", "a5050664c2"}}));
}

// A fan being set up (its mac in config.macAddress), no network (toast text 2) and a fan not heard
// from each keep a tap from sending anything.
TEST_F(DeviceListTest, PowerTapsThatSendNothing) {
  openCache();
  storeFan("aa01", "Set-up Fan", 0, 1);
  storeFan("aa02", "Quiet Fan", 0, 1);
  openList();
  connect("aa01");
  markSent();

  platform::UserDefaults::standard().set("config.macAddress", "aa01");
  screen->didTapPower(0);
  // Removed at once so the later taps are not treated as set-up.
  platform::UserDefaults::standard().remove("config.macAddress");

  setReachable(false);
  screen->didTapPower(0);
  drain();
  EXPECT_EQ(statusToast(), Toast::text(2));
  setReachable(true);

  screen->didTapPower(1);  // not heard from: the disconnected-fan card instead
  drain();
  EXPECT_TRUE(nothingSent());
  ASSERT_TRUE(screen->presentedViewController());
  EXPECT_STREQ(screen->presentedViewController()->kind(), "WifiFanDisconnectedViewController");
}

// Two fresh statuses bring a single query command, the IoT hub usage event and a running status
// timer.
TEST_F(DeviceListTest, FirstLiveStatusQueriesTheFanOnce) {
  openCache();
  storeFan("aa01", "Hall Fan", 0, 1);
  openList();
  connect("aa01");
  connect("aa01");
  EXPECT_EQ(fanCommands(), (std::multiset<FanCommand>{{11, "aa01", "a50407a6"}}));
  EXPECT_TRUE(hasUsageEvent("fanConnectedTo_iothub"));
  EXPECT_TRUE(listed(0)->recentUpdatedTime);
  EXPECT_TRUE(screen->presenter->liveStatusTimerRunning());
}

// A zero timestamp marks the fan disconnected in list and cache with one notification and no
// query; the unknown mac adds nothing, so the count stays 1.
TEST_F(DeviceListTest, ZeroTimeStampDisconnectsWithoutAQuery) {
  openCache();
  storeFan("aa01", "Hall Fan", 0, 1);
  openList();
  countDisconnections();
  liveStatus("aa01", 0);
  liveStatus("zz99", platform::RunLoop::main().now());  // not in the list: ignored
  drain();
  EXPECT_EQ(disconnected, 1);
  EXPECT_TRUE(nothingSent());
  EXPECT_FALSE(listed(0)->recentUpdatedTime);
  EXPECT_FALSE(cachedFan("aa01")->recentUpdatedTime);
}

// Connected at t=0: at 29 s still connected; by 35 s the tick past 30 s clears the time in list
// and cache; after 45 s there is one notification and the timer has stopped.
TEST_F(DeviceListTest, AFanUnheardFor30SecondsIsDisconnectedOnce) {
  openCache();
  storeFan("aa01", "Hall Fan", 0, 1);
  openList();
  countDisconnections();
  connect("aa01");
  runFor(29);
  drain();
  EXPECT_TRUE(listed(0)->recentUpdatedTime) << "29 s: still connected";
  EXPECT_EQ(disconnected, 0);
  runFor(6);  // the tick between 30 and 35 s
  drain();
  EXPECT_FALSE(listed(0)->recentUpdatedTime);
  EXPECT_FALSE(cachedFan("aa01")->recentUpdatedTime);
  runFor(10);
  drain();
  EXPECT_EQ(disconnected, 1);
  EXPECT_TRUE(hasUsageEvent("fanDisconnectedTo_iothub"));
  EXPECT_FALSE(screen->presenter->liveStatusTimerRunning()) << "nobody connected: the monitor stops";
}

// The Delete action waits a second for the cloud, then drops the fan from the list; a fan the
// cloud does not know fails and stays listed.
TEST_F(DeviceListTest, DeleteThroughTheCloudThenTheCache) {
  openCache();
  storeFan("aa01", "Hall Fan", 0, 1);
  storeFan("aa02", "Den Fan", 0, 1);
  cloudKnowsFan("aa01");
  openList();
  screen->showDeleteAlert(0);
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->title(), "Delete Device");
  alert()->tapAction("Delete");
  runFor(1);
  drain();
  EXPECT_EQ(lastToast(), "Deleted device successfully");
  EXPECT_EQ(tiles()->numberOfItems(0), 1);
  EXPECT_EQ(listed(0)->macAddress, "aa02");
  EXPECT_TRUE(hasUsageEvent("deleted_fan_fromServer"));

  // Called on the presenter directly, with no alert.
  screen->presenter->deleteDevice(0);  // the cloud does not know this one
  runFor(1);
  drain();
  EXPECT_EQ(lastToast(), "Failed, Please try again");
  EXPECT_EQ(tiles()->numberOfItems(0), 1);
}

}  // namespace
