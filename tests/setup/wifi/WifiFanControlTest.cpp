// The Wi-Fi fan control screen and its presenter: level and power gating,
// the frames that reach the cloud, the reboot, self-diagnostics and delete
// waits and acknowledgements, and the delete through the cache and the cloud.
#include <gtest/gtest.h>

#include <algorithm>

#include "connectivity/ConnectivityManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Layer.hpp"
#include "platform/ui/Nib.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/home/FanFixture.hpp"
#include "setup/wifi/AddNewWiFiDeviceViewController.hpp"
#include "setup/wifi/EditWifiDeviceViewController.hpp"
#include "setup/wifi/SmartWifiFanTableViewCell.hpp"
#include "setup/wifi/WifiFanViewController.hpp"

namespace {

using namespace platform::ui;

// The mac of the stored fan. Acknowledgements and toasts name it.
constexpr const char* kMac = "18fe34a1b2c3";

class WifiFanControlTest : public fan_test::FanFixture {
 protected:
  void SetUp() override {
    FanFixture::SetUp();
    openCache();
    // The place uid in the keychain selects which place the cloud keeps the device list under.
    platform::Keychain::shared().set("PlaceUID", placeUuid);
  }
  // The fan stored with (speed, set speed), heard from now (or at `heardAt`),
  // shown on its screen pushed over another one.
  void openFan(int64_t speed, std::optional<int64_t> userSetSpeed, std::optional<double> heardAt = std::nullopt) {
    // Stores the fan with its speed and set speed. Its last-heard time is now unless heardAt says
    // otherwise.
    auto stored = storeFan(kMac, "Hall Fan", speed, userSetSpeed);
    stored->recentUpdatedTime = heardAt.value_or(platform::RunLoop::main().now());
    navigation = show(std::make_shared<ViewController>());
    // The fan screen is pushed over a plain screen, so closing it leaves that screen on top.
    screen = WifiFanViewController::open(*navigation->topViewController(), stored);
    ASSERT_TRUE(screen);
    drain();
    // The cache's copy has no live-status time: the list's live status gives it one.
    liveStatus(kMac, *stored->recentUpdatedTime);
    drain();
  }
  // The "PL" frames of the commands the cloud received, in order.
  std::vector<std::string> framesSent() {
    drain();
    // Parses each received command's payload as JSON and keeps its "PL" string. Payloads that fail
    // to parse or carry no "PL" are skipped.
    return cloud().withData([](sim::CloudData& data) {
      std::vector<std::string> out;
      for (const auto& envelope : data.commands) {
        auto payload = platform::parseJson(envelope.value("payload", ""));
        if (payload && payload->contains("PL")) out.push_back((*payload)["PL"].get<std::string>());
      }
      return out;
    });
  }
  // Collects the integer "OC" value of each received command, in order. Commands without one are
  // skipped.
  std::vector<int64_t> operationsSent() {
    drain();
    return cloud().withData([](sim::CloudData& data) {
      std::vector<int64_t> out;
      for (const auto& envelope : data.commands) {
        auto payload = platform::parseJson(envelope.value("payload", ""));
        if (payload && (*payload)["OC"].is_number_integer()) out.push_back((*payload)["OC"].get<int64_t>());
      }
      return out;
    });
  }
  // Opens the menu, then taps each named entry on whichever sheet is showing. It drains after each
  // tap so the next sheet can appear. A missing sheet or entry fails with that entry's name.
  void tapMenu(const std::vector<std::string>& path) {
    screen->menuButtonAction();
    for (const auto& entry : path) {
      auto sheet = alert();
      ASSERT_TRUE(sheet) << entry;
      ASSERT_TRUE(sheet->tapAction(entry)) << entry;
      drain();
    }
  }
  // Posts the configuration status a fan sends back, naming the fan by mac and the operation it
  // answers.
  static void acknowledge(const std::string& mac, int64_t opCode) {
    platform::NotificationCenter::defaultCenter().post(AppNotification::wifiFanConfigurationStatus,
                                                       {{"sourceId", mac}, {"opCode", opCode}});
  }

