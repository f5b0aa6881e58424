// The gateway card and its presenter: states, menus, provisioning, the
// self-diagnostic test, reboot and delete waits.
#include <gtest/gtest.h>

#include "app/model/AppNotifications.hpp"
#include "app/model/GatewayDevice.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/WiFiManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/Settings.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Label.hpp"
#include "screens/places/GatewayStatusViewController.hpp"
#include "screens/support/ScreenHarness.hpp"
#include "setup/wifi/AddNewWiFiDeviceViewController.hpp"
#include "setup/wifi/EditWifiDeviceViewController.hpp"
#include "utilities/StringExtensions.hpp"

namespace {

using namespace platform::ui;

// Counts the card's two callbacks to its opener, so a test can check which one fired, if any.
struct Opener : GatewayStatuDelegate {
  int deleted = 0;
  int dismissed = 0;
  void gatewayDidDelete() override { ++deleted; }
  void gatewayStatusDidDismiss() override { ++dismissed; }
};

// The uuid and deviceMetaUid are the keys the provisioning tests put in the cloud's data. Whether
// mac is absent decides the card's state, and status goes to gatewayStatus, which the menus read.
std::shared_ptr<GatewayDevice> makeGateway(std::optional<std::string> mac, int64_t status) {
  auto gateway = std::make_shared<GatewayDevice>();
  gateway->name = "Hall Gateway";
  gateway->uuid = "gw-uuid-1";
  gateway->deviceMetaUid = "meta-gw-1";
  gateway->macAddress = std::move(mac);
  gateway->gatewayStatus = status;
  gateway->deviceId = 32768;
  return gateway;
}

// The tail appended to the self-diagnostic failure and no-internet messages in the tests below.
const char* const kHint = " Self-Diagnostic Test manually from 3-dot menu";

class GatewayCardTest : public razad_test::ScreenHarness {
 protected:
  // One opener serves the whole test and is handed to every card, so its counts build up across
  // cards opened in one test.
  std::shared_ptr<Opener> opener = std::make_shared<Opener>();
  std::shared_ptr<GatewayStatusViewController> card;

