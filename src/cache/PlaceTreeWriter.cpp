/*
 * Stores a whole place tree in the cache depth first: the places, each place's floors, each
 * floor's qualifying rooms and its switchboards, and for each board one child list. Walk carries
 * the connection and cipher down and notes in DeviceKinds which kinds of device it saw; write runs
 * the walk in one transaction and only then saves those kinds to the user defaults. A failing list
 * does not stop the walk, it only turns the result false.
 */
#include "cache/PlaceTreeWriter.hpp"

#include "app/model/Device.hpp"
#include "app/model/GatewayDevice.hpp"
#include "app/model/SmartBatten.hpp"
#include "app/model/SmartFan.hpp"
#include "app/model/StoredKeys.hpp"
#include "app/model/WifiFan.hpp"
#include "cache/NWCacheStore.hpp"
#include "platform/UserDefaults.hpp"

namespace {

// The device-kind defaults the walk decides; each is set once the walk is
// over, to the value of the last board that decided it.
struct DeviceKinds {
  std::optional<bool> bleDevice;
  std::optional<bool> gateway;
  std::optional<bool> loopbackTestCompleted;
  std::optional<bool> wifiDevice;

  // With one write of the defaults file.
  void store() const {
    // An unset kind adds no entry, so a stored default stays as it was unless some board decided
    // it; with none set the defaults are not touched.
    std::vector<std::pair<std::string, std::optional<platform::Value>>> changes;
    auto add = [&](const char* key, const std::optional<bool>& value) {
      if (value) changes.emplace_back(key, platform::Value(*value));
    };
    add(user_default::kIsBleDeviceExist, bleDevice);
    add(user_default::kIsGatewayExist, gateway);
    add(user_default::kIsLoopbackTestCompleted, loopbackTestCompleted);
    add(user_default::kIsWifiDevice, wifiDevice);
    if (!changes.empty()) platform::UserDefaults::standard().apply(changes);
  }
};

class Walk {
 public:
  Walk(CacheConnection& connection, const Cryptogrpahy& crypto) : connection_(connection), crypto_(crypto) {}

  bool places(const PlaceTreeWriter::Places& places) {
    bool ok = NWCacheStore::insertPlaces(connection_, places, crypto_);
    for (const auto& place : places) {
      // &= rather than && keeps writing every later place after a failure.
      if (place) ok &= floors(*place);
    }
    return ok;
  }

  const DeviceKinds& kinds() const { return kinds_; }

 private:
  bool floors(const Place& place) {
    bool ok = NWCacheStore::insertFloors(connection_, place.floors, crypto_);
    for (const auto& floor : place.floors) {
      if (!floor) continue;
      ok &= rooms(*floor);
    }
    return ok;
  }

  bool rooms(const Floor& floor) {
    NWCacheStore::List<Room> qualifying;
    for (const auto& room : floor.rooms) {
      // Only qualifying rooms go to the rooms table, but the loop below still writes the
      // switchboards of every non-null room.
      if (room && NWCacheStore::roomQualifies(*room)) qualifying.push_back(room);
    }
    bool ok = NWCacheStore::insertRooms(connection_, qualifying, crypto_);
    for (const auto& room : floor.rooms) {
      if (!room || !room->switchboards) continue;
      ok &= NWCacheStore::insertSwitchboards(connection_, *room->switchboards, crypto_);
      for (const auto& board : *room->switchboards) {
        if (board) ok &= children(*board);
      }
    }
    return ok;
  }

  // Only the first non-empty child list of a board is handled.
  bool children(const SmartDevice& board) {
    // Priority order is loads, battens, fans, gateways, Wi-Fi fans; a board with both loads and
    // gateways stores only the loads and leaves the gateway kinds undecided.
    if (!board.devices.empty()) {
      kinds_.bleDevice = true;
      return NWCacheStore::insertDevices(connection_, board.devices, crypto_);
    }
    if (!board.smartBattens.empty()) return NWCacheStore::insertBattens(connection_, board.smartBattens, crypto_);
    if (!board.smartFans.empty()) return NWCacheStore::insertFans(connection_, board.smartFans, crypto_);
    if (!board.smartGateways.empty()) {
      const auto& first = board.smartGateways.front();
      kinds_.gateway = first && first->macAddress.has_value();
      // A gatewayStatus of 2 gives true and 1 gives false; a null first gateway sets both gateway
      // kinds false.
      kinds_.loopbackTestCompleted = first && first->gatewayStatus > 1;
      return NWCacheStore::insertGateways(connection_, board.smartGateways, crypto_);
    }
    if (!board.wifiFans.empty()) {
      kinds_.wifiDevice = true;
      return NWCacheStore::insertWifiFans(connection_, board.wifiFans, crypto_);
    }
    return true;
  }

  CacheConnection& connection_;
  const Cryptogrpahy& crypto_;
  DeviceKinds kinds_;
};

}  // namespace

bool PlaceTreeWriter::write(CacheConnection& connection, const std::optional<Places>& places,
                            const Cryptogrpahy& crypto) {
  if (!places) return true;
  Walk walk(connection, crypto);
  bool listsWritten = true;
  // The outer unit always keeps what the lists wrote; it fails only when the
  // commit itself does.
  const bool committed = connection.transaction([&] {
    listsWritten = walk.places(*places);
    return true;
  });
  // Runs whether or not the commit succeeded, so the kinds seen are saved even when false is
  // returned; with places absent nothing is walked and the defaults stay untouched.
  walk.kinds().store();
  return committed && listsWritten;
}
