// The access-point set-up of a Wi-Fi fan and the gateway: credentials screen,
// progress screen with its presenter and the result screen, against a
// simulated access point on loopback, on the test clock.
#include <gtest/gtest.h>

#include "app/model/CurrentPlace.hpp"
#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "platform/Log.hpp"
#include "platform/Reachability.hpp"
#include "platform/Settings.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/support/ScreenHarness.hpp"
#include "tests/setup/wifi/AccessPointFixture.hpp"
#include "setup/wifi/ApModeProgressViewController.hpp"
#include "setup/wifi/ApModeStatusViewController.hpp"
#include "setup/wifi/ConfigureWifiDeviceViewController.hpp"
#include "setup/wifi/EditWifiDeviceViewController.hpp"
#include "setup/wifi/WiFiDeviceNetworkInterface.hpp"
#include "sim/wifi/SimulatedAccessPoint.hpp"
#include "utilities/Helper.hpp"
#include "utilities/KeyWindowBanner.hpp"

using namespace platform::ui;

namespace {

// A fixed user id: the uuid step's body must carry it.
constexpr const char* kUser = "5b2f3c1e-7d4a-4e2b-9c3d-0123456789ab";
constexpr const char* kPassword = "hunter2-home";

// SetUp puts the phone on a network whose name marks it as a device's, signs in a user with a
// place, and sends every log line into a string so tests can search it; each test starts its own
// simulated device with startDevice.
class ApModeSetupTest : public razad_test::ScreenHarness {
 protected:
  void SetUp() override {
    ScreenHarness::SetUp();
    joinNetwork("KAS_Fan_1A2B");
    platform::UserDefaults::standard().set("userUid", kUser);
    setCurrentPlaceUid("place-1");
    logSink_ = std::make_shared<std::string>();
    // The lambda holds its own reference to the string, not to the fixture, so it stays valid for
    // as long as Log keeps the lambda.
    platform::Log::setSink([sink = logSink_](std::string_view channel, std::string_view message) {
      *sink += std::string(channel) + ": " + std::string(message) + "\n";
    });
  }
  void TearDown() override {
    // The default sink comes back before the device and the harness are torn down, so their log
    // lines no longer land in this fixture's string.
    platform::Log::restoreDefault();
    device.reset();
    ScreenHarness::TearDown();
  }

  void joinNetwork(const std::string& ssid) { razad_test::joinWifi(ssid); }
  // startAccessPoint also points the base-address setting at the new device, replacing any device
  // started before.
  void startDevice(sim::SimulatedAccessPoint::Options options = {}) { device = razad_test::startAccessPoint(options); }
  // The fan and gateway records need the cache's tables; tests that skip this check what happens
  // when they are not there.
  void openCache() {
    ASSERT_TRUE(CacheManager::shared().connection());
    NWCacheStore::setupTables(*CacheManager::shared().connection());
  }
  static std::shared_ptr<GatewayDevice> newGateway() {
    auto gateway = std::make_shared<GatewayDevice>();
    gateway->deviceId = 32768;
    gateway->macAddress = "a4cf12000001";
    return gateway;
  }
  static std::shared_ptr<WifiFan> newFan() { return razad_test::provisionedFan(); }
  // The credentials screen with the device, the fields filled, Proceed.
  void proceed(std::shared_ptr<SmartDeviceObject> subject, const std::string& password = kPassword,
               const std::string& ssid = "HomeWiFi") {
    // Each call starts on a fresh host screen, so the loops below begin every case from the
    // credentials screen again.
    show(std::make_shared<ViewController>());
    auto screen = ConfigureWifiDeviceViewController::open(
        *visibleScreen(), std::move(subject), platform::LocationCoordinate{12.971598712, 77.594562349});
    ASSERT_TRUE(screen);
    drain();
    screen->ssidTextField.lock()->setText(ssid);
    screen->passwordTextField.lock()->setText(password);
    screen->proceedButtonAction();
    drain();
  }
  std::vector<std::string> paths() { return device->paths(); }
  // Lets time pass in small steps, so that each reply arrives in its turn.
  void advance(double seconds) {
    // 27.9 * 10 + 0.5 is about 279.5 and truncates to 279 steps of 0.1 s; the added 0.5 keeps a
    // product that falls just under a whole number, such as 278.999..., from losing a step.
    for (int step = 0; step < static_cast<int>(seconds * 10 + 0.5); ++step) {
      runFor(0.1);
      drain();
    }
  }
  std::string logs() { return *logSink_; }

