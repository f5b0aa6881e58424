// The gateway's and a Wi-Fi fan's SmartConfig screens on a phone on Wi-Fi,
// against a simulated device on loopback.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "platform/Reachability.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/AlertController.hpp"
#include "setup/wifi/AddWIFIDeviceViewController.hpp"
#include "setup/wifi/SmartConfigTask.hpp"
#include "setup/wifi/ConfigWIFIViewController.hpp"
#include "setup/wifi/WifiConfigCells.hpp"
#include "screens/support/ScreenHarness.hpp"
#include "support/LoopbackServer.hpp"
#include "tests/setup/wifi/SmartConfigFixture.hpp"
#include "utilities/Helper.hpp"
#include "utilities/KeyWindowBanner.hpp"

using namespace platform::ui;

namespace {

// Each test starts from a phone that reports itself reachable on the Wi-Fi network "HomeWiFi",
// with a network probe that answers on loopback. Tests that need a SmartConfig device to hear the
// run start one into `device`, which lives until TearDown.
class SmartConfigScreensTest : public razad_test::ScreenHarness {
 protected:
  void SetUp() override {
    ScreenHarness::SetUp();
    razad_test::pointSmartConfigAtLoopback();
    // Both windows are kept short, 1500 ms sending and 100 ms receiving. A run that no device
    // answers therefore ends soon enough for drain() to reach its time-out alert.
    razad_test::scaleSmartConfigWindows(/*sendingMs=*/1500, /*receivingMs=*/100);
    // The screens take the form's SSID and BSSID labels and the "connected to WIFI" check from
    // this state. The first test expects exactly these two strings.
    platform::NetworkState state;
    state.reachable = true;
    state.kind = platform::ConnectionKind::WiFi;
    state.flags = platform::Reachability::kReachable;
    state.ssid = "HomeWiFi";
    state.bssid = "c:a:3:44:5:66";
    platform::Reachability::shared().setState(state);
    // The Internet answers the probe.
    probe_.on("GET", "/probe", [](const auto&, razad_test::LoopbackResponse& response) { response.status = 200; });
    // The probe URL setting points at the loopback server, so the probe gets its 200 without
    // leaving the machine.
    platform::Settings::set("net.probeUrl", probe_.baseURL() + "/probe");
  }
  // The simulated device is released first, then any address provider a test installed is dropped,
  // so neither carries over into the next test.
  void TearDown() override {
    device.reset();
    SC_WifiUtil::setAddressProvider(nullptr);
    ScreenHarness::TearDown();
  }

  // Stores a user id, then creates the cache tables. Tests that read or write gateways or fans
  // call this first. The fan failure test leaves it out on purpose so that no cache is open. An
  // ASSERT here ends only this helper, not the calling test.
  void openCache() {
    platform::UserDefaults::standard().set("userUid", "5b2f3c1e-7d4a-4e2b-9c3d-0123456789ab");
    ASSERT_TRUE(CacheManager::shared().connection());
    NWCacheStore::setupTables(*CacheManager::shared().connection());
  }
  // The cache's cryptography object, which every NWCacheStore insert and fetch in these tests
  // takes.
  static Cryptogrpahy& crypto() { return *CacheManager::shared().getCrypto(); }

  // Shows the screen, then drains, so the main-queue work it queues on appearing (its first alert,
  // a cache look-up) has run before the test inspects it.
  template <typename Screen>
  std::shared_ptr<Screen> showScreen(std::shared_ptr<Screen> screen) {
    show(screen);
    drain();
    return screen;
  }

  // The screen keeps its table weakly, so this relies on the screen still being shown.
  static TableView& table(SmartConfigScreen& screen) { return *screen.configTableView.lock(); }
  // Asks the screen's data source for a cell in section 0, the way the table would. No cell is
  // laid out on screen.
  static std::shared_ptr<TableViewCell> row(SmartConfigScreen& screen, int index) {
    return screen.cellForRowAt(table(screen), IndexPath::forRow(index, 0));
  }
  // A row's height tells the two cells apart: the new-network form is 280 and the existing-network
  // cell is 160.
  static double height(SmartConfigScreen& screen, int index) {
    return *screen.heightForRowAt(table(screen), IndexPath::forRow(index, 0));
  }
  // Types the password into the form's field (begin, type, end).
  static void typePassword(SmartConfigScreen& screen, int formRow, const std::string& text) {
    // `formRow` has to be a ConfigWifiTVCell row. The focus, typing and resign steps let the
    // screen's own field handlers store the text, instead of setting `password` directly.
    auto cell = std::dynamic_pointer_cast<ConfigWifiTVCell>(row(screen, formRow));
    auto field = cell->passwordTextFld.lock();
    field->becomeFirstResponder();
    field->typeText(text);
    field->resignFirstResponder();
  }
  // Taps OK on the alert, if one is shown, then drains so the alert's handlers have finished.
  void dismissAlert() {
    if (auto shown = alert()) shown->tapAction("OK");
    drain();
  }