  // A signed-in homeowner, so that the hub's calls carry a token.
  void populateCloud(sim::SimulatedCloud& simulated) override {
    // The keychain credentials match the user added to the simulated cloud.
    simulated.addUser("9876543210", sha512("secret123"), "Asha", "asha@example.com");
    platform::Keychain::shared().set("UserName", "9876543210");
    platform::Keychain::shared().set("Password", sha512("secret123"));
  }
  // A plain screen is shown first so that open() has a visible screen to present from. drain()
  // lets the card finish starting before the test reads it.
  void openCard(std::shared_ptr<GatewayDevice> gateway) {
    show(std::make_shared<ViewController>());
    card = GatewayStatusViewController::open(*visibleScreen(), std::move(gateway), opener);
    ASSERT_TRUE(card);
    drain();
  }
  std::vector<std::string> titles(const std::shared_ptr<AlertController>& sheet) {
    std::vector<std::string> out;
    // Titles in order, with "" for an action that has none.
    for (const auto& action : sheet->actions()) out.push_back(action->title.value_or(""));
    return out;
  }
  // Opens the card's menu, then taps each title in turn on whichever alert is showing. It drains
  // after each tap so the next sheet is up, and a failed assertion names the entry it could not
  // find.
  void tapMenu(const std::vector<std::string>& path) {
    card->menuButtonAction();
    for (const auto& entry : path) {
      auto sheet = alert();
      ASSERT_TRUE(sheet) << entry;
      ASSERT_TRUE(sheet->tapAction(entry)) << entry;
      drain();
    }
  }
  std::string alertMessage() {
    auto shown = alert();
    // "" when no alert is shown or the alert has no message.
    return shown ? shown->message.value_or("") : "";
  }
  void dismissAlert() {
    // Taps the first action, whatever it is titled; the tests rely on it being the harmless
    // answer.
    if (auto shown = alert()) shown->tapAction(shown->actions().front()->title.value_or(""));
    drain();
  }
  // Posts the notification that carries self-diagnostic results, always with version "2.1".
  // SelfDiagnosticGivesUpOnTheNinthTick shows that a post without "version" is ignored.
  static void postDiagnostics(int64_t usart, int64_t mp, int64_t bas, int64_t gwoos) {
    platform::NotificationCenter::defaultCenter().post(
        AppNotification::updateGatewayUI,
        {{"version", std::string("2.1")}, {"usart", usart}, {"mp", mp}, {"bas", bas}, {"gwoos", gwoos}});
  }
};

// With no MAC address the card reads "not configured" and shows the configure and help buttons.
// Any address, even an empty one, gives "connected" or "disconnected" depending on the shared
// Wi-Fi flag, with both buttons hidden. Opening the card also logs a usage event.
TEST_F(GatewayCardTest, TheThreeStates) {
  struct Row {
    std::optional<std::string> mac;
    bool connected;
    const char* title;
    bool buttonsShown;
  };
  const Row rows[] = {
      {std::nullopt, true, "Gateway is not configured!", true},
      {"", true, "Gateway is connected!", false},  // an empty address counts as set
      {"AA:BB", false, "Gateway is disconnected!", false},
  };
  for (const auto& row : rows) {
    // The card reads the flag when it opens, so it must be set before openCard.
    ConnectivityManager::shared().wifiManager.isGWConncted = row.connected;
    openCard(makeGateway(row.mac, 1));
    EXPECT_EQ(card->titleLabel.lock()->text(), row.title);
    EXPECT_EQ(card->configureGatewayButton.lock()->isHidden(), !row.buttonsShown) << row.title;
    EXPECT_EQ(card->helpCentreButoon.lock()->isHidden(), !row.buttonsShown) << row.title;
  }
  EXPECT_TRUE(hasUsageEvent("GatewayStatus_View"));
}

// At gatewayStatus 0, More offers only Reconfigure. At 1 it adds Self-Diagnostic Test and Reboot
// Gateway. An empty name leaves nothing between "the" and "?" in the delete question.
TEST_F(GatewayCardTest, MenusFollowTheGatewaysWifiState) {
  openCard(makeGateway("AA:BB", 0));
  card->menuButtonAction();
  EXPECT_EQ(titles(alert()), (std::vector<std::string>{"Rename Device", "More", "Delete", "Cancel"}));
  alert()->tapAction("More");
  EXPECT_EQ(titles(alert()), (std::vector<std::string>{"Reconfigure", "Cancel"}));
  alert()->tapAction("Cancel");

  card->gateway()->gatewayStatus = 1;  // the presenter shares the record
  tapMenu({"More"});
  EXPECT_EQ(titles(alert()),
            (std::vector<std::string>{"Reconfigure", "Self-Diagnostic Test", "Reboot Gateway", "Cancel"}));
  alert()->tapAction("Cancel");

  card->didUpdateName("");
  tapMenu({"Delete"});
  EXPECT_EQ(alertMessage(), "Are you sure you want to delete the ?");
  EXPECT_EQ(titles(alert()), (std::vector<std::string>{"No", "Yes"}));
}

// Rename pushes the naming screen with the card's own record, no fan, and the card as its
// delegate. A name that comes back through the delegate is written onto that record.
TEST_F(GatewayCardTest, RenameHandsTheGatewayOverAndHearsTheName) {
  openCard(makeGateway("AA:BB", 1));
  tapMenu({"Rename Device"});
  auto naming = visible<EditWifiDeviceViewController>();
  ASSERT_TRUE(naming);
  EXPECT_EQ(naming->gateway(), card->gateway());
  EXPECT_FALSE(naming->selectedWifiFan());
  ASSERT_EQ(std::dynamic_pointer_cast<GatewayStatusViewController>(naming->delegate().lock()), card);
  naming->delegate().lock()->didUpdateName("Porch Gateway");
  EXPECT_EQ(card->gateway()->name, "Porch Gateway");
}

// The card carries exactly one gesture recognizer. A downward swipe, given a second to dismiss,
// reports dismissal once and never reports a delete.
TEST_F(GatewayCardTest, SwipeTellsTheOpenerItWasDismissed) {
  openCard(makeGateway("AA:BB", 1));
  auto swipes = card->view()->gestureRecognizers();
  ASSERT_EQ(swipes.size(), 1u);
  auto swipe = std::dynamic_pointer_cast<SwipeGestureRecognizer>(swipes[0]);
  ASSERT_TRUE(swipe && swipe->simulateSwipe(SwipeDown));
  runFor(1);
  EXPECT_EQ(opener->dismissed, 1);
  EXPECT_EQ(opener->deleted, 0);
}

// The number is read from Settings under kCareNumberSetting, so it is set before the card opens.
// CALL opens a tel: URL with that number.
TEST_F(GatewayCardTest, HelpCallsTheCareNumberFromSettings) {
  platform::Settings::set(GatewayStatusViewController::kCareNumberSetting, "18001234");
  openCard(makeGateway(std::nullopt, 0));
  card->helpCentreAction();
  EXPECT_EQ(alertMessage(), "For any help please contact\n\nCustomer Care: 18001234");
  alert()->tapAction("CALL");
  drain();
  const auto& opened = Application::shared().openedURLs();
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.back().url, "tel:18001234");
}

