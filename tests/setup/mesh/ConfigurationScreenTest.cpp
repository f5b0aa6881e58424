// The configuration screen with the status agent on the simulated cloud:
// status 3 marks the authorisation and downloads the configured place,
// "Setup complete" only once it is stored, a failed download offers a retry,
// and going home records whether the home must keep following the installer.
#include <gtest/gtest.h>

#include "InstallerFixture.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/TabBarController.hpp"
#include "platform/ui/Window.hpp"
#include "setup/mesh/ConfigurationViewController.hpp"
#include "setup/mesh/ProceedConfigurationViewController.hpp"

namespace installer_test {
namespace {

using platform::Json;

// Adds one empty floor to the place and stores an OTP, so tests can check that reaching the home
// removes it.
class ConfigurationScreenTest : public InstallerFixture {
 protected:
  void SetUp() override {
    InstallerFixture::SetUp();
    cloud().withData([&](sim::CloudData& data) {
      data.places[placeUid]["floors"] = {{{"uuid", "f0b7a6c2-1d2e-4f3a-8b9c-0a1b2c3d4e5f"},
                                          {"name", "ground"},
                                          {"placeUid", placeUid},
                                          {"rooms", Json::array()}}};
      return 0;
    });
    platform::Keychain::shared().set("otp.otp", "4821");
  }
  // Launches the app straight at the configuration screen and fails the test if that screen is not
  // shown.
  std::shared_ptr<ConfigurationViewController> open() {
    auto screen = launchAt<ConfigurationViewController>("configuration");
    EXPECT_TRUE(screen);
    return screen;
  }
  std::string heading() { return screenText(); }
};

// The 3.5 s waits give the status agent time to poll; status 1 leaves the screen waiting.
TEST_F(ConfigurationScreenTest, StatusThreeMarksDownloadsAndCompletesOnceStored) {
  authorise(1);
  auto screen = open();
  EXPECT_EQ(viewType(), "configuration");
  EXPECT_EQ(screen->placeAuthConfig().placeUid, placeUid);  // from the keychain
  EXPECT_TRUE(hasUsageEvent("Config_Process"));
  settle(3.5);
  EXPECT_EQ(screen->state, ConfigurationViewController::State::waiting);  // status 1 changes nothing

  // Status 3 leads to one request marking status 4 and one download of the place; only once that
  // is stored does the screen reach complete and the view type become zone.
  setStatus(3);
  settle(3.5);
  EXPECT_EQ(cloud().requests("/placeAuth/" + placeUid + "/status/4").size(), 1u);
  EXPECT_EQ(cloud().requests("/api/place/" + placeUid).size(), 1u);
  EXPECT_EQ(screen->state, ConfigurationViewController::State::complete);
  ASSERT_TRUE(expect("Setup complete"));
  EXPECT_TRUE(screen->isPlaceAvailable);
  EXPECT_EQ(viewType(), "zone");
  // Completion sets the configuration-done flag, clears the in-process flag and the OTP, and stops
  // the agent's timer.
  EXPECT_TRUE(defaults().boolean("IsConfigDone"));
  EXPECT_FALSE(defaults().boolean("config.process"));
  EXPECT_FALSE(platform::Keychain::shared().string("otp.otp"));  // the flow reached the home
  EXPECT_FALSE(ElectricianConfigAgent::shared().timer);
  ASSERT_TRUE(screen->addGatewayButton.lock());
  EXPECT_FALSE(screen->addGatewayButton.lock()->isHidden());  // the place has no gateway yet
  ASSERT_TRUE(tap("Add Gateway"));
  auto intro = visible<ProceedConfigurationViewController>();
  ASSERT_TRUE(intro);
  EXPECT_TRUE(intro->isFromConfigStatus());
  ASSERT_TRUE(expect("Gateway setup"));
}

// The first place download fails once, so the screen stays syncing with a toast and a visible
// retry button.
TEST_F(ConfigurationScreenTest, FailedDownloadKeepsSyncingWithMessageAndRetry) {
  authorise(4);
  auto screen = open();
  cloud().injectFault(sim::CloudFault::serverError, "/api/place/" + placeUid, 1);
  settle(3.5);
  EXPECT_EQ(screen->state, ConfigurationViewController::State::syncing);  // never "Setup complete" unstored
  EXPECT_EQ(heading().find("Setup complete"), std::string::npos);
  ASSERT_TRUE(screen->retryButton.lock());
  EXPECT_FALSE(screen->retryButton.lock()->isHidden());
  EXPECT_TRUE(lastToast());
  EXPECT_EQ(viewType(), "configuration");
  EXPECT_FALSE(defaults().boolean("IsConfigDone"));

  // Retrying while unreachable shows the Internet alert and starts no timer; once the network is
  // back, the retry downloads the place and completes.
  setReachable(false);
  ASSERT_TRUE(tap("Retry"));
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->message, "Please make sure your Internet is ON");
  EXPECT_FALSE(ElectricianConfigAgent::shared().timer);
  alert()->tapAction("OK");
  drain();
  setReachable(true);
  ASSERT_TRUE(tap("Retry"));
  settle(3.5);
  EXPECT_EQ(screen->state, ConfigurationViewController::State::complete);
  EXPECT_EQ(viewType(), "zone");
}

// Three statuses delivered back to back, before any reply, still give a single status mark and a
// single download.
TEST_F(ConfigurationScreenTest, RepliesStillInFlightDoNotMarkOrDownloadAgain) {
  authorise(3);
  auto screen = open();
  screen->didReceiveConfigStatus(Json{{"status", 3}});
  screen->didReceiveConfigStatus(Json{{"status", 3}});
  screen->didReceiveConfigStatus(Json{{"status", 4}});
  settle(2);
  EXPECT_EQ(cloud().requests("/placeAuth/" + placeUid + "/status/4").size(), 1u);
  EXPECT_EQ(cloud().requests("/api/place/" + placeUid).size(), 1u);
  EXPECT_EQ(screen->state, ConfigurationViewController::State::complete);
}

// Going home before the download records that the home must keep following the installer and puts
// the tab bar at the root.
TEST_F(ConfigurationScreenTest, GoingHomeBeforeTheDownloadKeepsFollowing) {
  authorise(1);
  open();
  ASSERT_TRUE(tap("Go to Home"));
  EXPECT_TRUE(defaults().boolean("config.process"));
  EXPECT_TRUE(std::dynamic_pointer_cast<platform::ui::TabBarController>(window().rootViewController()));
}

TEST_F(ConfigurationScreenTest, HelpCallsCustomerCare) {
  open();
  ASSERT_TRUE(tap("Need help?"));
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->title(), "Tarvolin");
  EXPECT_EQ(alert()->message, ConfigurationViewController::helpText());
  alert()->tapAction("CALL");
  drain();
  ASSERT_FALSE(openedLinks().empty());
  EXPECT_EQ(openedLinks().back().rfind("tel://", 0), 0u);
}

}  // namespace
}  // namespace installer_test