  std::unique_ptr<sim::SimSmartConfigDevice> device;

 private:
  razad_test::LoopbackServer probe_;
};

// With no gatewayDevice set, the gateway screen asks for the Wi-Fi reset at once. It has one row,
// the form, filled from the phone's current network.
TEST_F(SmartConfigScreensTest, GatewayWithoutARecordShowsTheFormAndTheResetAlert) {
  auto screen = showScreen(ConfigWIFIViewController::instantiate());
  ASSERT_TRUE(screen);
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->title(), "Connection");
  EXPECT_EQ(alert()->message, "Make sure device is powered On. Press Wifi reset button(5-6s) it will blink in blue");
  EXPECT_EQ(screen->numberOfRowsInSection(table(*screen), 0), 1);
  EXPECT_EQ(height(*screen, 0), 280);
  auto form = std::dynamic_pointer_cast<ConfigWifiTVCell>(row(*screen, 0));
  ASSERT_TRUE(form);
  EXPECT_EQ(form->ssidLabel.lock()->text(), "HomeWiFi");
  EXPECT_EQ(form->bssidLabel.lock()->text(), "c:a:3:44:5:66");
}

// A gateway with a stored network first shows only its existing-network row. Tapping change
// appends the form as row 1 and raises the reset alert.
TEST_F(SmartConfigScreensTest, ConfiguredGatewayShowsItsNetworkAndChangeAddsTheFormOnce) {
  openCache();
  auto gateway = std::make_shared<GatewayDevice>();
  gateway->deviceId = 32768;
  gateway->gatewayStatus = 1;
  gateway->wifiSsid = "OldNet";
  gateway->wifiBssid = "aa:bb";
  ASSERT_TRUE(NWCacheStore::insertGateways(*CacheManager::shared().connection(), {gateway}, crypto()));
  auto screen = ConfigWIFIViewController::instantiate();
  screen->gatewayDevice = gateway;
  showScreen(screen);
  EXPECT_FALSE(alert());
  EXPECT_EQ(screen->numberOfRowsInSection(table(*screen), 0), 1);
  EXPECT_EQ(height(*screen, 0), 160);
  auto existing = std::dynamic_pointer_cast<ExistingWifiConfigTVCell>(row(*screen, 0));
  ASSERT_TRUE(existing);
  EXPECT_EQ(existing->ssidLabel.lock()->text(), "SSID : OldNet");
  EXPECT_EQ(existing->bssidLabel.lock()->text(), "BSSID : aa:bb");
  // The button is fired through its TouchUpInside actions, the same path a user's tap takes. The
  // name is used as it stands.
  existing->chnageButton.lock()->sendActions(TouchUpInside);
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->title(), "Connection");
  EXPECT_EQ(screen->numberOfRowsInSection(table(*screen), 0), 2);
  EXPECT_EQ(height(*screen, 1), 280);
  EXPECT_TRUE(std::dynamic_pointer_cast<ConfigWifiTVCell>(row(*screen, 1)));
  dismissAlert();
  // Once the form is there, calling enableChangeConfiguration again raises no second alert.
  screen->enableChangeConfiguration();  // a second tap does nothing
  EXPECT_FALSE(alert());
}

TEST_F(SmartConfigScreensTest, InputChecksComeBeforeAnyRun) {
  auto screen = showScreen(ConfigWIFIViewController::instantiate());
  dismissAlert();
  // The password has never been set here, and that is refused before anything is sent. An empty
  // string counts as typed: the time-out test runs with one.
  screen->didTapOnConfiguration();
  EXPECT_EQ(lastToast(), "Please enter WIFI password");
  EXPECT_FALSE(screen->smartConfigController->smartConfigTask);
  screen->ssid.reset();
  // With the SSID gone and a password present, the Wi-Fi message shows. So the missing-network
  // check comes before the password check.
  screen->password = "";
  screen->didTapOnConfiguration();
  EXPECT_EQ(lastToast(), "Ensure mobile is connected to WIFI to proceed");
  EXPECT_FALSE(screen->smartConfigController->smartConfigTask);
}

