// The cache work that the connectivity, set-up and screen code hands over:
// each queues its store operations on the cache queue as one task and hands
// the result to the completion there.
#include "app/model/Device.hpp"
#include "app/model/DeviceOpHistory.hpp"
#include "app/model/Place.hpp"
#include "cache/CacheManager.hpp"
#include "cache/CacheReply.hpp"
#include "cache/NWCacheStore.hpp"
#include "cache/PlaceTreeWriter.hpp"

namespace {

// A meshDeviceId of 1 or more picks the mesh fan row by id, and anything below 1 picks the Wi-Fi
// row by MAC address. For example, id 0 with MAC "m" writes through updateWifiFanUserSetSpeed and
// updateWifiFanSpeed. The result is only that of the power write; the user-set speed write's
// result is dropped.
bool writeFanState(CacheConnection& c, int64_t meshDeviceId, const std::optional<std::string>& macAddress,
                   std::optional<int> level, int power, const Cryptogrpahy& k) {
  // A Wi-Fi fan's row is found by its MAC address: without one there is
  // nothing to write.
  if (meshDeviceId < 1 && !macAddress) return false;
  // An absent level leaves the user-set speed as it is. Only the power below is written in every
  // case that gets past the check above.
  if (level) {
    if (meshDeviceId >= 1) {
      NWCacheStore::updateFanUserSetSpeed(c, meshDeviceId, *level, k);
    } else {
      NWCacheStore::updateWifiFanUserSetSpeed(c, *macAddress, *level, k);
    }
  }
  // The same id rule as above chooses the row, so the user-set speed and the power always land on
  // the same fan.
  if (meshDeviceId >= 1) return NWCacheStore::updateFanSpeed(c, meshDeviceId, power, k);
  return NWCacheStore::updateWifiFanSpeed(c, *macAddress, power, k);
}

// The old place is never erased without the new one taking its place.
bool writeReplacingPlace(CacheConnection& c, const std::shared_ptr<Place>& place, const Cryptogrpahy& k) {
  // Tables are set up inside the same transaction before the old place is deleted. The && means a
  // failed deletion never goes on to write the new tree.
  return c.transaction([&] {
    NWCacheStore::setupTables(c);
    return NWCacheStore::deletePlace(c) && PlaceTreeWriter::write(c, PlaceTreeWriter::Places{place}, k);
  });
}

// Reads the places, then gathers the uuid of every room on every floor. Null rooms and rooms
// without a uuid are skipped, so a place with no rooms sends an empty list to the count.
CacheManager::PlaceAndLoadsOn readPlaceWithLoadsOn(CacheConnection& c, const std::string& placeUid,
                                                   bool favouriteRoomsOnly, const Cryptogrpahy& k) {
  // loadsOn starts empty and is filled only after every room uid has been gathered from the
  // fetched places.
  CacheManager::PlaceAndLoadsOn read{NWCacheStore::fetchPlaces(c, placeUid, favouriteRoomsOnly, false, k), {}};
  std::vector<std::string> roomUids;
  for (const auto& place : *read.places)
    for (const auto& floor : place->floors)
      for (const auto& room : floor->rooms)
        if (room && room->uuid) roomUids.push_back(*room->uuid);
  read.loadsOn = NWCacheStore::countRoomsDevicesOn(c, roomUids, k);
  return read;
}

}  // namespace

// Every argument is copied into the task because it runs later on the cache queue. The transaction
// body returns true whatever writeFanState reports, so no write result reaches the caller. The
// completion is called with no value on both paths.
void CacheManager::storeFanState(int64_t meshDeviceId, std::optional<std::string> macAddress,
                                 std::optional<int> level, int power, std::function<void()> completion) {
  whenOpen(
      [=](CacheConnection& c, Cryptogrpahy& k) {
        c.transaction([&] {
          writeFanState(c, meshDeviceId, macAddress, level, power, k);
          return true;
        });
        reply(completion);
      },
      [&] { reply(completion); });
}

// Each pair is (ordinal, on) for the one deviceId. All of them are updated in a single
// transaction. No completion is called, so the caller learns nothing of the result.
void CacheManager::storeSwitchStates(int64_t deviceId, std::vector<std::pair<int64_t, bool>> states) {
  whenOpen(
      [=](CacheConnection& c, Cryptogrpahy& k) {
        c.transaction([&] {
          for (const auto& [ordinal, on] : states) NWCacheStore::updateDeviceStatus(c, ordinal, deviceId, on, k);
          return true;
        });
      },
      [] {});
}