  std::unique_ptr<sim::SimulatedAccessPoint> device;

 private:
  std::shared_ptr<std::string> logSink_;
};

TEST_F(ApModeSetupTest, DeviceNetworkNamesBeginWithKasInAnyCase) {
  // The name must begin with kas in any letter case and have more after it; kas inside the name,
  // kas alone and no name are refused.
  EXPECT_TRUE(ConfigWifiDevicePresenter::isDeviceNetwork("KAS_Fan_1A2B"));
  EXPECT_TRUE(ConfigWifiDevicePresenter::isDeviceNetwork("kas_HW-GW_01"));
  EXPECT_FALSE(ConfigWifiDevicePresenter::isDeviceNetwork("my kas_fan"));
  EXPECT_FALSE(ConfigWifiDevicePresenter::isDeviceNetwork("kas"));
  EXPECT_FALSE(ConfigWifiDevicePresenter::isDeviceNetwork(std::nullopt));
}

TEST_F(ApModeSetupTest, CoordinatesAreRoundedToSevenPlacesHalfAwayFromZero) {
  // Rounding is half away from zero, so 2.5 and -2.5 become 3 and -3, and trailing zeros are
  // dropped, so 12.0 gives 12 with no decimals.
  EXPECT_EQ(ConfigWifiDevicePresenter::roundedCoordinate(77.594562349, 7), "77.5945623");
  EXPECT_EQ(ConfigWifiDevicePresenter::roundedCoordinate(2.5, 0), "3");
  EXPECT_EQ(ConfigWifiDevicePresenter::roundedCoordinate(-2.5, 0), "-3");
  EXPECT_EQ(ConfigWifiDevicePresenter::roundedCoordinate(12.0, 7), "12");
}

// Proceed without the network's name (or with white space alone) or without
// the password stays and says which is missing; a name with blanks around it
// goes on as typed.
TEST_F(ApModeSetupTest, ProceedSaysWhichFieldIsMissing) {
  startDevice();
  struct Case {
    const char* ssid;
    const char* password;
    const char* message;
  };
  // The name is checked before the password: with both empty only the name is named. A
  // non-breaking space counts as white space.
  const Case cases[] = {
      {"", kPassword, "Please enter WiFi name"},
      {"   ", kPassword, "Please enter WiFi name"},
      {"\t\u00A0", kPassword, "Please enter WiFi name"},
      {"", "", "Please enter WiFi name"},
      {"HomeWiFi", "", "Please enter WiFi password"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.ssid + "\" \"" + c.password + "\"");
    // An empty banner first, so lastToast cannot report the previous case's message.
    Helper::banner().show("");
    proceed(newFan(), c.password, c.ssid);
    EXPECT_EQ(lastToast(), std::string(c.message));
    EXPECT_TRUE(visible<ConfigureWifiDeviceViewController>());
    EXPECT_TRUE(paths().empty());
  }
  // Only an empty password is refused: a single space goes on, and the name keeps its outer blanks
  // in the body.
  proceed(newFan(), " ", " Home WiFi ");
  EXPECT_TRUE(visible<ApModeProgressViewController>());
  ASSERT_TRUE(runUntil([&] { return !device->requests().empty(); }, "the credentials reach the device"));
  const auto requests = device->requests();
  EXPECT_EQ(platform::Json::parse(requests[0].body), (platform::Json{{"ssid", " Home WiFi "}, {"password", " "}}));
}

// A network's name is at most 32 bytes and its password at most 63 (or a key
// of 64 hexadecimal digits): longer ones are refused with what is wrong, and
// nothing reaches the device. The longest of each goes on as typed.
TEST_F(ApModeSetupTest, ValuesNoNetworkCanHaveAreRefusedAndNothingIsSent) {
  startDevice();
  std::string accented;  // 16 characters, 32 bytes
  for (int i = 0; i < 16; ++i) accented += "\u00E9";
  std::string emoji;  // 9 characters, 36 bytes
  for (int i = 0; i < 9; ++i) emoji += "\U0001F642";
  struct Case {
    std::string ssid;
    std::string password;
    const char* message;
  };
  // The limits count UTF-8 bytes, not characters: sixteen accented letters make 32 bytes and pass,
  // nine emoji make 36 and fail. The name is checked first, so two overlong values give the name's
  // message; 64 characters are refused when not all are hex digits, and 65 are refused even when
  // they are.
  const Case cases[] = {
      {std::string(33, 'n'), kPassword, "WiFi name is too long"},
      {emoji, kPassword, "WiFi name is too long"},
      {std::string(10000, 'n'), std::string(10000, 'p'), "WiFi name is too long"},
      {"HomeWiFi", std::string(64, 'p'), "WiFi password is too long"},
      {"HomeWiFi", std::string(63, 'a') + "g", "WiFi password is too long"},  // not a key: "g"
      {"HomeWiFi", std::string(65, 'a'), "WiFi password is too long"},
      {"HomeWiFi", std::string(10000, 'p'), "WiFi password is too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ssid.substr(0, 40) + " / " + c.password.substr(0, 70));
    Helper::banner().show("");
    proceed(newFan(), c.password, c.ssid);
    EXPECT_EQ(lastToast(), std::string(c.message));
    EXPECT_TRUE(visible<ConfigureWifiDeviceViewController>());
    EXPECT_TRUE(paths().empty());
  }
  // 63 characters is the longest plain password, and with the 32-byte name it goes on.
  const std::string longest(63, 'p');
  proceed(newFan(), longest, accented);
  EXPECT_TRUE(visible<ApModeProgressViewController>());
  ASSERT_TRUE(runUntil([&] { return !device->requests().empty(); }, "the credentials reach the device"));
  EXPECT_EQ(platform::Json::parse(device->requests()[0].body),
            (platform::Json{{"ssid", accented}, {"password", longest}}));
}

TEST_F(ApModeSetupTest, EyeButtonShowsAndHidesThePassword) {
  auto host = std::make_shared<platform::ui::ViewController>();
  show(host);
  auto screen = ConfigureWifiDeviceViewController::open(*host, std::make_shared<WifiFan>(), std::nullopt);
  ASSERT_TRUE(screen);
  drain();
  auto password = screen->passwordTextField.lock();
  EXPECT_TRUE(password->isSecureTextEntry());
  screen->togglePasswordVisibility();
  EXPECT_FALSE(password->isSecureTextEntry());
  EXPECT_EQ(screen->showPaswrdButton->tag, 1);
  screen->togglePasswordVisibility();
  EXPECT_TRUE(password->isSecureTextEntry());
  EXPECT_EQ(screen->showPaswrdButton->tag, 0);
}

TEST_F(ApModeSetupTest, FanJoinsOnTheThirdPollThenUuidHubAfterPointEightAndComplete) {
  openCache();
  sim::SimulatedAccessPoint::Options options;
  options.joinAfterPolls = 3;
  startDevice(options);
  proceed(newFan());
  EXPECT_EQ(paths(), (std::vector<std::string>{"WiFiCredential"}));
  // No poll has gone by 3.9 s and the first goes at 4.0 s; by 12 s there have been three, one
  // every four seconds.
  runFor(3.9);
  drain();
  EXPECT_EQ(device->statusPolls(), 0);
  runFor(0.1);
  drain();
  EXPECT_EQ(device->statusPolls(), 1);
  runFor(8.0);
  drain();
  // The third poll's 200 stopped the timer and sent the user's id.
  EXPECT_EQ(paths(), (std::vector<std::string>{"WiFiCredential", "Status", "Status", "Status", "uuid"}));
  // uuid is still the last path 0.7 s later; IoTHub follows, then complete, and no further poll is
  // sent.
  runFor(0.7);
  drain();
  EXPECT_EQ(paths().back(), "uuid");
  runFor(0.1);
  drain();
  runFor(20);
  drain();
  EXPECT_EQ(device->statusPolls(), 3);
  EXPECT_EQ(paths(), (std::vector<std::string>{"WiFiCredential", "Status", "Status", "Status", "uuid", "IoTHub",
                                               "complete"}));
  auto requests = device->requests();
  EXPECT_EQ(platform::Json::parse(requests[0].body), (platform::Json{{"ssid", "HomeWiFi"}, {"password", kPassword}}));
  // requests[4] is the uuid step: index 0 is the credentials and 1 to 3 the three polls.
  EXPECT_EQ(platform::Json::parse(requests[4].body), (platform::Json{{"uuid", kUser}}));
  EXPECT_EQ(platform::Json::parse(requests[5].body),
            (platform::Json{{"deviceid", "Kas_FAN_5F3A1B2C_3E221"}, {"primarykey", "primary-secret-key"},
                            {"hubname", "razad-hub"}, {"secondarykey", "secondary-secret-key"}}));
  EXPECT_TRUE(hasUsageEvent("sendwifidetails_success"));
  EXPECT_TRUE(hasUsageEvent("sendUuuid_success"));
  EXPECT_TRUE(hasUsageEvent("apmode_completed"));
  // Recorded as a new fan, then the banner; its OK leads to the naming screen.
  std::shared_ptr<WifiFan> stored;
  CacheManager::shared().fetchWifiFanByMacAddress("18fe34a1b2c3", [&](std::shared_ptr<WifiFan> fan) { stored = fan; });
  drain();
  ASSERT_TRUE(stored && stored->macAddress);
  EXPECT_EQ(stored->wifiFanStatus, 1);
  EXPECT_EQ(stored->wifiSsid, "HomeWiFi");
  expect("Device succesfully connected to network");
  auto progress = visible<ApModeProgressViewController>();
  ASSERT_TRUE(progress);
  progress->bannerButtonTapped();
  drain();
  EXPECT_TRUE(visible<EditWifiDeviceViewController>());
  EXPECT_TRUE(platform::UserDefaults::standard().boolean("isWifiDevice.wifi"));
  // Secrets never reach a log line or a usage event.
  const std::string logged = logs();
  // Each secret is searched for in the whole captured log and in every string parameter of every
  // usage event; parameters of other types are not looked at.
  for (const char* secret : {kPassword, "primary-secret-key", "secondary-secret-key"}) {
    EXPECT_EQ(logged.find(secret), std::string::npos) << secret;
    for (const auto& event : usageEvents()) {
      if (!event.parameters) continue;
      for (const auto& [key, value] : *event.parameters)
        EXPECT_FALSE(value.isString() && value.asString()->find(secret) != std::string::npos) << key;
    }
  }
}

TEST_F(ApModeSetupTest, StatusNeverTwoHundredGivesUpAtTwentyEightSecondsWithTheCodesAlert) {
  struct Case {
    int code;
    const char* title;
    const char* message;
  };
  startDevice();
  // One device is reconfigured for each code while proceed starts a fresh screen stack. Polls at
  // 4, 8 and on to 24 s make six by 27.9 s; at 28 s the alert comes with no seventh poll, after
  // complete has been sent. Only 401's title carries an exclamation mark.
  for (const Case& c : {Case{401, "Failed!", "SSID Not Found"}, Case{402, "Failed", "Wrong Password"},
                        Case{403, "Failed", "Connection Failed"}}) {
    SCOPED_TRACE(c.code);
    sim::SimulatedAccessPoint::Options options;
    options.statusFailure = c.code;
    device->reconfigure(options);
    proceed(newFan());
    advance(27.9);
    EXPECT_EQ(device->statusPolls(), 6);
    EXPECT_FALSE(alert());
    advance(0.1);
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title(), c.title);
    EXPECT_EQ(alert()->message, c.message);
    EXPECT_EQ(device->statusPolls(), 6);
    EXPECT_EQ(paths().back(), "complete");
    alert()->tapAction("OK");
    // After OK and one more second, the failure result screen is on top with Try again.
    advance(1);
    ASSERT_TRUE(visible<ApModeStatusViewController>());
    expect("Oops!");
    expect("Try again");
  }
}

TEST_F(ApModeSetupTest, PhoneOnAnOrdinaryNetworkFailsAtOnceWithoutARequest) {
  // A network whose name is not a device's makes Proceed fail at once: no credentials go out, only
  // complete.
  joinNetwork("HomeWiFi");
  startDevice();
  proceed(newFan());
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->title(), "Connect to device");
  EXPECT_EQ(paths(), (std::vector<std::string>{"complete"}));
  EXPECT_TRUE(hasUsageEvent("connecteToHomeWifi_failed"));
}

