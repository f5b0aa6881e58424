// The new Wi-Fi device entry: the identity check against the device expected,
// the default names of new fans, the device check over a simulated access
// point, and the device meta uid of a new fan.
#include <gtest/gtest.h>

#include <limits>

#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "platform/Reachability.hpp"
#include "platform/Settings.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/AlertController.hpp"
#include "screens/support/ScreenHarness.hpp"
#include "tests/setup/wifi/AccessPointFixture.hpp"
#include "setup/wifi/AddDevicePresenter.hpp"
#include "setup/wifi/AddNewWiFiDeviceViewController.hpp"
#include "setup/wifi/ConfigureWifiDeviceViewController.hpp"
#include "setup/wifi/SetupSources.hpp"
#include "setup/wifi/WiFiDeviceNetworkInterface.hpp"
#include "sim/wifi/SimulatedAccessPoint.hpp"

using namespace platform::ui;

namespace {

// Builds the identity answer a device gives. Passing std::nullopt leaves that field empty, so a
// case can drop only the name or only the mac.
WifiDevice identityAnswer(std::optional<std::string> category, std::optional<std::string> name, std::optional<std::string> mac) {
  WifiDevice device;
  device.category = std::move(category);
  device.name = std::move(name);
  device.mac = std::move(mac);
  return device;
}

TEST(WifiDeviceIdentity, ValidityDependsOnTheDeviceExpected) {
  // Builds a presenter for a fan, for a gateway, or for neither. Which pointer is set decides
  // which answer counts as valid.
  NewWifiDevicePresenter forFan(nullptr, std::make_shared<WifiFan>());
  NewWifiDevicePresenter forGateway(std::make_shared<GatewayDevice>(), nullptr);
  NewWifiDevicePresenter forNothing(nullptr, nullptr);
  struct Case {
    const NewWifiDevicePresenter* presenter;
    WifiDevice device;
    bool valid;
  };
  // Category and name are compared without regard to case, so "fan" with "SMART_FAN" passes. A fan
  // answer also needs a mac. A gateway answer needs a name but no mac. A presenter expecting
  // nothing refuses every answer.
  const Case cases[] = {
      {&forFan, identityAnswer("FAN", "Smart_Fan", "aa"), true},
      {&forFan, identityAnswer("fan", "SMART_FAN", "aa"), true},
      {&forFan, identityAnswer("FAN", "Smart_Fan", std::nullopt), false},
      {&forFan, identityAnswer("hw_gw", "HW_GW", "aa"), false},
      {&forGateway, identityAnswer("hw_gw", "HW_GW", std::nullopt), true},
      {&forGateway, identityAnswer("FAN", "Smart_Fan", "aa"), false},
      {&forGateway, identityAnswer("hw_gw", std::nullopt, "aa"), false},
      {&forNothing, identityAnswer("FAN", "Smart_Fan", "aa"), false},
  };
  // The index in the failure message names the failing case.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].presenter->isValidDevice(cases[i].device), cases[i].valid) << "case " << i;
}

TEST(WifiDeviceIdentity, DefaultNamesFollowTheLargestNumber) {
  // The new name takes the largest number after "Smart_Fan" among the existing names and adds one:
  // 1 and 4 give 5.
  EXPECT_EQ(NewWifiDevicePresenter::defaultFanName("Smart_Fan", {"Smart_Fan1", "Smart_Fan4"}), "Smart_Fan5");
  // The number is read after "Smart_Fan" whatever base is asked for, so "Smart_Fan2" yields
  // "Base3". The bare "Smart_Fan" and "Kitchen" carry no number.
  EXPECT_EQ(NewWifiDevicePresenter::defaultFanName("Base", {"Smart_Fan2", "Smart_Fan", "Kitchen"}), "Base3");
  // With no existing names the count starts at 1.
  EXPECT_EQ(NewWifiDevicePresenter::defaultFanName("Smart_Fan", {}), "Smart_Fan1");
  // "+7" is read as 7, so the result is 8 whichever way "2x" is read.
  EXPECT_EQ(NewWifiDevicePresenter::defaultFanName("Smart_Fan", {"Smart_Fan+7", "Smart_Fan2x"}), "Smart_Fan8");
  // Numbers that do not fit, or whose successor would not, are skipped.
  const std::string largest = std::to_string(std::numeric_limits<int64_t>::max());
  // The int64 maximum plus one would not fit, so that name is passed over and 3 decides, giving
  // "Smart_Fan4".
  EXPECT_EQ(NewWifiDevicePresenter::defaultFanName("Smart_Fan", {"Smart_Fan" + largest, "Smart_Fan3"}), "Smart_Fan4");
  // Twenty-three nines do not fit in int64, so no number remains and the start value 1 is used.
  EXPECT_EQ(NewWifiDevicePresenter::defaultFanName("Smart_Fan", {"Smart_Fan99999999999999999999999"}), "Smart_Fan1");
}

TEST(WifiDeviceIdentity, ReconfigurationRowNamesTheDevice) {
  auto fan = std::make_shared<WifiFan>();
  fan->name = "Study Fan";
  fan->macAddress = "aa";
  NewWifiDevicePresenter presenter(nullptr, fan);
  // A fan that already has a mac counts as known, and a known fan gets the edit row.
  EXPECT_TRUE(presenter.isKnownDevice());
  EXPECT_EQ(presenter.cellIdentifier(), "EditApModeTableViewCell");
  auto item = presenter.reconfigureItem();
  ASSERT_TRUE(item);
  // The title puts the fan's name in curly single quotes.
  EXPECT_EQ(item->title, "Reconfigure \u2018Study Fan\u2019");
  EXPECT_EQ(item->statusImage, "remote_fan");
  // With nothing expected there is no row identifier, while a gateway gets the add row.
  EXPECT_EQ(NewWifiDevicePresenter(nullptr, nullptr).cellIdentifier(), "");
  EXPECT_EQ(NewWifiDevicePresenter(std::make_shared<GatewayDevice>(), nullptr).cellIdentifier(), "AddNewWifiDeviceTVCell");
}

class DeviceMetaUidTest : public razad_test::AppTest {};

TEST_F(DeviceMetaUidTest, TimeAndSixNonZeroDigitsInUpperCaseHex) {
  auto& sources = SetupSources::shared();
  // 1597643564.4 rounds to 1597643564, which is 0x5F3A1B2C: the eight hex digits after "Kas_FAN_".
  sources.now = [] { return 1597643564.4; };  // 0x5F3A1B2C
  std::vector<int> digits{2, 5, 4, 4, 9, 7};  // 254497 = 0x3E221
  size_t next = 0;
  // The uid draws its digits one at a time from 1 to 9. The modulo cycles the list if more than
  // six are asked for.
  sources.randomDigit = [&](int low, int high) {
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 9);
    return digits[next++ % digits.size()];
  };
  // The six digits form the decimal 254497, written after the time in upper-case hex as 3E221.
  EXPECT_EQ(AddDevicePresenter::makeDeviceMetaUid(), "Kas_FAN_5F3A1B2C_3E221");
  sources.now = [] { return 1597643563.5; };  // halves away from zero
  // 1597643563.5 rounds away from zero to 1597643564 as well, so the first 16 characters
  // ("Kas_FAN_" plus eight hex digits) are unchanged.
  EXPECT_EQ(AddDevicePresenter::makeDeviceMetaUid().substr(0, 16), "Kas_FAN_5F3A1B2C");
}