// The cloud's entry for the uuid carries a matching deviceMetaUid, so the three hub fields are
// copied onto the record. The card then drops its presenter and pushes the Wi-Fi set-up with the
// same record. Ten more seconds bring no second provision request, so polling stops at a match.
TEST_F(GatewayCardTest, ProvisioningMatchesOnTheDeviceMetaUid) {
  cloud().withData([](sim::CloudData& data) {
    data.provisioned["gw-uuid-1"] = {{"hubDeviceUid", "hub-1"}, {"deviceMetaUid", "meta-gw-1"},
                                     {"hubName", "hub"}, {"hubDeviceUid2", "hub-2"}};
  });
  openCard(makeGateway(std::nullopt, 0));
  card->reconfigureGatewayAction();
  drain();
  EXPECT_EQ(card->gateway()->hubDeviceUid, "hub-1");  // the presenter works on the card's record
  EXPECT_EQ(card->gateway()->hubDeviceUid2, "hub-2");
  EXPECT_EQ(card->gateway()->hubName, "hub");
  // The gateway's Wi-Fi set-up is pushed over the card, which drops its presenter.
  EXPECT_FALSE(card->presenter);
  auto setUp = visible<AddNewWiFiDeviceViewController>();
  ASSERT_TRUE(setUp);
  EXPECT_EQ(setUp->gateway(), card->gateway());
  runFor(10);
  EXPECT_EQ(cloud().requests("/api/iot/provision/").size(), 1u);
}

// When deviceMetaUid does not match, the presenter keeps polling. By 12.5 seconds it has sent
// seven requests and shown no alert. By 14.1 seconds the failure alert is up, with no eighth
// request, and the hub fields stay unset.
TEST_F(GatewayCardTest, ProvisioningPollsSevenTimesThenFails) {
  cloud().withData([](sim::CloudData& data) {
    data.provisioned["gw-uuid-1"] = {{"hubDeviceUid", "hub-1"}, {"deviceMetaUid", "someone-else"},
                                     {"hubName", "hub"}, {"hubDeviceUid2", "hub-2"}};
  });
  openCard(makeGateway(std::nullopt, 0));
  card->reconfigureGatewayAction();
  drain();
  EXPECT_EQ(overlay().status, "Loading...");
  for (int tick = 1; tick <= 6; ++tick) {
    runFor(2);
    drain();
  }
  runFor(0.5);
  EXPECT_FALSE(alert());
  EXPECT_EQ(cloud().requests("/api/iot/provision/").size(), 7u);
  runFor(1.6);
  EXPECT_EQ(alert()->title(), "Failed!");
  EXPECT_EQ(alertMessage(), "Provision failed try again");
  EXPECT_EQ(cloud().requests("/api/iot/provision/").size(), 7u);
  EXPECT_FALSE(card->gateway()->hubDeviceUid);
}