// A single store call without a transaction or completion. An absent time is passed to the store
// unchanged.
void CacheManager::storeWifiFanLiveTime(const std::string& macAddress, std::optional<double> time) {
  whenOpen(
      [=](CacheConnection& c, Cryptogrpahy& k) {
        NWCacheStore::updateWifiFanStatus(c, time, macAddress, std::nullopt, k);
      },
      [] {});
}

// The lambda is mutable so that its own copy of record can take the cached load's uuid and name
// before insertion. A load with no uuid gives false and inserts nothing. A load with no name is
// stored with an empty name.
void CacheManager::recordHistory(DeviceOpHistory record, const std::string& deviceUid,
                                 std::function<void(bool)> completion) {
  whenOpen(
      [=](CacheConnection& c, Cryptogrpahy& k) mutable {
        auto load = NWCacheStore::fetchDeviceByUuid(c, deviceUid, k);
        if (!load->uuid) return reply(completion, false);
        record.deviceUid = load->uuid;
        record.deviceName = load->name.value_or("");
        reply(completion, NWCacheStore::insertHistory(c, record));
      },
      [&] { reply(completion, false); });
}

// Uses the connection only, with no cipher. The result of each mark is dropped, and the completion
// runs once after the whole list.
void CacheManager::markAllHistorySynced(History records, std::function<void()> completion) {
  whenConnected(
      [=](CacheConnection& c) {
        for (const auto& record : records) NWCacheStore::markHistorySynced(c, record->id);
        reply(completion);
      },
      [&] { reply(completion); });
}

// The only blocking call here. mac is captured by reference, so the wait flag must hold the caller
// until the task has run. On the fallback path the result stays nullopt.
std::optional<std::string> CacheManager::fetchGatewayMac(int64_t deviceId) {
  std::optional<std::string> mac;
  whenOpen([&](CacheConnection& c, Cryptogrpahy& k) { mac = NWCacheStore::fetchGatewayMac(c, deviceId, k); }, [] {},
           /*wait=*/true);
  return mac;
}

void CacheManager::replacePlace(std::shared_ptr<Place> place, std::function<void(bool)> completion) {
  whenOpen([=](CacheConnection& c, Cryptogrpahy& k) { reply(completion, writeReplacingPlace(c, place, k)); },
           [&] { reply(completion, false); });
}

// Gateways are counted only after a successful save. A failed save reports (false, false) without
// running the count.
void CacheManager::replacePlaceCountingGateways(std::shared_ptr<Place> place,
                                                std::function<void(bool saved, bool hasGateway)> completion) {
  whenOpen(
      [=](CacheConnection& c, Cryptogrpahy& k) {
        const bool saved = writeReplacingPlace(c, place, k);
        reply(completion, saved, saved && NWCacheStore::countActiveGateways(c, k) > 0);
      },
      [&] { reply(completion, false, false); });
}

void CacheManager::countRoomDevicesOn(std::vector<std::string> roomUids,
                                      std::function<void(std::optional<std::map<std::string, int64_t>>)> completion) {
  whenOpen(
      [=](CacheConnection& c, Cryptogrpahy& k) {
        reply(completion, NWCacheStore::countRoomsDevicesOn(c, roomUids, k));
      },
      [&] { reply(completion, std::nullopt); });
}

void CacheManager::fetchPlaceWithLoadsOn(const std::string& placeUid, bool favouriteRoomsOnly,
                                         std::function<void(PlaceAndLoadsOn)> completion) {
  whenOpen(
      [=](CacheConnection& c, Cryptogrpahy& k) {
        reply(completion, readPlaceWithLoadsOn(c, placeUid, favouriteRoomsOnly, k));
      },
      [&] { reply(completion, PlaceAndLoadsOn{}); });
}

// The synchronous read gives an empty PlaceAndLoadsOn when readNow yields nothing, the same as the
// queued fallback.
CacheManager::PlaceAndLoadsOn CacheManager::fetchPlaceWithLoadsOnNow(const std::string& placeUid,
                                                                     bool favouriteRoomsOnly) {
  return readNow([&](CacheConnection& c, Cryptogrpahy& k) {
           return readPlaceWithLoadsOn(c, placeUid, favouriteRoomsOnly, k);
         })
      .value_or(PlaceAndLoadsOn{});
}

// Returns readNow's optional unchanged rather than turning it into an empty map.
std::optional<std::map<std::string, int64_t>> CacheManager::countRoomDevicesOnNow(
    const std::vector<std::string>& roomUids) {
  return readNow(
      [&](CacheConnection& c, Cryptogrpahy& k) { return NWCacheStore::countRoomsDevicesOn(c, roomUids, k); });
}
