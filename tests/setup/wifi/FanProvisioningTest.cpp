// The cloud provisioning of a new Wi-Fi fan: the device kinds, the records of
// a new fan, "provisionDevice" every 2 s with the alert at the sixth tick and
// Retry, and the hub identity stored and handed over.
#include <gtest/gtest.h>

#include "app/model/CurrentPlace.hpp"
#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "cloud/IotHubRestCallHandler.hpp"
#include "platform/UserDefaults.hpp"
#include "screens/support/ScreenHarness.hpp"
#include "tests/setup/wifi/AccessPointFixture.hpp"
#include "setup/wifi/AddDevicePresenter.hpp"
#include "utilities/StringExtensions.hpp"

namespace {

// Each callback leaves a trace: list reloads are counted, and messages, retry alerts and opened
// fans are kept in call order for the tests to compare.
struct ProvisioningScreen : AddDeviceViewProtocol {
  int reloads = 0;
  std::vector<std::string> messages;
  std::vector<std::string> alerts;
  std::vector<std::shared_ptr<WifiFan>> opened;
  void reloadLists() override { ++reloads; }
  void showMessage(const std::string& text) override { messages.push_back(text); }
  void showRetryAlert(const std::string& message) override { alerts.push_back(message); }
  void openNewWifiDevice(const std::shared_ptr<WifiFan>& fan) override { opened.push_back(fan); }
};

class FanProvisioningTest : public razad_test::ScreenHarness {
 protected:
  void populateCloud(sim::SimulatedCloud& simulated) override {
    placeUuid = razad_test::addHomeowner(simulated);
  }
  // SetUp runs the harness first, then points the current place at the homeowner place that
  // populateCloud added. makeWifiFanRecords comes last, after the view, room, floor and entity
  // type are set, and it picks up the current place (see the records test), so every test starts
  // with smartDevice and deviceUid already filled.
  void SetUp() override {
    ScreenHarness::SetUp();
    setCurrentPlaceUid(placeUuid);
    platform::UserDefaults::standard().set("userUid", std::string("5b2f3c1e-7d4a-4e2b-9c3d-0123456789ab"));
    // The cache tables must exist before the presenter or a test writes fan records into them.
    NWCacheStore::setupTables(*CacheManager::shared().connection());
    presenter = std::make_shared<AddDevicePresenter>();
    presenter->view = screen;
    presenter->roomUid = "room-1";
    presenter->floorUid = "floor-1";
    presenter->entityType = "WifiFan";
    presenter->makeWifiFanRecords();
  }
  // Moves the clock in 0.1 s slices and drains the main queue after each one, so a timer tick and
  // the reply it sends both land in the same slice. The +0.5 rounds to the nearest step: 11.9
  // gives 119.5, so 119 steps, and 0.1 gives 1.5, so 1 step. This guards against a product such as
  // 11.9*10 falling just under a whole number.
  void advance(double seconds) {
    for (int step = 0; step < static_cast<int>(seconds * 10 + 0.5); ++step) {
      runFor(0.1);
      drain();
    }
  }
  // What the 4 s continuation after "addDevice" does.
  void startProvisioning() {
    // The timer is armed before the first request, and that request goes out at once, so one
    // request exists before any time passes.
    presenter->scheduledTimer();
    presenter->provisionDeviceToHub(presenter->entityType);
    drain();
  }
  // Counts every request made to the provisioning path since the fixture started, refusals
  // included.
  size_t provisionRequests() { return cloud().requests("/iot/provision/").size(); }