TEST_F(DeviceMetaUidTest, DefaultSourcesDrawDigitsInRangeAndFreshUuids) {
  auto& sources = SetupSources::shared();
  // All 200 draws from the default source must stay within 1 to 9.
  for (int i = 0; i < 200; ++i) {
    const int digit = sources.randomDigit(1, 9);
    EXPECT_GE(digit, 1);
    EXPECT_LE(digit, 9);
  }
  const std::string a = sources.newUuid(), b = sources.newUuid();
  EXPECT_NE(a, b);
  // A UUID string has 36 characters in the 8-4-4-4-12 form. Index 14 holds the version digit,
  // which is 4 for a random UUID.
  EXPECT_EQ(a.size(), 36u);
  EXPECT_EQ(a[14], '4');
  const std::string metaUid = AddDevicePresenter::makeDeviceMetaUid();
  ASSERT_EQ(metaUid.rfind("Kas_FAN_", 0), 0u);
  // No lower-case hex letter may appear after the prefix, so both the time and the digits are
  // upper case.
  EXPECT_EQ(metaUid.find_first_of("abcdef", 8), std::string::npos);
}

class WifiDeviceEntryTest : public razad_test::ScreenHarness {
 protected:
  // Each test starts on a network named like a fan's access point, so a fan check can go straight
  // to the device. A test that needs another network joins it afterwards.
  void SetUp() override {
    ScreenHarness::SetUp();
    joinNetwork("kas_Fan_1A2B");
  }
  void TearDown() override {
    // The simulated access point is stopped before the harness tears down.
    device.reset();
    ScreenHarness::TearDown();
  }
  void joinNetwork(const std::string& ssid) { razad_test::joinWifi(ssid); }
  void startDevice(sim::SimulatedAccessPoint::Options options = {}) { device = razad_test::startAccessPoint(options); }
  // Pushes the entry screen over a plain host and drains so the screen has loaded. It picks the
  // fan form, the gateway form or the empty form by which pointer is set.
  std::shared_ptr<AddNewWiFiDeviceViewController> open(std::shared_ptr<WifiFan> fan,
                                                       std::shared_ptr<GatewayDevice> gateway = nullptr) {
    auto host = std::make_shared<platform::ui::ViewController>();
    show(host);
    auto screen = fan       ? AddNewWiFiDeviceViewController::open(*host, std::move(fan), false)
                  : gateway ? AddNewWiFiDeviceViewController::open(*host, std::move(gateway), false)
                            : AddNewWiFiDeviceViewController::open(*host);
    drain();
    return screen;
  }

