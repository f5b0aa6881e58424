#pragma once
// The fan screens' fixture: the screen harness with the cache open for a
// signed-in homeowner, Wi-Fi fans stored in it, and the fan frames the
// screens hand to the set-up layer's fan manager recorded instead of sent.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/AppNotifications.hpp"
#include "app/model/SmartDevice.hpp"
#include "app/model/WifiFan.hpp"
#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "platform/Keychain.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/Seam.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/Image.hpp"
#include "screens/home/FanCommandSeam.hpp"
#include "screens/support/ScreenHarness.hpp"
#include "utilities/KeyWindowBanner.hpp"
#include "utilities/StringExtensions.hpp"
#include "utilities/Toast.hpp"

namespace fan_test {

// One call the screens made on the fan manager.
struct FanCall {
  std::string what;  // "speed", "change", "internet" or "bluetooth"
  int value = -1;
  int64_t deviceId = 0;
  std::optional<std::string> macAddress;
  std::string event;
  std::optional<std::string> payload;  // the hex frame of a cloud record
  platform::Bytes frame;
};

class RecordingFans : public FanCommandHook {
 public:
  std::vector<FanCall> calls;
  void sendSpeedCommand(uint8_t value, int64_t deviceId, const std::optional<std::string>& mac,
                        std::optional<double>, const std::optional<std::string>&, const std::string& event) override {
    calls.push_back({"speed", value, deviceId, mac, event, std::nullopt, {}});
  }
  void changeSpeed(uint8_t value, int64_t deviceId, const std::optional<std::string>& mac, std::optional<double>,
                   const std::optional<std::string>&) override {
    calls.push_back({"change", value, deviceId, mac, "changeSpeed_fan", std::nullopt, {}});
  }
  void sendOverInternet(const WifiFanCommunication& command, const std::optional<std::string>& mac,
                        std::optional<double>, std::optional<bool>) override {
    calls.push_back({"internet", command.opCode.value_or(-1), 0, mac, "", command.payload, {}});
  }
  void sendOverBluetooth(const platform::Bytes& frame, int64_t deviceId) override {
    calls.push_back({"bluetooth", -1, deviceId, std::nullopt, "", std::nullopt, frame});
  }
};

class FanFixture : public razad_test::ScreenHarness {
 protected:
  void SetUp() override {
    ScreenHarness::SetUp();
    for (const char* image : {"wifiFan_on", "wifiFan_off", "fan_connected", "fan_disconnected", "fanSwitch_on",
                              "fanSwitch_off", "increase_speed_active", "increase_speed_inactive",
                              "decrease_speed_active", "decrease_speed_inactive", "smartdevice_placeholder"})
      platform::ui::ImageCatalog::shared().add(image);
    previous_ = FanCommandSeam::get();
    FanCommandSeam::set(&fans);
  }
  void TearDown() override {
    FanCommandSeam::set(previous_);
    ScreenHarness::TearDown();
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
  std::vector<FanCall> callsOf(const std::string& what) const {
    std::vector<FanCall> out;
    for (const auto& call : fans.calls)
      if (call.what == what) out.push_back(call);
    return out;
  }

  RecordingFans fans;
  std::string ownerUuid;
  std::string placeUuid;

 private:
  FanCommandHook* previous_ = nullptr;
};

}  // namespace fan_test
