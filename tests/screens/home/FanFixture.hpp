#pragma once
// The fan screens' fixture: the screen harness with the cache open for a
// signed-in homeowner, Wi-Fi fans stored in it, and what the fan manager sent
// for the screens: the fan commands the cloud received and the fan usage
// events, counted from the last markSent().
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/model/AppNotifications.hpp"
#include "app/model/SmartDevice.hpp"
#include "app/model/WifiFan.hpp"
#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "platform/Json.hpp"
#include "platform/Keychain.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/Image.hpp"
#include "screens/support/ScreenHarness.hpp"
#include "utilities/KeyWindowBanner.hpp"
#include "utilities/StringExtensions.hpp"
#include "utilities/Toast.hpp"

namespace fan_test {

// One command the cloud received for a fan: its op code, the fan's MAC and
// the frame as hex.
struct FanCommand {
  int opCode = -1;
  std::string macAddress;
  std::string payload;
  bool operator<(const FanCommand& other) const {
    return std::tie(opCode, macAddress, payload) < std::tie(other.opCode, other.macAddress, other.payload);
  }
  bool operator==(const FanCommand& other) const = default;
};

class FanFixture : public razad_test::ScreenHarness {
 protected:
  void SetUp() override {
    ScreenHarness::SetUp();
    for (const char* image : {"wifiFan_on", "wifiFan_off", "fan_connected", "fan_disconnected", "fanSwitch_on",
                              "fanSwitch_off", "increase_speed_active", "increase_speed_inactive",
                              "decrease_speed_active", "decrease_speed_inactive", "smartdevice_placeholder"})
      platform::ui::ImageCatalog::shared().add(image);
  }
  // A signed-in homeowner in the cloud, so that the hub's calls carry a token.
  void populateCloud(sim::SimulatedCloud& simulated) override {
    ownerUuid = simulated.addUser("9876543210", sha512("secret123"), "Asha", "asha@example.com");
    placeUuid = simulated.addPlace(ownerUuid, "my home");
    platform::Keychain::shared().set("UserName", "9876543210");
    platform::Keychain::shared().set("Password", sha512("secret123"));
  }
  void openCache() {
    platform::UserDefaults::standard().set("userUid", "5b2f3c1e-7d4a-4e2b-9c3d-0123456789ab");
    auto& cache = CacheManager::shared();
    ASSERT_TRUE(cache.connection());
    NWCacheStore::setupTables(*cache.connection());
  }
  // A fan stored in the cache with its room record (the hardware uid is its MAC).
  std::shared_ptr<WifiFan> storeFan(const std::string& mac, const std::string& name, int64_t speed,
                                    std::optional<int64_t> userSetSpeed) {
    auto fan = std::make_shared<WifiFan>();
    fan->macAddress = mac;
    fan->name = name;
    fan->speed = speed;
    fan->userSetSpeed = userSetSpeed;
    fan->uuid = "uuid-" + mac;
    fan->deviceMetaUid = "meta-" + mac;
    fan->roomName = "Hall";
    auto board = std::make_shared<SmartDevice>();
    board->uid = "sd-" + mac;
    board->uuid = "sd-" + mac;
    board->hardwareUid = mac;
    board->deviceMetaUid = "meta-" + mac;
    board->deviceType = "WIFIFAN";
    auto& cache = CacheManager::shared();
    EXPECT_TRUE(NWCacheStore::insertWifiFans(*cache.connection(), {fan}, *cache.getCrypto()));
    EXPECT_TRUE(NWCacheStore::insertSwitchboards(*cache.connection(), {board}, *cache.getCrypto()));
    return fan;
  }
  std::shared_ptr<WifiFan> cachedFan(const std::string& mac) {
    auto& cache = CacheManager::shared();
    return NWCacheStore::fetchWifiFanByMacAddress(*cache.connection(), mac, *cache.getCrypto());
  }
  // The cloud knows the fan's room record, so that a delete finds it.
  void cloudKnowsFan(const std::string& mac) {
    cloud().withData([&](sim::CloudData& data) { data.placeDevices[placeUuid].push_back({{"uuid", "sd-" + mac}}); });
  }
  static void liveStatus(const std::string& mac, double timestamp) {
    platform::NotificationCenter::defaultCenter().post(AppNotification::wifiDeviceStatus,
                                                       {{"macAddress", mac}, {"timestamp", timestamp}});
  }
  // The connectivity status banner's text (Toast.show), "" when none.
  static std::string statusToast() {
    return Toast::banner().label() ? Toast::banner().label()->displayText() : "";
  }
  // Forgets what was sent so far.
  void markSent() {
    cloud().clearRequests();
    eventsBefore_ = usageEvents().size();
  }
  // The fan commands the cloud received, sorted (posts of one turn may arrive
  // in any order).
  std::multiset<FanCommand> fanCommands() {
    drain();
    std::multiset<FanCommand> out;
    for (const auto& request : cloud().requests("/iot/operation")) {
      const auto payload = platform::Json::parse(platform::Json::parse(request.body)["payload"].get<std::string>());
      out.insert({payload.value("OC", -1), payload.value("DID", ""), payload.value("PL", "")});
    }
    return out;
  }
  // The names of the fan usage events (those ending in "_fan"); the reporter
  // records them from its own queue, so their order is not kept.
  std::multiset<std::string> fanEvents() {
    std::multiset<std::string> out;
    const auto events = usageEvents();
    for (size_t i = eventsBefore_; i < events.size(); ++i)
      if (events[i].name.ends_with("_fan")) out.insert(events[i].name);
    return out;
  }
  bool nothingSent() { return fanCommands().empty() && fanEvents().empty(); }

  std::string ownerUuid;
  std::string placeUuid;

 private:
  size_t eventsBefore_ = 0;
};

}  // namespace fan_test