  std::string placeUuid;
  std::shared_ptr<ProvisioningScreen> screen = std::make_shared<ProvisioningScreen>();
  std::shared_ptr<AddDevicePresenter> presenter;
};

TEST_F(FanProvisioningTest, OneKindWithTheSmartFanTile) {
  ASSERT_EQ(presenter->list.size(), 1u);
  EXPECT_EQ(presenter->list[0].deviceType, "Fan");
  ASSERT_EQ(presenter->list[0].devicesList.size(), 1u);
  EXPECT_EQ(presenter->list[0].devicesList[0].name, "Smart Fan");
  EXPECT_EQ(presenter->list[0].devicesList[0].icon, "wifiFan_icon");
  EXPECT_EQ(presenter->list[0].devicesList[0].type, DeviceType::wifiFan);
  presenter->toggleDevice(0);
  EXPECT_TRUE(presenter->list[0].devicesList[0].isSelected);
  presenter->toggleDevice(0);
  EXPECT_FALSE(presenter->list[0].devicesList[0].isSelected);
  // Toggling twice brings the tile back to unselected.
  presenter->toggleDevice(3);  // out of range: nothing
}

TEST_F(FanProvisioningTest, RecordsOfANewFanShareOneMetaUidAndTheFansUuidIsProvisioned) {
  auto device = presenter->smartDevice;
  ASSERT_TRUE(device);
  ASSERT_EQ(device->wifiFans.size(), 1u);
  auto fan = device->wifiFans[0];
  EXPECT_EQ(device->deviceType, "WIFIFAN");
  EXPECT_EQ(device->name, "Smart_Fan");
  EXPECT_EQ(device->placeUid, placeUuid);
  EXPECT_EQ(fan->smartDeviceUid, device->uid);
  EXPECT_EQ(fan->deviceMetaUid, device->deviceMetaUid);
  // The id that gets provisioned is the fan's uuid, not the device's uid or uuid.
  EXPECT_EQ(presenter->deviceUid, fan->uuid);
  EXPECT_NE(device->uuid, device->uid);
  EXPECT_NE(fan->uuid, device->uuid);
  EXPECT_EQ(device->mobileMfr, "Apple");
}

TEST_F(FanProvisioningTest, NoHubIdentityAlertsOnceAtTheSixthTickAndRetryStartsAgain) {
  // One hundred refusals is more than this test ever asks for, so every poll fails.
  cloud().injectRefusal("/iot/provision/", "Not yet", 100);
  startProvisioning();
  EXPECT_EQ(provisionRequests(), 1u);
  // With the first request at 0 s and a tick every 2 s, the span up to 11.9 s holds ticks at 2, 4,
  // 6, 8 and 10, which makes 6 requests.
  advance(11.9);
  EXPECT_EQ(provisionRequests(), 6u);
  EXPECT_TRUE(screen->alerts.empty());
  // At 12.0 s the tick raises the alert instead of sending a seventh request.
  advance(0.1);
  EXPECT_EQ(screen->alerts, (std::vector<std::string>{"Provisioning failed"}));
  // Ten more seconds with no new request shows the timer stopped after the alert.
  advance(10);
  EXPECT_EQ(provisionRequests(), 6u);
  EXPECT_EQ(screen->alerts.size(), 1u);
  EXPECT_TRUE(hasUsageEvent("fan_creation_failed"));
  // Retry sends one request at once and restarts the cycle. Twelve seconds later that gives 7 + 5
  // = 12 requests and a second alert.
  presenter->retry();
  drain();
  EXPECT_EQ(provisionRequests(), 7u);
  advance(12);
  EXPECT_EQ(provisionRequests(), 12u);
  EXPECT_EQ(screen->alerts.size(), 2u);
}

TEST_F(FanProvisioningTest, HubIdentityStopsTheTimerStoresTheRecordsAndHandsTheFanOver) {
  bool added = false;
  // Registering the device with the simulated cloud first means the very first provisioning reply
  // already carries the hub identity.
  IotHubRestCallHandler::shared().addDevice({presenter->smartDevice}, [&](CloudReply) { added = true; });
  drain();
  ASSERT_TRUE(added);
  startProvisioning();
  advance(14);
  // The timer stops on that first answer, so 14 s bring no further requests and no alert.
  EXPECT_EQ(provisionRequests(), 1u);
  EXPECT_TRUE(screen->alerts.empty());
  ASSERT_EQ(screen->opened.size(), 1u);
  auto fan = screen->opened[0];
  EXPECT_EQ(fan->hubName, "razad-hub");
  EXPECT_EQ(fan->hubDeviceUid, "hub-" + *presenter->deviceUid);
  EXPECT_EQ(presenter->smartDevice->hubDeviceUid2, "hub2-" + *presenter->deviceUid);
  EXPECT_TRUE(hasUsageEvent("fan_creation_success"));
  // The fan handed over is also stored as pending, and its meta uid matches the stored row.
  auto stored = NWCacheStore::fetchPendingWifiFans(*CacheManager::shared().connection(), *CacheManager::shared().getCrypto());
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]->deviceMetaUid, fan->deviceMetaUid);
}

// A fan whose set-up finished (it has a MAC address) never blocks a new one;
// an active fan provisioned earlier whose set-up never finished is taken up.
TEST_F(FanProvisioningTest, OnlyAnUnfinishedFanIsReused) {
  auto& connection = *CacheManager::shared().connection();
  auto& crypto = *CacheManager::shared().getCrypto();
  // Builds a record that already has hub fields, with a chosen meta uid and an optional MAC
  // address.
  auto fan = [](const char* meta, std::optional<std::string> mac) {
    auto record = std::make_shared<WifiFan>();
    record->deviceMetaUid = meta;
    record->macAddress = std::move(mac);
    record->hubName = "razad-hub";
    record->hubDeviceUid = "hub-1";
    record->hubDeviceUid2 = "hub2-1";
    return record;
  };
  ASSERT_TRUE(NWCacheStore::insertWifiFans(connection, {fan("Kas_FAN_1_1", "18fe34a1b2c3")}, crypto));
  presenter->reuseUnfinishedFan();
  // Several drains give any chained asynchronous steps in the reuse path time to finish.
  for (int i = 0; i < 3; ++i) drain();
  EXPECT_TRUE(screen->opened.empty());
  // The unfinished fan is stored next to the finished one, and only the unfinished one is opened.
  ASSERT_TRUE(NWCacheStore::insertWifiFans(connection, {fan("Kas_FAN_2_2", std::nullopt)}, crypto));
  presenter->reuseUnfinishedFan();
  for (int i = 0; i < 3; ++i) drain();
  ASSERT_EQ(screen->opened.size(), 1u);
  EXPECT_EQ(screen->opened[0]->deviceMetaUid, "Kas_FAN_2_2");
}

}  // namespace