TEST_F(ApModeSetupTest, RefusedCredentialsRecordTheCodeAndEndTheSetUp) {
  // A credentials reply with code 500 means no polling at all; the code goes into the failure
  // event's Reason as an integer.
  sim::SimulatedAccessPoint::Options options;
  options.credentialsCode = 500;
  startDevice(options);
  proceed(newFan());
  advance(30);
  EXPECT_EQ(device->statusPolls(), 0);
  bool recorded = false;
  for (const auto& event : usageEvents())
    if (event.name == "sendwifidetails_failed" && event.parameters) {
      auto reason = event.parameters->find("Reason");
      recorded = reason != event.parameters->end() && reason->second == platform::Value(500);
    }
  EXPECT_TRUE(recorded);
  EXPECT_TRUE(visible<ApModeStatusViewController>());
}

// The cache's tables are not there, so the gateway cannot be recorded: the
// set-up ends on the failure screen, not on the banner.
TEST_F(ApModeSetupTest, GatewayTheCacheCannotRecordEndsOnTheFailureScreen) {
  // Without the tables the gateway is not recorded: isGatewayExist stays false and the set-up
  // still sends complete.
  sim::SimulatedAccessPoint::Options options;
  options.kind = sim::SimulatedAccessPoint::Kind::gateway;
  startDevice(options);
  proceed(newGateway());
  advance(10);
  EXPECT_EQ(paths().back(), "complete");
  EXPECT_FALSE(platform::UserDefaults::standard().boolean("isGatewayExist"));
  EXPECT_TRUE(visible<ApModeStatusViewController>());
  expect("Oops!");
}

