// The configuration menu: its rows, the place delete and its decision on the
// cloud's reply, and where the gateway row leads.
#include <gtest/gtest.h>

#include "connectivity/BLEManager.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/WiFiManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ProgressHUD.hpp"
#include "platform/ui/Storyboard.hpp"
#include "screens/settings/SettingsConfigTVCell.hpp"
#include "screens/settings/SettingsConfigViewController.hpp"
#include "screens/support/ScreenHarness.hpp"
#include "setup/wifi/AddDeviceViewController.hpp"
#include "startup/ScenePlaceholder.hpp"
#include "utilities/StringExtensions.hpp"

namespace {

using platform::Keychain;
using platform::UserDefaults;
using namespace platform::ui;

// Fixture for the configuration menu. It seeds the simulated cloud with a user, a place and an
// installer authorisation, and stores the user's credentials in the keychain. SetUp then points
// the keychain and defaults at that place, starts connectivity, and pushes the menu above a blank
// root screen.
class SettingsConfigTest : public razad_test::ScreenHarness {
 protected:
  // This override runs inside the harness SetUp before start-up registration, so the keychain
  // credentials are present when start-up makes the cloud session.
  void populateCloud(sim::SimulatedCloud& simulated) override {
    const auto owner = simulated.addUser("9876543210", sha512("secret123"), "Asha");
    placeUid = simulated.addPlace(owner, "Sea View");
    authUid = simulated.addInstallerAuthorisation(placeUid, 3);
    Keychain::shared().set("UserName", "9876543210");
    Keychain::shared().set("Password", sha512("secret123"));
  }
  // placeUid and authUid are filled by populateCloud during the base SetUp, so they can be copied
  // into the keychain and defaults only after that call.
  void SetUp() override {
    ScreenHarness::SetUp();
    Keychain::shared().set("PlaceUID", placeUid);
    auto& defaults = UserDefaults::standard();
    defaults.set("PlaceUID", placeUid);
    defaults.set("PlaceAuthUID", authUid);
    defaults.set("IsConfigDone", true);
    defaults.set("isGatewayExist", true);
    // Starts the device connections. connectionsRunning later judges them by the WiFi manager's
    // MQTT timer.
    ConnectivityManager::shared().setup();
    // The blank root means the menu is pushed rather than made root, so going back from it has a
    // screen to land on.
    show(std::make_shared<ViewController>());
    screen = SettingsConfigViewController::instantiate();
    visibleScreen()->navigationController()->pushViewController(screen, false);
    drain();
  }
  // Taps a row of the menu's table. The drain runs the alerts and pushes the tap queues, so
  // callers can check them right away.
  void tapRow(int row) {
    screen->configTableView.lock()->tapRow({0, row});
    drain();
  }
  // Returns the storyboard identifier of the top of the menu's navigation stack, which the tests
  // compare against scene names.
  std::string top() { return screen->navigationController()->topViewController()->storyboardIdentifier; }
  // A missing MQTT timer on the WiFi manager counts as the connections being stopped.
  bool connectionsRunning() { return ConnectivityManager::shared().wifiManager.mqttTimer != nullptr; }