// Both SmartConfig forms refuse what no network can have before a run
// starts: a network name of more than 32 bytes (the phone's own) and a
// password of more than 63 that is no key of 64 hexadecimal digits. The
// longest name with such a key goes.
TEST_F(SmartConfigScreensTest, ValuesNoNetworkCanHaveAreRefusedBeforeAnyRun) {
  struct Case {
    std::string ssid;
    std::string password;
    const char* message;
  };
  // A 33-byte name is one byte over the limit. The 64 'p' characters are 64 bytes but not
  // hexadecimal, so they are refused as a password. When both values are 10000 bytes, only the
  // name's message is expected.
  const Case cases[] = {
      {std::string(33, 'n'), "secret", "WiFi name is too long"},
      {std::string(10000, 'n'), std::string(10000, 'p'), "WiFi name is too long"},
      {"HomeWiFi", std::string(64, 'p'), "WiFi password is too long"},
      {"HomeWiFi", std::string(10000, 'p'), "WiFi password is too long"},
  };
  // Both screens are SmartConfigScreens, so every case runs against the gateway form and the fan
  // form.
  const std::pair<const char*, std::function<std::shared_ptr<SmartConfigScreen>()>> forms[] = {
      {"gateway", [] { return ConfigWIFIViewController::instantiate(); }},
      {"fan", [] { return AddWIFIDeviceViewController::instantiate(); }},
  };
  // Copies the current reachability state and changes only the SSID, so the screen opened next
  // reads the case's network. The connection alert is then dismissed.
  auto joinAndShow = [&](const std::string& ssid, const auto& open) {
    platform::NetworkState state = platform::Reachability::shared().current();
    state.ssid = ssid;
    platform::Reachability::shared().setState(state);
    auto screen = showScreen(open());
    dismissAlert();
    return screen;
  };
  for (const auto& [form, open] : forms) {
    for (const auto& c : cases) {
      // The trace is cut to 40 and 70 characters, so a failure names the case without printing
      // 10000 of them.
      SCOPED_TRACE(std::string(form) + ": " + c.ssid.substr(0, 40) + " / " + c.password.substr(0, 70));
      auto screen = joinAndShow(c.ssid, open);
      Helper::banner().show("");
      screen->password = c.password;
      screen->didTapOnConfiguration();
      drain();
      EXPECT_EQ(lastToast(), std::string(c.message));
      // No task and no overlay: each refusal comes before a run starts.
      EXPECT_FALSE(screen->smartConfigController->smartConfigTask);
      EXPECT_FALSE(overlay().visible);
    }
  }
  // The boundary case: a 32-byte name with a 64-digit hexadecimal key, in mixed case, starts a
  // run. The device decodes both unchanged.
  device = razad_test::startSmartConfigDevice({});
  const std::string longest(32, 'n'), key = "00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF";
  auto screen = joinAndShow(longest, forms[0].second);
  screen->password = key;
  screen->didTapOnConfiguration();
  drain();
  ASSERT_TRUE(screen->smartConfigController->smartConfigTask);
  ASSERT_TRUE(device->decoded());
  EXPECT_EQ(device->decoded()->ssid, longest);
  EXPECT_EQ(device->decoded()->password, key);
}

TEST_F(SmartConfigScreensTest, TheGatewayAnswerEndsTheRun) {
  device = razad_test::startSmartConfigDevice({});
  auto screen = showScreen(ConfigWIFIViewController::instantiate());
  dismissAlert();
  typePassword(*screen, 0, "gw-secret");
  screen->didTapOnConfiguration();
  // Checked before drain: the tap sets the overlay's status straight away, before the run has done
  // anything.
  EXPECT_EQ(overlay().status, "Configuring WIFI...");
  drain();
  ASSERT_TRUE(screen->smartConfigController->smartConfigTask);
  // After the gateway answers, the task ends up cancelled with exactly one result, and the overlay
  // and any alert are gone.
  EXPECT_TRUE(screen->smartConfigController->smartConfigTask->isCancelled());
  EXPECT_EQ(screen->smartConfigController->results.size(), 1u);
  EXPECT_FALSE(overlay().visible);
  EXPECT_FALSE(alert());
  EXPECT_EQ(device->decoded()->password, "gw-secret");
  EXPECT_EQ(device->decoded()->ssid, "HomeWiFi");
}

