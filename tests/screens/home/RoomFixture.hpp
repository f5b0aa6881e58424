#pragma once
// The room screens' fixture: the screens' harness with an open cache holding
// one room ("kitchen": boards 7, none and 3, and a "GATEWAY" board), the
// selected place in the keychain, and a recorder in place of the command
// routing.
#include <memory>
#include <vector>

#include "app/model/Device.hpp"
#include "app/model/GatewayDevice.hpp"
#include "app/model/Place.hpp"
#include "cache/CacheManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/ui/Image.hpp"
#include "platform/UserDefaults.hpp"
#include "screens/places/DeviceCommandSender.hpp"
#include "screens/support/CommandRecorder.hpp"
#include "screens/support/ScreenHarness.hpp"

namespace home_test {

using razad_test::CommandRecorder;

inline std::shared_ptr<Device> load(const std::string& uuid, std::optional<int64_t> deviceId, int64_t switchNumber,
                                    int64_t ordinal, int64_t status, const std::string& type = "Light") {
  auto d = std::make_shared<Device>();
  d->uuid = uuid;
  d->name = "load " + uuid;
  d->deviceId = deviceId;
  d->identifier = switchNumber;
  d->ordinal = ordinal;
  d->status = status;
  d->deviceType = type;
  d->roomUid = "room-1";
  d->placeUid = "place-1";
  return d;
}

inline std::shared_ptr<SmartDevice> board(const std::string& uid, std::optional<int64_t> deviceId,
                                          std::vector<std::shared_ptr<Device>> loads, const std::string& type = "SWITCH") {
  auto b = std::make_shared<SmartDevice>();
  b->uid = uid;
  b->roomUid = "room-1";
  b->deviceId = deviceId;
  b->name = "board " + uid;
  b->deviceType = type;
  b->isSynced = 1;
  b->placeUid = "place-1";
  for (auto& l : loads) l->switchboardUid = uid;
  b->devices = std::move(loads);
  return b;
}

// Boards 7 (two loads, ordinals 2 and 1), none (one load), 3 (one load), and
// a gateway board 9 with its gateway: 6 loads in all once a second is added.
inline std::shared_ptr<Room> kitchen() {
  auto r = std::make_shared<Room>();
  r->uuid = "room-1";
  r->floorUid = "floor-1";
  r->id = 1;
  r->name = "kitchen";
  r->roomType = "Kitchen";
  r->placeUid = "place-1";
  auto gatewayBoard = board("b9", 9, {}, "GATEWAY");
  auto gw = std::make_shared<GatewayDevice>();
  gw->smartDeviceUid = "b9";
  gw->deviceId = 32768;
  gw->name = "Hall gateway";
  gw->roomUid = "room-1";
  gw->placeUid = "place-1";
  gatewayBoard->smartGateways = {gw};
  r->switchboards = std::vector<std::shared_ptr<SmartDevice>>{
      board("b7", 7, {load("l72", 7, 2, 2, 1), load("l71", 7, 1, 1, 0, "Table Lamp")}),
      board("b0", std::nullopt, {load("l01", std::nullopt, 1, 1, 0)}),
      board("b3", 3, {load("l31", 3, 1, 1, 1), load("l32", 3, 2, 2, 0), load("l34", 3, 4, 4, 0, "Fan")}),
      gatewayBoard,
  };
  return r;
}

class RoomFixture : public razad_test::ScreenHarness {
 protected:
  void SetUp() override {
    ScreenHarness::SetUp();
    DeviceCommandSender::replace(recorder);
    // The icons of the application's assets that these screens look for.
    for (const char* image : {"room_on", "floor_off", "light_on", "light_off", "tablelamp_on", "tablelamp_off",
                              "fan_on", "fan_off", "gateway_room", "fanSwitch_on", "fanSwitch_off"})
      platform::ui::ImageCatalog::shared().add(image);
  }
  void TearDown() override {
    DeviceCommandSender::replace(nullptr);
    ScreenHarness::TearDown();
  }

  // Signs in, creates the tables and stores the kitchen's place.
  void storeKitchen() {
    platform::UserDefaults::standard().set("userUid", "user-1");
    platform::Keychain::shared().set("PlaceUID", "place-1");
    auto& cache = CacheManager::shared();
    cache.setupDatabase();
    auto f = std::make_shared<Floor>();
    f->uuid = "floor-1";
    f->placeUid = "place-1";
    f->name = "Ground";
    f->rooms = {kitchen()};
    auto p = std::make_shared<Place>();
    p->uuid = "place-1";
    p->name = "Home";
    p->floors = {f};
    bool saved = false;
    cache.savePlace(CacheManager::Places{p}, [&](bool ok) { saved = ok; });
    drain();
    ASSERT_TRUE(saved);
  }

  std::shared_ptr<CommandRecorder> recorder = std::make_shared<CommandRecorder>();
};

}  // namespace home_test