  std::shared_ptr<NavigationController> navigation;
  std::shared_ptr<WifiFanViewController> screen;
};

TEST_F(WifiFanControlTest, AFanThatIsOffTakesOnlyThePowerButton) {
  // Speed 0 means off. The set speed 3 is kept and shown.
  openFan(0, 3);
  // While the fan is off, every level, step up and step down is ignored, and nothing reaches the
  // cloud.
  for (int level = 1; level <= 5; ++level) screen->speedAction(level);
  screen->increase();
  screen->decrease();
  EXPECT_TRUE(framesSent().empty());
  EXPECT_EQ(screen->currentSpeedLabel.lock()->text(), "3");
  EXPECT_FALSE(screen->increaseButton.lock()->isEnabled());
  screen->fanOperationAction();
  // The power frame goes out after a delay, so one second of run-loop time lets it through.
  runFor(1);
  EXPECT_EQ(framesSent(), (std::vector<std::string>{"a5050664c2"}));
  EXPECT_TRUE(hasUsageEvent("powerOn_fan"));
}

TEST_F(WifiFanControlTest, LevelsStepsAndPowerOfAFanThatIsOn) {
  openFan(100, 5);
  // At set speed 5, stepping up or choosing 5 again changes nothing and sends nothing.
  screen->increase();   // already at the top
  screen->speedAction(5);  // the level it has
  EXPECT_TRUE(framesSent().empty());
  // Stepping down from 5 gives 4, then 3 is chosen, then power goes off: three frames in all.
  screen->decrease();
  screen->speedAction(3);
  screen->fanOperationAction();
  runFor(1);
  // The three posts go out together and may reach the cloud in any order.
  auto frames = framesSent();
  // Sorting makes the check independent of the order the frames arrive in.
  std::sort(frames.begin(), frames.end());
  EXPECT_EQ(frames, (std::vector<std::string>{"a5050600a6", "a5050603a5", "a5050604a2"}));
  EXPECT_TRUE(hasUsageEvent("changeSpeed_fan"));
  EXPECT_TRUE(hasUsageEvent("powerOff_fan"));
  // The test expects the power button to keep its on image after the power frame is sent.
  EXPECT_EQ(screen->fanOperationButton.lock()->image(StateNormal)->name(), "fanSwitch_on");
}

TEST_F(WifiFanControlTest, AFanNotHeardFromShowsTheDisconnectedCard) {
  // A fan last heard at time 0 has the disconnected card presented over the root, and its power
  // button sends nothing.
  openFan(100, 2, 0.0);
  ASSERT_TRUE(window().rootViewController()->presentedViewController());
  EXPECT_STREQ(window().rootViewController()->presentedViewController()->kind(), "WifiFanDisconnectedViewController");
  screen->fanOperationAction();
  runFor(1);
  EXPECT_TRUE(framesSent().empty());
}

TEST_F(WifiFanControlTest, RenameHandsTheFanOverAndRetitlesTheScreen) {
  openFan(100, 2);
  const auto fan = screen->presenter->smartWifiFan;
  tapMenu({"Rename device"});
  auto naming = visible<EditWifiDeviceViewController>();
  ASSERT_TRUE(naming);
  // The naming screen gets the same fan object, is marked as opened from home, and has the fan
  // screen as its delegate.
  EXPECT_EQ(naming->selectedWifiFan(), fan);
  EXPECT_TRUE(naming->isFromHome());
  EXPECT_EQ(std::dynamic_pointer_cast<WifiFanViewController>(naming->delegate().lock()), screen);
  // The naming screen's answer (its save is the naming screen's own test).
  naming->delegate().lock()->didUpdateName("Study Fan");
  naming->didTapOnSkipButton();  // from home: back to the fan
  drain();
  // The fan screen is on top again, retitled with the name passed to its delegate.
  EXPECT_EQ(visible<WifiFanViewController>(), screen);
  EXPECT_EQ(screen->titleLabel.lock()->text(), "Study Fan");
  EXPECT_EQ(screen->wifiFan()->name, "Study Fan");
}

TEST_F(WifiFanControlTest, ReconfigureOpensTheSetUpOfThisFan) {
  openFan(100, 2);
  const auto fan = screen->presenter->smartWifiFan;
  tapMenu({"More Actions", "Reconfigure device"});
  auto setUp = visible<AddNewWiFiDeviceViewController>();
  ASSERT_TRUE(setUp);
  // The set-up screen opens in fan form for this fan, with no gateway.
  EXPECT_EQ(setUp->wifiDevice(), fan);
  EXPECT_FALSE(setUp->gateway());
  EXPECT_TRUE(hasUsageEvent("reconfigure_fan"));
}

TEST_F(WifiFanControlTest, NoScreenOpensWithoutAFan) {
  navigation = show(std::make_shared<ViewController>());
  // Each screen's open returns null for a null fan and pushes nothing, so only the plain screen
  // remains.
  EXPECT_FALSE(WifiFanViewController::open(*navigation->topViewController(), nullptr));
  EXPECT_FALSE(AddNewWiFiDeviceViewController::open(*navigation->topViewController(), std::shared_ptr<WifiFan>(), true));
  EXPECT_FALSE(EditWifiDeviceViewController::open(*navigation->topViewController(), std::shared_ptr<WifiFan>(), {}));
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(WifiFanControlTest, RebootGivesUpOnTheNinthTickAndHearsItsAcknowledgement) {
  openFan(100, 2);
  // The reboot sends a single operation command and shows a waiting overlay.
  tapMenu({"More Actions", "Reboot"});
  EXPECT_EQ(overlay().status, "Rebooting...");
  EXPECT_EQ(operationsSent(), (std::vector<int64_t>{17}));
  // At 8.5 seconds the wait is still running. One more second ends it with a failure toast.
  runFor(8.5);
  EXPECT_TRUE(screen->presenter->timerRunning()) << "the eighth tick still waits";
  runFor(1);
  drain();
  EXPECT_FALSE(screen->presenter->timerRunning());
  EXPECT_EQ(lastToast(), "Failed, try again");

  tapMenu({"More Actions", "Reboot"});
  // An acknowledgement from another mac is ignored, and only the fan's own ends the wait.
  acknowledge("another-fan", 17);
  drain();
  EXPECT_TRUE(screen->presenter->timerRunning());
  acknowledge(kMac, 17);
  drain();
  EXPECT_FALSE(screen->presenter->timerRunning());
  EXPECT_EQ(lastToast(), std::string(kMac) + " Reboot completed successfully");
  EXPECT_TRUE(hasUsageEvent("fan_rebooted"));
  // A successful reboot clears the time the fan was last heard from.
  EXPECT_FALSE(screen->presenter->smartWifiFan->recentUpdatedTime);
}

TEST_F(WifiFanControlTest, RebootWithoutInternetShowsStatusTwo) {
  openFan(100, 2);
  // With no internet the reboot stops at once with status toast 2, and no wait starts.
  setReachable(false);
  tapMenu({"More Actions", "Reboot"});
  EXPECT_EQ(statusToast(), Toast::text(2));
  EXPECT_FALSE(screen->presenter->timerRunning());
}

TEST_F(WifiFanControlTest, SelfDiagnosticsAnswerIsShown) {
  openFan(100, 2);
  tapMenu({"More Actions", "Self-Diagnostics Test"});
  EXPECT_EQ(overlay().status, "Self-Diagnostics Test...");
  // The self-diagnostics answer carries a firmware version instead of an operation code. It ends
  // the wait and shows the mac and version in an alert.
  platform::NotificationCenter::defaultCenter().post(AppNotification::wifiFanConfigurationStatus,
                                                     {{"sourceId", std::string(kMac)}, {"version", std::string("3.4")}});
  drain();
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->title(), "Connection Successful");
  EXPECT_EQ(alert()->message, std::string("Self-Diagnostics Test completed successfully with \nSourceID : ") + kMac +
                                  " \nFirmware Version : 3.4");
  EXPECT_FALSE(screen->presenter->timerRunning());
}

TEST_F(WifiFanControlTest, AcknowledgedDeleteLeavesTheCacheAndReachesTheCloud) {
  openFan(100, 2);
  // Delete asks for confirmation. "Yes" sends one operation command and shows a waiting overlay.
  tapMenu({"Delete", "Yes"});
  EXPECT_EQ(overlay().status, "Deleting...");
  EXPECT_EQ(operationsSent(), (std::vector<int64_t>{15}));
  acknowledge(kMac, 15);
  runFor(1);
  drain();
  EXPECT_EQ(lastToast(), std::string(kMac) + " Deleted successfully");
  EXPECT_NE(navigation->topViewController(), screen) << "the screen closes";
  // After the acknowledgement the screen closes, and the cached fan keeps its row but loses its
  // mac.
  EXPECT_EQ(cachedFan(kMac)->macAddress, std::nullopt) << "the fan is no longer live in the cache";
  // The cloud's device list is counted under the place uid set in SetUp.
  const size_t stored = cloud().withData([&](sim::CloudData& data) { return data.placeDevices[placeUuid].size(); });
  EXPECT_EQ(stored, 1u);
}

TEST_F(WifiFanControlTest, UnansweredDeleteOffersToDeleteAnyway) {
  openFan(100, 2);
  tapMenu({"Delete", "Yes"});
  // No alert shows before 9.5 seconds. After that, the failure alert offers to delete anyway,
  // which then completes as if acknowledged.
  runFor(8.5);
  EXPECT_FALSE(alert());
  runFor(1);
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->title(), "Delete Failed!");
  alert()->tapAction("Delete");
  runFor(1);
  drain();
  EXPECT_EQ(lastToast(), std::string(kMac) + " Deleted successfully");
}

// The storyboard's fan row draws its card when it loads.
TEST(SmartWifiFanRow, LoadsWithTheCardStyle) {
  // Loads the row from its nib, as the storyboard would, so the card style set at load time can be
  // checked.
  auto row = std::dynamic_pointer_cast<SmartWifiFanTableViewCell>(Nib::instantiate(SmartWifiFanTableViewCell::kNibName));
  ASSERT_TRUE(row);
  const Layer& card = row->customeView->layer();
  EXPECT_EQ(card.cornerRadius, 6);
  EXPECT_FALSE(card.masksToBounds);
  EXPECT_EQ(row->customeView->backgroundColor, Color::whiteColor());
  // The shadow colour is given in 0-255 channels.
  EXPECT_EQ(card.shadowColor, Color::rgb255(78, 97, 128));
  EXPECT_EQ(card.shadowOpacity, 0.2);
  EXPECT_EQ(card.shadowRadius, 6);
  EXPECT_EQ(row->selectionStyle, CellSelectionStyle::Default);
}

}  // namespace