// A silent device hears the whole 1500 ms window. After the 100 ms wait that follows, the screen
// shows its time-out alert.
TEST_F(SmartConfigScreensTest, NoDeviceAnsweringShowsTheTimeOut) {
  sim::SimWifiDevice quiet;
  quiet.silent = true;
  device = razad_test::startSmartConfigDevice({false, {quiet}});
  auto screen = showScreen(ConfigWIFIViewController::instantiate());
  dismissAlert();
  screen->password = "";  // typed and erased: sent as an empty password
  screen->didTapOnConfiguration();
  drain();
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->title(), "Connection Timeout");
  EXPECT_EQ(alert()->message, "No device found. Check if your device is in connection mode!");
  EXPECT_FALSE(overlay().visible);
}

// The fan's answer gives the presenter a WifiFan carrying the device's reported address and the
// phone's network. The UUID wait is still running 6.5 s later and over by 7.5 s, which ends in the
// manual-UUID alert.
TEST_F(SmartConfigScreensTest, FanAnswerStartsTheUuidWaitWhichEndsAtTheSeventhTick) {
  device = razad_test::startSmartConfigDevice({});
  auto screen = showScreen(AddWIFIDeviceViewController::instantiate());
  ASSERT_TRUE(screen);
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->title(), "Connection");
  EXPECT_TRUE(hasUsageEvent("Apmode_View"));
  dismissAlert();
  typePassword(*screen, 0, "fan-secret");
  screen->didTapOnConfiguration();
  drain();
  EXPECT_EQ(lastToast(), "Wifi configured sucessfully");
  auto presenter = screen->presenter;
  ASSERT_TRUE(presenter && presenter->wifiFan);
  EXPECT_EQ(presenter->wifiFan->wifiIpAddress, "192.168.1.40");
  EXPECT_EQ(presenter->wifiFan->wifiSsid, "HomeWiFi");
  EXPECT_EQ(overlay().status, "Sending UUID...");
  presenter->wifiFan->wifiFanStatus = 1;
  runFor(6.5);
  EXPECT_TRUE(presenter->timer && presenter->timer->isValid());
  runFor(1);
  EXPECT_FALSE(presenter->timer);
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->title(), "Alert!");
  EXPECT_EQ(alert()->message, "Send UUID failed. No response received.Send UUID manually from 3-dot menu");
}

// A fan the cache knows, whose record cannot be written: the screen says so
// and stays, instead of reporting success.
TEST_F(SmartConfigScreensTest, AFanTheCacheCannotRecordIsAFailure) {
  auto screen = showScreen(AddWIFIDeviceViewController::instantiate());
  dismissAlert();
  auto presenter = screen->presenter;
  presenter->wifiFan = std::make_shared<WifiFan>();
  presenter->wifiFan->macAddress = "18fe34a1b2c3";
  presenter->wifiFan->wifiFanStatus = 1;
  // Calls the alert's OK handler directly. With no cache open, the fan cannot be recorded, so the
  // failure toast shows and the isWifiDevice.wifi default stays false.
  screen->handleAlertOk();  // no cache open
  drain();
  EXPECT_EQ(lastToast(), "Failed to configure WiFi Fan");
  EXPECT_FALSE(platform::UserDefaults::standard().boolean("isWifiDevice.wifi"));
}

// A screen given a cached fan's MAC address loads that record, shown by the 160-high
// existing-network row. After OK, the stored record carries the new SSID.
TEST_F(SmartConfigScreensTest, AKnownFanIsUpdatedInTheCache) {
  openCache();
  auto known = std::make_shared<WifiFan>();
  known->macAddress = "18fe34a1b2c3";
  known->wifiSsid = "OldNet";
  known->deviceMetaUid = "Kas_FAN_5F3A1B2C_3E221";
  known->smartDeviceUid = "sd-1";
  ASSERT_TRUE(NWCacheStore::insertWifiFans(*CacheManager::shared().connection(), {known}, crypto()));
  auto screen = AddWIFIDeviceViewController::instantiate();
  screen->macAddress = "18fe34a1b2c3";
  showScreen(screen);
  // Dismissing the alert drains the main queue, which lets the fan look-up finish before the
  // presenter is checked.
  dismissAlert();  // shown before the look-up answers
  ASSERT_TRUE(screen->presenter->wifiFan);
  EXPECT_EQ(height(*screen, 0), 160);
  screen->presenter->wifiFan->wifiSsid = "HomeWiFi";
  screen->handleAlertOk();
  drain();
  EXPECT_EQ(lastToast(), "Configured WiFi Fan Successfully");
  EXPECT_TRUE(platform::UserDefaults::standard().boolean("isWifiDevice.wifi"));
  auto stored = NWCacheStore::fetchWifiFanByMacAddress(*CacheManager::shared().connection(), "18fe34a1b2c3", crypto());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->wifiSsid, "HomeWiFi");
}

}  // namespace