  std::string placeUid, authUid;
  std::shared_ptr<SettingsConfigViewController> screen;
};

// Checks the four rows in order: their titles, arrows only on the first two, tags equal to the row
// index, and a height of 65 each. It then checks the Add device round trip and leaving the menu.
TEST_F(SettingsConfigTest, TheFourRowsInOrder) {
  auto table = screen->configTableView.lock();
  ASSERT_EQ(table->numberOfRows(0), 4);
  const std::pair<const char*, bool> rows[] = {{"Add device", true},
                                               {"Gateway configuration", true},
                                               {"Save configuration", false},
                                               {"Delete configuration", false}};
  for (int row = 0; row < 4; ++row) {
    auto cell = std::dynamic_pointer_cast<SettingsConfigTVCell>(table->cellForRow({0, row}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLabel->text(), rows[row].first);
    EXPECT_EQ(cell->rightArrowButton->isHidden(), !rows[row].second) << row;
    EXPECT_EQ(cell->rightArrowButton->tag, row);
    EXPECT_EQ(table->heightForRow({0, row}), 65.0);
  }
  tapRow(0);
  auto addDevice = visible<AddDeviceViewController>();
  ASSERT_TRUE(addDevice);
  // The add-device screen knows it was opened from settings, and its back button then returns to
  // this menu rather than elsewhere.
  EXPECT_TRUE(addDevice->isFromSettingsView());
  addDevice->backButtonAction();  // comes back here
  drain();
  EXPECT_EQ(visibleScreen(), screen);
  // didTapOnBackBUtton leaves the menu, so another screen becomes visible.
  screen->didTapOnBackBUtton();
  EXPECT_NE(visibleScreen(), screen);
}

// The delete row first asks for confirmation under the title Warning. Offline, OK only leads to
// the connection alert. Online but without a keychain PlaceUID, OK shows no HUD, sends no request
// and leaves the connections running.
TEST_F(SettingsConfigTest, DeleteOfflineOrWithoutAPlaceDoesNothing) {
  setReachable(false);
  tapRow(3);
  answerAlert("Warning", "OK");
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->title(), "Connection Unsuccessful");
  alert()->tapAction("OK");
  drain();

  setReachable(true);
  // Only the keychain copy is removed and defaults still hold PlaceUID, so the keychain entry is
  // the one that decides whether a delete is tried.
  Keychain::shared().remove("PlaceUID");
  tapRow(3);
  answerAlert("Warning", "OK");
  EXPECT_FALSE(ProgressHUD::isVisible());
  EXPECT_TRUE(cloud().requests("/api/place/").empty());
  EXPECT_TRUE(connectionsRunning());
}

// CANCEL sends nothing. OK sends a DELETE for the place, and on the cloud's confirmation the menu
// opens the new-place screen, records the event, clears the place from defaults and stops the
// connections.
TEST_F(SettingsConfigTest, ADeleteTheCloudConfirmsClearsThePlaceThenOpensTheNewPlaceScreen) {
  tapRow(3);
  answerAlert("Warning", "CANCEL");
  EXPECT_TRUE(cloud().requests("/api/place/").empty());

  tapRow(3);
  answerAlert("Warning", "OK");
  EXPECT_EQ(cloud().requests("/api/place/" + placeUid).back().method, "DELETE");
  EXPECT_EQ(top(), "HomeNameViewController");
  EXPECT_TRUE(hasUsageEvent("deleted_configuration"));
  EXPECT_EQ(overlay().status, SettingsConfigViewController::kDeletedPlace);
  auto& defaults = UserDefaults::standard();
  for (const char* key : {"IsConfigDone", "PlaceUID", "PlaceAuthUID"}) EXPECT_FALSE(defaults.contains(key)) << key;
  // These flags are kept with the value false rather than removed, unlike the three keys above.
  for (const char* flag : {"isBleDeviceExist", "isGatewayExist", "isWifiDevice.wifi", "config.process"})
    EXPECT_TRUE(defaults.contains(flag) && !defaults.boolean(flag)) << flag;
  // The keychain PlaceUID outlives the delete, while the defaults copy is gone.
  EXPECT_TRUE(Keychain::shared().contains("PlaceUID"));
  EXPECT_FALSE(connectionsRunning());
  // The simulated cloud no longer holds the place, which confirms the DELETE was carried out.
  EXPECT_EQ(cloud().withData([&](sim::CloudData& data) { return data.places.count(placeUid); }), 0u);
}

// Only a code given as the text "200" counts as deleted. A numeric 200 and the text "500" both
// give the failure overlay. Another code with a message shows that message as a toast, and a reply
// that is not a dictionary shows the generic toast.
TEST_F(SettingsConfigTest, OnlyTheText200CountsAsDeleted) {
  struct Case {
    platform::Json reply;
    const char* toast;    // nullptr: no toast
    const char* overlay;  // nullptr: no error state
  };
  const Case cases[] = {
      {{{"code", 200}}, nullptr, "Failed, try again"},
      {{{"code", "500"}, {"message", "Busy"}}, nullptr, "Failed, try again"},
      {{{"code", 999}, {"message", "Place is locked"}}, "Place is locked", nullptr},
      {platform::Json("not a dictionary"), "Something went wrong. Please try again", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.dump());
    // Both managers are stopped before each case, so connections found running afterwards show
    // that the failure path restarted them.
    ConnectivityManager::shared().bleManager.stopConnection();
    ConnectivityManager::shared().wifiManager.stopConnection();
    // The reply is fed straight to the handler, with no request made, so each case tests only the
    // decision.
    screen->handleDeleteResponse(c.reply);
    drain();
    if (c.toast) {
      EXPECT_EQ(lastToast(), c.toast);
    }
    if (c.overlay) {
      EXPECT_EQ(overlay().status, c.overlay);
    }
    EXPECT_EQ(top(), "SettingsConfigViewController");
    EXPECT_TRUE(UserDefaults::standard().contains("PlaceUID"));
    EXPECT_TRUE(connectionsRunning());  // control of the devices comes back
    runFor(1);
  }
  // The final case shows the text "200" is enough for the menu to move on to the new-place screen.
  screen->handleDeleteResponse(platform::Json{{"code", "200"}});
  drain();
  EXPECT_EQ(top(), "HomeNameViewController");
}

// After Add Gateway is confirmed with Ok, the installer authorisation decides the screen. An
// active status 3 opens configuration and stores its placeUid. An active status 5 with an otp
// opens verification and sets view.type. An inactive authorisation, or no PlaceAuthUID, opens the
// proceed screen.
TEST_F(SettingsConfigTest, GatewayRowFollowsTheInstallerStatus) {
  struct Case {
    std::optional<platform::Json> status;  // the installer authorisation's fields; nullopt: no PlaceAuthUID
    const char* screen;
  };
  const Case cases[] = {
      {platform::Json{{"status", 3}, {"active", 1}, {"placeUid", "place-9"}}, "ConfigurationViewController"},
      {platform::Json{{"status", 5}, {"active", 1}, {"otp", "4821"}}, "OtpVerificationViewController"},
      {platform::Json{{"status", 3}, {"active", 0}}, "ProceedConfigurationViewController"},
      {std::nullopt, "ProceedConfigurationViewController"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    if (c.status) {
      cloud().withData([&](sim::CloudData& data) {
        // The cloud's record is patched key by key. Keys from earlier cases stay, so the third
        // case still carries the second case's otp.
        for (auto& [key, value] : c.status->items()) data.placeAuths[authUid][key] = value;
        return 0;
      });
      UserDefaults::standard().set("PlaceAuthUID", authUid);
    } else {
      UserDefaults::standard().remove("PlaceAuthUID");
    }
    tapRow(1);
    answerAlert("Add Gateway", "Ok");
    EXPECT_EQ(top(), c.screen);
    if (std::string(c.screen) == "ConfigurationViewController") {
      EXPECT_EQ(UserDefaults::standard().stringIfPresent("placeUid"), "place-9");
    }
    if (std::string(c.screen) == "OtpVerificationViewController") {
      EXPECT_EQ(UserDefaults::standard().stringIfPresent("view.type"), "verify");
    }
    // Pops back to the menu, so each case taps from the same screen.
    screen->navigationController()->popToViewController(screen.get(), false);
    drain();
  }
}

// When the verification scene's factory yields nothing, the gateway row falls back to the proceed
// screen and does not set view.type to verify.
TEST_F(SettingsConfigTest, AnOtpScreenThatCannotBeMadeLeavesTheProceedScreen) {
  const std::string otpScene = "OtpVerificationViewController";
  ASSERT_TRUE(Storyboard::main().hasScene(otpScene));
  // Replaces the scene's factory with one that returns an empty pointer, so instantiating the
  // verification scene fails.
  Storyboard::registerScene("Main", otpScene, [] { return platform::ui::ViewControllerPtr(); });
  cloud().withData([&](sim::CloudData& data) {
    data.placeAuths[authUid]["status"] = 5;
    data.placeAuths[authUid]["active"] = 1;
    data.placeAuths[authUid]["otp"] = "4821";
    return 0;
  });
  UserDefaults::standard().set("PlaceAuthUID", authUid);
  tapRow(1);
  answerAlert("Add Gateway", "Ok");
  // Later tests find the scene again (as its stand-in, which they tell by identifier).
  Storyboard::registerScene("Main", otpScene,
                            [otpScene] { return std::make_shared<ScenePlaceholderViewController>(otpScene); });
  // The screen was chosen at the tap. Registering the scene again before this check does not
  // change which screen is on top.
  EXPECT_EQ(top(), "ProceedConfigurationViewController");
  EXPECT_NE(UserDefaults::standard().stringIfPresent("view.type"), "verify");
}

}  // namespace