  std::unique_ptr<sim::SimulatedAccessPoint> device;
};

TEST_F(WifiDeviceEntryTest, NewFanIsCheckedNamedAndTheCredentialsScreenOpens) {
  // A user uid and the cache tables must exist before stored fans can be written.
  platform::UserDefaults::standard().set("userUid", "5b2f3c1e-7d4a-4e2b-9c3d-0123456789ab");
  NWCacheStore::setupTables(*CacheManager::shared().connection());
  auto crypto = CacheManager::shared().getCrypto();
  auto named = [](const char* name, const char* mac) {
    auto fan = std::make_shared<WifiFan>();
    fan->name = name;
    fan->macAddress = mac;
    return fan;
  };
  // Two stored fans numbered 1 and 4 make the next default name Smart_Fan5.
  ASSERT_TRUE(NWCacheStore::insertWifiFans(*CacheManager::shared().connection(),
                                           {named("Smart_Fan1", "m1"), named("Smart_Fan4", "m4")}, *crypto));
  startDevice();
  auto fan = std::make_shared<WifiFan>();
  auto screen = open(fan);
  // A new fan's screen lists four rows, while a known fan's lists one.
  EXPECT_EQ(screen->numberOfRowsInSection(*screen->tableView.lock(), 0), 4);
  screen->proceedButtonAction();
  drain();
  // When the check succeeds, only the device id request reaches the device.
  EXPECT_EQ(device->paths(), (std::vector<std::string>{"deviceid"}));
  EXPECT_EQ(fan->name, "Smart_Fan5");
  // The mac is taken from the simulated device's answer as given, in lower case.
  EXPECT_EQ(fan->macAddress, "18fe34a1b2c3");
  EXPECT_TRUE(hasUsageEvent("fan_verification_success"));
  auto next = visible<ConfigureWifiDeviceViewController>();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->device(), fan);
}

