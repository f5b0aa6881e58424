// The set-up's result screen: what it offers after a failure, a gateway and a
// new fan, where its buttons lead, and the upload of pending records.
#include <gtest/gtest.h>

#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/WiFiManager.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/support/ScreenHarness.hpp"
#include "setup/wifi/AddDeviceViewController.hpp"
#include "setup/wifi/AddNewWiFiDeviceViewController.hpp"
#include "setup/wifi/ApModeStatusViewController.hpp"

using namespace platform::ui;

namespace {

// pushResult shows the given screen on a new navigation stack and opens the result on top of it;
// pushResultOn uses a stack the test already holds, so a screen opened earlier in it can be
// checked as where Try again leads.
class ApModeResultTest : public razad_test::ScreenHarness {
 protected:
  std::shared_ptr<ApModeStatusViewController> pushResult(std::shared_ptr<ViewController> below,
                                                         ApModeProgress progress, std::shared_ptr<WifiFan> fan) {
    auto navigation = show(std::move(below));
    return pushResultOn(*navigation, std::move(progress), std::move(fan));
  }
  std::shared_ptr<ApModeStatusViewController> pushResultOn(platform::ui::NavigationController& navigation,
                                                           ApModeProgress progress, std::shared_ptr<WifiFan> fan) {
    // The result is opened from whatever is top of the stack, and drain lets it appear before its
    // buttons are read.
    auto result =
        ApModeStatusViewController::open(*navigation.topViewController(), std::move(progress), std::move(fan));
    drain();
    return result;
  }
  // Only the MAC is set, which is what going home stores under config.macAddress.
  static std::shared_ptr<WifiFan> fanWithMac() {
    auto fan = std::make_shared<WifiFan>();
    fan->macAddress = "18fe34a1b2c3";
    return fan;
  }
};

TEST_F(ApModeResultTest, FailureOffersTryAgainBackToTheNewDeviceScreen) {
  auto host = std::make_shared<ViewController>();
  auto navigation = show(host);
  auto entry = AddNewWiFiDeviceViewController::open(*host);
  ASSERT_TRUE(entry);
  auto result = pushResultOn(*navigation, ApModeProgress::failureResult(), nullptr);
  expect("Oops!");
  EXPECT_FALSE(result->helpButtonButton.lock()->isHidden());
  EXPECT_EQ(result->retryButton.lock()->tag, ApModeStatusViewController::kTryAgainTag);
  EXPECT_TRUE(hasUsageEvent("Apmode_SuccessOrError"));
  result->retryButtonAction();
  drain();
  runFor(1);
  EXPECT_EQ(visibleScreen(), entry);
}

TEST_F(ApModeResultTest, NewFanOffersAddAnotherDeviceWhichOpensTheAddDeviceScreen) {
  auto result = pushResult(std::make_shared<ViewController>(), ApModeProgress::fanSuccessResult(), fanWithMac());
  expect("Add another device");
  EXPECT_TRUE(result->helpButtonButton.lock()->isHidden());
  // The same retry button that means Try again after a failure leads to the add-device screen
  // after a new fan.
  result->retryButtonAction();
  drain();
  EXPECT_TRUE(visible<AddDeviceViewController>());
}

TEST_F(ApModeResultTest, GoingHomeFollowsTheNewFanWithOneTimer) {
  auto result = pushResult(std::make_shared<ViewController>(), ApModeProgress::fanSuccessResult(), fanWithMac());
  auto& wifi = ConnectivityManager::shared().wifiManager;
  result->gotoHomeButtonAction();
  EXPECT_EQ(platform::UserDefaults::standard().string("config.macAddress"), "18fe34a1b2c3");
  EXPECT_EQ(platform::UserDefaults::standard().string("view.type"), "zone");
  // The first press stores the fan's MAC and the zone view and starts the connection-check timer;
  // a second press keeps that very timer and only resets the counter, here from 5 to 0.
  auto timer = wifi.connectionCheckTimer;
  ASSERT_TRUE(timer);
  wifi.connectionCheckCounter = 5;
  result->gotoHomeButtonAction();
  EXPECT_EQ(wifi.connectionCheckTimer, timer);
  EXPECT_EQ(wifi.connectionCheckCounter, 0);
}

TEST_F(ApModeResultTest, WithoutAProgressItShowsNothingButOffersTryAgainAndHelp) {
  // A default-constructed progress shows no outcome, yet both Try again and help stay visible, and
  // help opens an alert with helpText().
  auto result = pushResult(std::make_shared<ViewController>(), ApModeProgress{}, nullptr);
  EXPECT_FALSE(result->retryButton.lock()->isHidden());
  EXPECT_FALSE(result->helpButtonButton.lock()->isHidden());
  result->helpButtonAction();
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->message, ApModeStatusViewController::helpText());
}

}  // namespace
