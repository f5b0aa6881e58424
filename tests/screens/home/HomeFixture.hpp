#pragma once
// The home and Care screens' fixture: the screen harness with the cache open
// for a signed-in user, a small two-floor place stored in it, and the
// commands the screens hand to the router recorded instead of sent.
//
// The place "my home" (place-1):
//   floor f-1 "ground floor": room r-1 "living room" (Living Room) with the
//     switch board b-1 (32769: loads l-1 on, l-2 off) and the gateway board
//     b-gw (32770); room r-2 "kitchen" without boards;
//   floor f-2 "first floor": room r-3 "bed room" (Bed Room) with b-3 (32771:
//     loads l-3, l-4, l-5 off); room r-4 (Smart Loads) with b-4 (32772: l-6 on);
//   floor f-3 "attic": room r-5 whose board b-5 has no loads.
#include <memory>
#include <string>
#include <vector>

#include "app/model/ControlObject.hpp"
#include "app/model/Device.hpp"
#include "app/model/GatewayDevice.hpp"
#include "app/model/Place.hpp"
#include "app/model/SmartDevice.hpp"
#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "cache/PlaceTreeWriter.hpp"
#include "platform/Keychain.hpp"
#include "platform/UserDefaults.hpp"
#include "screens/places/DeviceCommandSender.hpp"
#include "screens/places/SwitchboardCommands.hpp"
#include "screens/support/CommandRecorder.hpp"
#include "screens/support/ScreenHarness.hpp"

namespace home_test {

using Sent = razad_test::CommandRecorder::Sent;

inline std::shared_ptr<Device> load(const std::string& uuid, int64_t ordinal, int64_t status, int64_t deviceId) {
  auto d = std::make_shared<Device>();
  d->uuid = uuid;
  d->name = "lamp " + uuid;
  d->ordinal = ordinal;
  d->identifier = ordinal;
  d->status = status;
  d->deviceId = deviceId;
  d->deviceType = "Ceiling Fan";
  d->placeUid = "place-1";
  return d;
}

inline std::shared_ptr<SmartDevice> board(const std::string& uid, const std::string& room, int64_t deviceId,
                                          std::vector<std::shared_ptr<Device>> loads, const char* type = "SWITCH") {
  auto b = std::make_shared<SmartDevice>();
  b->uid = uid;
  b->roomUid = room;
  b->deviceId = deviceId;
  b->deviceType = type;
  b->placeUid = "place-1";
  b->isSynced = 1;
  for (auto& l : loads) {
    l->switchboardUid = uid;
    l->roomUid = room;
  }
  b->devices = std::move(loads);
  return b;
}

inline std::shared_ptr<Room> room(const std::string& uuid, const std::string& floor, const std::string& name,
                                  const std::string& type, std::vector<std::shared_ptr<SmartDevice>> boards) {
  auto r = std::make_shared<Room>();
  r->uuid = uuid;
  r->floorUid = floor;
  r->name = name;
  r->roomType = type;
  r->placeUid = "place-1";
  r->switchboards = std::move(boards);
  return r;
}

inline std::shared_ptr<Floor> floor(const std::string& uuid, const std::string& name,
                                    std::vector<std::shared_ptr<Room>> rooms) {
  auto f = std::make_shared<Floor>();
  f->uuid = uuid;
  f->name = name;
  f->placeUid = "place-1";
  f->rooms = std::move(rooms);
  return f;
}

inline std::vector<std::shared_ptr<Place>> demoPlace() {
  auto gw = board("b-gw", "r-1", 32770, {}, "GATEWAY");
  auto g = std::make_shared<GatewayDevice>();
  g->smartDeviceUid = "b-gw";
  g->deviceId = 32770;
  g->placeUid = "place-1";
  gw->smartGateways = {g};
  auto p = std::make_shared<Place>();
  p->uuid = "place-1";
  p->name = "my home";
  p->floors = {
      floor("f-1", "ground floor",
            {room("r-1", "f-1", "living room", "Living Room",
                  {board("b-1", "r-1", 32769, {load("l-1", 1, 1, 32769), load("l-2", 2, 0, 32769)}), gw}),
             room("r-2", "f-1", "kitchen", "Kitchen", {})}),
      floor("f-2", "first floor",
            {room("r-3", "f-2", "bed room", "Bed Room",
                  {board("b-3", "r-3", 32771,
                         {load("l-3", 1, 0, 32771), load("l-4", 2, 0, 32771), load("l-5", 3, 0, 32771)})}),
             room("r-4", "f-2", "smart loads", "Smart Loads", {board("b-4", "r-4", 32772, {load("l-6", 1, 1, 32772)})})}),
      floor("f-3", "attic", {room("r-5", "f-3", "store", "Store", {board("b-5", "r-5", 32773, {})})}),
  };
  return {p};
}

class HomeFixture : public razad_test::ScreenHarness {
 protected:
  void SetUp() override {
    ScreenHarness::SetUp();
    DeviceCommandSender::replace(recorder);
  }
  void TearDown() override {
    DeviceCommandSender::replace(nullptr);
    ScreenHarness::TearDown();
  }

  // Signs in, opens the cache, stores the demo place (or `places`) and its uid.
  void storeDemoPlace(const std::vector<std::shared_ptr<Place>>& places = demoPlace()) {
    platform::UserDefaults::standard().set("userUid", "5b2f3c1e-7d4a-4e2b-9c3d-0123456789ab");
    auto& cache = CacheManager::shared();
    ASSERT_TRUE(cache.connection());
    auto crypto = cache.getCrypto();
    ASSERT_TRUE(crypto);
    NWCacheStore::setupTables(*cache.connection());
    ASSERT_TRUE(PlaceTreeWriter::write(*cache.connection(), places, *crypto));
    platform::Keychain::shared().set("PlaceUID", "place-1");
  }

  std::shared_ptr<razad_test::CommandRecorder> recorder = std::make_shared<razad_test::CommandRecorder>();
  // The lists handed to the routing, in order.
  std::vector<Sent>& sent = recorder->lists;
};

// The fields of a command that tests compare, as one text.
inline std::string describe(const ControlObject& o) {
  return std::to_string(o.deviceID.value_or(-1)) + "/" + std::to_string(o.withSwitch.value_or(0)) + "/" +
         std::to_string(o.status.value_or(-1)) + "/" + o.deviceUid.value_or("") + "/" +
         std::to_string(o.type ? rawValue(*o.type) : 0) + "/" + o.entityType.value_or("") + "/" +
         std::to_string(o.typeOfCommand ? static_cast<int>(*o.typeOfCommand) : -1);
}

inline std::vector<std::string> describe(const std::vector<ControlObject>& list) {
  std::vector<std::string> out;
  for (const auto& o : list) out.push_back(describe(o));
  return out;
}

}  // namespace home_test