TEST_F(WifiDeviceEntryTest, OrdinaryNetworkAsksToJoinTheDevicesNetwork) {
  // Joining a network not named like a device replaces the fixture's network. Proceeding then asks
  // the user to switch and sends the device nothing.
  joinNetwork("HomeWiFi");
  startDevice();
  auto screen = open(nullptr, std::make_shared<GatewayDevice>());
  screen->proceedButtonAction();
  drain();
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->title(), "Connect to device");
  EXPECT_EQ(alert()->message, "Kindly go to WiFi list in settings and select WiFi starting with Kas_HW-GW_XX");
  EXPECT_TRUE(device->paths().empty());
}

TEST_F(WifiDeviceEntryTest, AnswersOfAnotherKindOrNoneAreRefused) {
  struct Case {
    const char* body;
    const char* toast;
    bool completeSent;
  };
  // An array, or a gateway answer to a fan, is refused without a complete request. JSON that is
  // not an object, or text that is not JSON, gets its own toast and one complete request.
  const Case cases[] = {
      {R"([1,2])", "Not a valid kastrel device", false},
      {R"({"category":"hw_gw","name":"HW_GW","mac":"aa"})", "Not a valid kastrel device", false},
      {R"("just text")", "Failed, try again", true},
      {"not json <", "No response from device", true},
  };
  startDevice();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.toast);
    sim::SimulatedAccessPoint::Options options;
    options.deviceIdBody = c.body;
    // The same access point is reused, and only its answer changes between cases.
    device->reconfigure(options);
    // The paths the device has seen build up across cases, so complete requests are counted as the
    // difference from before.
    auto before = device->paths();
    auto fan = std::make_shared<WifiFan>();
    auto screen = open(fan);
    screen->proceedButtonAction();
    drain();
    drain();
    EXPECT_EQ(lastToast(), c.toast);
    // In no case does the fan take a mac.
    EXPECT_FALSE(fan->macAddress);
    auto after = device->paths();
    const auto sent = std::count(after.begin(), after.end(), "complete") - std::count(before.begin(), before.end(), "complete");
    EXPECT_EQ(sent, c.completeSent ? 1 : 0);
  }
}

TEST_F(WifiDeviceEntryTest, ReconfiguringAFanNeedsTheSameMacExactly) {
  startDevice();
  auto fan = std::make_shared<WifiFan>();
  fan->name = "Study Fan";
  // The stored mac is the device's own mac in upper case. The comparison is exact, so the case
  // difference alone makes it a different device.
  fan->macAddress = "18FE34A1B2C3";
  auto screen = open(fan);
  EXPECT_EQ(screen->numberOfRowsInSection(*screen->tableView.lock(), 0), 1);
  screen->proceedButtonAction();
  drain();
  EXPECT_EQ(lastToast(), "Make sure connected device and selected device should be same");
  // The stored mac is left as it was, and the credentials screen does not open.
  EXPECT_EQ(fan->macAddress, "18FE34A1B2C3");
  EXPECT_FALSE(visible<ConfigureWifiDeviceViewController>());
}

TEST_F(WifiDeviceEntryTest, LocationPermissionAndServicesComeFirst) {
  startDevice();
  auto screen = open(std::make_shared<WifiFan>());
  auto& location = platform::LocationManager::shared();
  // Denied location access stops the check with an alert before anything is sent.
  platform::Reachability::shared().setLocationAuthorization(platform::LocationAuthorization::Denied);
  screen->proceedButtonAction();
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->title(), "Location Permissions are disabled");
  alert()->tapAction("OK");
  drain();
  platform::Reachability::shared().setLocationAuthorization(platform::LocationAuthorization::AuthorizedWhenInUse);
  // With access granted but location services off, a second, different alert stops it.
  location.locationServicesEnabled = false;
  screen->proceedButtonAction();
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->title(), "Location");
  // Neither stop reaches the device.
  EXPECT_TRUE(device->paths().empty());
}

}  // namespace