// A result with Mesh Ping 0 gives the "failed" message, which omits the on/off status and keeps
// the test marked as started, so a later post is still heard. After that alert is dismissed, an
// all-1 result gives "completed" with the on/off status, clears the flag and stops the timer.
TEST_F(GatewayCardTest, SelfDiagnosticMessages) {
  openCard(makeGateway("AA:BB", 1));
  tapMenu({"More", "Self-Diagnostic Test"});
  EXPECT_EQ(overlay().status, "Self-Diagnostic Test...");
  postDiagnostics(1, 0, 1, 1);
  EXPECT_EQ(alertMessage(),
            "Self-Diagnostics Test failed with \n USART Status : 1,\nBAS Status : 1,\nMesh Ping : 0, \n"
            "Firmware Version : 2.1");
  EXPECT_TRUE(card->presenter->isLoopBackTestStarted);
  dismissAlert();
  postDiagnostics(1, 1, 1, 1);
  EXPECT_EQ(alertMessage(),
            "Self-Diagnostics Test completed with \n USART Status : 1,\nBAS Status : 1,\nMesh Ping : 1, \n"
            "Gateway on/off Status : 1, \nFirmware Version : 2.1");
  EXPECT_FALSE(card->presenter->isLoopBackTestStarted);
  EXPECT_FALSE(card->presenter->timerRunning());
}

// With no usable result, there is still no alert at 8.5 seconds, but by 9.5 seconds the
// no-response failure shows with kHint and the started flag is cleared.
TEST_F(GatewayCardTest, SelfDiagnosticGivesUpOnTheNinthTick) {
  openCard(makeGateway("AA:BB", 1));
  tapMenu({"More", "Self-Diagnostic Test"});
  // Missing "version": ignored entirely.
  platform::NotificationCenter::defaultCenter().post(AppNotification::updateGatewayUI,
                                                     {{"usart", int64_t{1}}, {"mp", int64_t{1}}, {"bas", int64_t{1}},
                                                      {"gwoos", int64_t{1}}});
  runFor(8.5);
  EXPECT_FALSE(alert());
  runFor(1);
  EXPECT_EQ(alertMessage(), std::string("Self-Diagnostic Test failed. No response received.") + kHint);
  EXPECT_FALSE(card->presenter->isLoopBackTestStarted);
}

// Reachability is switched off before the test starts. Starting it then shows both a toast and a
// "Connection Unsuccessful" alert whose message ends in kHint.
TEST_F(GatewayCardTest, SelfDiagnosticWithoutInternet) {
  openCard(makeGateway("AA:BB", 1));
  setReachable(false);
  tapMenu({"More", "Self-Diagnostic Test"});
  EXPECT_EQ(lastToast(), "Please make sure your Internet is ON");
  EXPECT_EQ(alert()->title(), "Connection Unsuccessful");
  EXPECT_EQ(alertMessage(), std::string("Please make sure your Internet is ON") + kHint);
}

// With no answer, a reboot ends in a failure toast by 9.5 seconds. A second reboot takes a bare
// updateGatewayUI post, one without "version", as success and stops the timer.
TEST_F(GatewayCardTest, RebootWaits) {
  openCard(makeGateway("AA:BB", 1));
  tapMenu({"More", "Reboot Gateway"});
  EXPECT_EQ(overlay().status, "Loading...");
  runFor(9.5);
  EXPECT_EQ(lastToast(), "Failed, please try again");

  tapMenu({"More", "Reboot Gateway"});
  runFor(3);
  platform::NotificationCenter::defaultCenter().post(AppNotification::updateGatewayUI);
  EXPECT_EQ(alertMessage(), "Gateway Reboot completed successfully");
  EXPECT_FALSE(card->presenter->timerRunning());
}