TEST_F(ApModeSetupTest, GatewaySuccessShowsTheResultWithoutHelpOrRetry) {
  // With the tables the gateway is recorded: after the banner's OK the result screen shows
  // success, hides both Try again and help, and isGatewayExist is set.
  openCache();
  sim::SimulatedAccessPoint::Options options;
  options.kind = sim::SimulatedAccessPoint::Kind::gateway;
  startDevice(options);
  proceed(newGateway());
  advance(10);
  expect("Device succesfully connected to network");
  visible<ApModeProgressViewController>()->bannerButtonTapped();
  advance(1);
  auto result = visible<ApModeStatusViewController>();
  ASSERT_TRUE(result);
  expect("Awesome! You are all set");
  expect("You can now enjoy your Gateway with just a touch");
  EXPECT_TRUE(result->retryButton.lock()->isHidden());
  EXPECT_TRUE(result->helpButtonButton.lock()->isHidden());
  EXPECT_TRUE(platform::UserDefaults::standard().boolean("isGatewayExist"));
}

}  // namespace

namespace {

// runToBanner takes a fan with the default device through to the success banner; fanRows counts
// fans with a MAC and pending fans without one together, so any active record left over would
// raise it above one.
class ApModeFanRecordTest : public ApModeSetupTest {
 protected:
  void runToBanner() {
    startDevice();
    proceed(newFan());
    advance(10);
    expect("Device succesfully connected to network");
  }
  // These dereference the cache's connection and crypto straight away, so each test calls
  // openCache first.
  static CacheConnection& connection() { return *CacheManager::shared().connection(); }
  static Cryptogrpahy& crypto() { return *CacheManager::shared().getCrypto(); }
  static size_t fanRows() {
    return NWCacheStore::fetchWifiFansWithMac(connection(), crypto()).size() +
           NWCacheStore::fetchPendingWifiFans(connection(), crypto()).size();
  }
};

// The fan provisioned in the cloud (same device meta uid, no MAC yet) is
// completed in place: its MAC and network are stored, no new record is made.
TEST_F(ApModeFanRecordTest, TheProvisionedFanIsUpdatedNotAdded) {
  openCache();
  auto provisioned = newFan();
  provisioned->macAddress.reset();
  ASSERT_TRUE(NWCacheStore::insertWifiFans(connection(), {provisioned}, crypto()));
  runToBanner();
  auto stored = NWCacheStore::fetchWifiFanByMacAddress(connection(), "18fe34a1b2c3", crypto());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->deviceMetaUid, "Kas_FAN_5F3A1B2C_3E221");
  EXPECT_EQ(stored->wifiSsid, "HomeWiFi");
  EXPECT_EQ(fanRows(), 1u);
}

// The same physical fan stored before under another hub identity: that record
// is marked inactive and the fan is added anew.
TEST_F(ApModeFanRecordTest, AnOlderRecordOfTheSameMacIsRetiredAndTheFanAdded) {
  openCache();
  auto older = newFan();
  older->deviceMetaUid = "Kas_FAN_10_20";
  older->name = "Old Fan";
  ASSERT_TRUE(NWCacheStore::insertWifiFans(connection(), {older}, crypto()));
  runToBanner();
  auto stored = NWCacheStore::fetchWifiFanByMacAddress(connection(), "18fe34a1b2c3", crypto());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->deviceMetaUid, "Kas_FAN_5F3A1B2C_3E221");
  EXPECT_EQ(stored->name, "Smart_Fan5");
  EXPECT_EQ(fanRows(), 1u);  // the older one is no longer active
}

}  // namespace