TEST_F(GatewayCardTest, DeleteWaitsAndOffersALocalDelete) {
  platform::UserDefaults::standard().set("isGatewayExist", true);
  openCard(makeGateway("AA:BB", 1));
  tapMenu({"Delete", "Yes"});
  EXPECT_EQ(overlay().status, "Deleting...");
  runFor(8.5);
  EXPECT_FALSE(alert());
  runFor(1);
  EXPECT_EQ(alert()->title(), "Delete Failed!");
  alert()->tapAction("Delete");
  drain();
  EXPECT_FALSE(platform::UserDefaults::standard().boolean("isGatewayExist"));
}

// The deleteGateway notification still completes the delete after a finished test and a dismissed
// alert. It clears both isGatewayExist and the shared Wi-Fi flag.
TEST_F(GatewayCardTest, DeleteAfterAFinishedTestStillHearsTheGateway) {
  platform::UserDefaults::standard().set("isGatewayExist", true);
  ConnectivityManager::shared().wifiManager.isGWConncted = true;
  openCard(makeGateway("AA:BB", 1));
  tapMenu({"More", "Self-Diagnostic Test"});
  postDiagnostics(1, 1, 1, 1);
  dismissAlert();
  tapMenu({"Delete", "Yes"});
  platform::NotificationCenter::defaultCenter().post(AppNotification::deleteGateway);
  drain();
  EXPECT_FALSE(platform::UserDefaults::standard().boolean("isGatewayExist"));
  EXPECT_FALSE(ConnectivityManager::shared().wifiManager.isGWConncted);
}

// Keeps every action from five alerts the card can show, then dismisses and frees the card.
// Calling every kept handler must open nothing, send no provision request, keep isGatewayExist and
// call neither opener callback.
TEST_F(GatewayCardTest, AlertActionsLeftBehindByAClosedCardDoNothing) {
  platform::UserDefaults::standard().set("isGatewayExist", true);
  openCard(makeGateway("AA:BB", 1));
  // After the handlers run, the visible screen's root must still be this screen.
  ViewController* openingScreen = card->navigationController()->presentingViewController();
  // Every alert the card shows, answered harmlessly, with its actions kept.
  std::vector<AlertActionPtr> actions;
  auto keep = [&](const std::string& cancel) {
    auto shown = alert();
    ASSERT_TRUE(shown);
    for (const auto& action : shown->actions()) actions.push_back(action);
    // The harmless answer, so the card is back at rest before the next alert.
    shown->tapAction(cancel);
    drain();
  };
  card->menuButtonAction();
  keep("Cancel");
  tapMenu({"More"});
  keep("Cancel");
  tapMenu({"Delete"});
  keep("No");
  card->provisioningFailed("Provisioning failed");
  keep("Cancel");
  card->deleteTimedOut();
  keep("Cancel");
  // Main menu 4, More 4 at status 1, delete question 2, provisioning failure 2, delete timeout 2.
  ASSERT_EQ(actions.size(), 4u + 4u + 2u + 2u + 2u);

  std::weak_ptr<GatewayStatusViewController> gone = card;
  card->dismiss(false);
  // Dropping the test's reference must free the card. An expired weak pointer shows that nothing
  // else, the kept actions included, still holds it.
  card.reset();
  drain();
  ASSERT_TRUE(gone.expired());

  for (const auto& action : actions)
    if (action->handler) action->handler(*action);
  // Gives any timer a handler might start time to fire before the checks.
  runFor(10);
  EXPECT_EQ(visibleScreen()->rootAncestor(), openingScreen);  // nothing opened over it
  EXPECT_FALSE(alert());
  EXPECT_TRUE(cloud().requests("/api/iot/provision/").empty());
  EXPECT_TRUE(platform::UserDefaults::standard().boolean("isGatewayExist"));
  EXPECT_EQ(opener->deleted + opener->dismissed, 0);
}

}  // namespace
