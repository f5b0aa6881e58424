// The cache manager's row operations: each queues one store operation and
// hands its result to the completion on the cache queue.
#include "app/model/Device.hpp"
#include "app/model/Place.hpp"
#include "app/model/SmartBatten.hpp"
#include "app/model/SmartDevice.hpp"
#include "app/model/SmartFan.hpp"
#include "cache/CacheLog.hpp"
#include "cache/CacheManager.hpp"
#include "cache/CacheReply.hpp"
#include "cache/NWCacheStore.hpp"

// The fallback passes a default-constructed Device, not null. The fallback in
// fetchRoomDeviceByName below passes nullptr, so callers of these two methods must check for
// different results.
void CacheManager::fetchDeviceById(int64_t ordinal, int64_t deviceId,
                                   std::function<void(std::shared_ptr<::Device>)> completion) {
  whenOpen([=](CacheConnection& c,
               Cryptogrpahy& k) { reply(completion, NWCacheStore::fetchDeviceById(c, ordinal, deviceId, k)); },
           [&] { reply(completion, std::make_shared<::Device>()); });
}

void CacheManager::updateDeviceStatus(int64_t ordinal, int64_t deviceId, bool on,
                                      std::function<void(bool)> completion) {
  whenOpen([=](CacheConnection& c,
               Cryptogrpahy& k) { reply(completion, NWCacheStore::updateDeviceStatus(c, ordinal, deviceId, on, k)); },
           [&] { reply(completion, false); });
}

// Both string arguments are copied into the lambda by [=], so they outlive this call. If the store
// isn't open, the completion receives nullptr.
void CacheManager::fetchRoomDeviceByName(const std::string& roomUid, const std::string& name,
                                         std::function<void(std::shared_ptr<::Device>)> completion) {
  whenOpen([=](CacheConnection& c,
               Cryptogrpahy& k) { reply(completion, NWCacheStore::fetchRoomDeviceByName(c, roomUid, name, k)); },
           [&] { reply(completion, nullptr); });
}

void CacheManager::updateDeviceName(const std::string& uuid, const std::string& name, const std::string& deviceType,
                                    std::function<void(bool)> completion) {
  whenOpen([=](CacheConnection& c,
               Cryptogrpahy& k) { reply(completion, NWCacheStore::updateDeviceName(c, uuid, name, deviceType, k)); },
           [&] { reply(completion, false); });
}

// Like fetchRoomDeviceByName, an unopened store yields nullptr rather than an empty Room.
void CacheManager::fetchRoomByName(const std::string& name, std::function<void(std::shared_ptr<Room>)> completion) {
  whenOpen([=](CacheConnection& c, Cryptogrpahy& k) { reply(completion, NWCacheStore::fetchRoomByName(c, name, k)); },
           [&] { reply(completion, nullptr); });
}

void CacheManager::updateRoomName(const std::string& uuid, const std::string& name, const std::string& roomType,
                                  std::function<void(bool)> completion) {
  whenOpen([=](CacheConnection& c,
               Cryptogrpahy& k) { reply(completion, NWCacheStore::updateRoomName(c, uuid, name, roomType, k)); },
           [&] { reply(completion, false); });
}

// An empty SmartDevices means either that nothing in placeUid is unsynced or that no store was
// open. The completion cannot tell which.
void CacheManager::fetchUnsyncedDevices(const std::string& placeUid, std::function<void(SmartDevices)> completion) {
  whenOpen([=](CacheConnection& c,
               Cryptogrpahy& k) { reply(completion, NWCacheStore::fetchUnsyncedDevices(c, placeUid, k)); },
           [&] { reply(completion, SmartDevices{}); });
}

// devices is taken by value and copied again into the lambda, so the list stays fixed while the
// queued work runs.
void CacheManager::markDevicesSynced(SmartDevices devices, std::function<void(bool)> completion) {
  whenOpen(
      [=](CacheConnection& c, Cryptogrpahy& k) {
        bool all = true;
        // Putting all last keeps a failure from skipping later devices. With [A ok, null, B fails,
        // C ok], all goes true, false, false, false, yet C is still marked. A null entry is
        // skipped and forces false, and an empty list replies true.
        for (const auto& device : devices) all = device && NWCacheStore::markDeviceSynced(c, *device, k) && all;
        reply(completion, all);
      },
      [&] { reply(completion, false); });
}

void CacheManager::fetchPlaceAsync(const std::string& placeUid, bool favouriteRoomsOnly, bool favouriteDevicesOnly,
                                   std::function<void(std::optional<Places>)> completion) {
  // The line is logged only when connection() returns something. It is written before the fetch is
  // queued, not when the fetch runs.
  if (auto connection = this->connection()) writeCacheLine("db path is " + connection->description());
  whenOpen(
      [=](CacheConnection& c, Cryptogrpahy& k) {
        // Wrapping the result in std::optional lets the completion tell a reached store, even one
        // with no places, from the fallback's empty optional.
        reply(completion,
              std::optional(NWCacheStore::fetchPlaces(c, placeUid, favouriteRoomsOnly, favouriteDevicesOnly, k)));
      },
      [&] { reply(completion, std::optional<Places>()); });
}

std::optional<CacheManager::Places> CacheManager::fetchPlaceNow(const std::string& placeUid, bool favouriteRoomsOnly,
                                                              bool favouriteDevicesOnly) {
  // readNow hands the result back as its return value, so capturing the arguments by reference is
  // enough here.
  return readNow([&](CacheConnection& c, Cryptogrpahy& k) {
    return NWCacheStore::fetchPlaces(c, placeUid, favouriteRoomsOnly, favouriteDevicesOnly, k);
  });
}

std::optional<CacheManager::Places> CacheManager::fetchPlaceRowNow(const std::string& placeUid) {
  // Unlike fetchPlaceNow, no favourite flags are passed, only placeUid.
  return readNow([&](CacheConnection& c, Cryptogrpahy& k) { return NWCacheStore::fetchPlaceRow(c, placeUid, k); });
}

void CacheManager::fetchRoomDevices(const std::string& roomUid, const std::string& placeUid,
                                    std::function<void(Rooms)> completion) {
  whenOpen([=](CacheConnection& c,
               Cryptogrpahy& k) { reply(completion, NWCacheStore::fetchRoomWithDevices(c, roomUid, placeUid, k)); },
           [&] { reply(completion, Rooms{}); });
}

// value_or folds a failed read into an empty Rooms, so an empty result may mean either no room or
// no readable store.
CacheManager::Rooms CacheManager::fetchRoomDevicesNow(const std::string& roomUid, const std::string& placeUid) {
  return readNow([&](CacheConnection& c, Cryptogrpahy& k) {
           return NWCacheStore::fetchRoomWithDevices(c, roomUid, placeUid, k);
         })
      .value_or(Rooms{});
}

void CacheManager::updateRoomFavourite(const std::string& uuid, bool isFavourite,
                                       std::function<void(bool)> completion) {
  // The trailing true is passed here, as in updateDeviceFavourite and fetchDeviceType, and in no
  // other whenOpen call in this file.
  whenOpen([=](CacheConnection& c,
               Cryptogrpahy& k) { reply(completion, NWCacheStore::updateRoomFavourite(c, uuid, isFavourite, k)); },
           [&] { reply(completion, false); }, true);
}

void CacheManager::updateDeviceFavourite(const std::string& uuid, bool isFavourite,
                                         std::function<void(bool)> completion) {
  whenOpen([=](CacheConnection& c,
               Cryptogrpahy& k) { reply(completion, NWCacheStore::updateDeviceFavourite(c, uuid, isFavourite, k)); },
           [&] { reply(completion, false); }, true);
}

void CacheManager::fetchSmartLoadsRoom(const std::string& placeUid,
                                       std::function<void(std::shared_ptr<Room>)> completion) {
  // The fallback is a default-constructed Room, not nullptr as in fetchRoomByName.
  whenOpen([=](CacheConnection& c,
               Cryptogrpahy& k) { reply(completion, NWCacheStore::fetchSmartLoadsRoom(c, placeUid, k)); },
           [&] { reply(completion, std::make_shared<Room>()); });
}

void CacheManager::fetchDeviceIdsAndDmKeys(std::function<void(SmartDevices)> completion) {
  whenOpen([=](CacheConnection& c, Cryptogrpahy& k) { reply(completion, NWCacheStore::fetchDeviceIdsAndDmKeys(c, k)); },
           [&] { reply(completion, SmartDevices{}); });
}

std::optional<std::string> CacheManager::fetchDeviceType(int64_t deviceId,
                                                         const std::optional<std::string>& hardwareUid) {
  // kind starts empty and is read right after whenOpen returns, so a value comes back only if the
  // lookup has run by then. That is why the lambda captures by reference and writes straight into
  // this local. The no-op fallback leaves kind as std::nullopt.
  std::optional<std::string> kind;
  whenOpen(
      [&](CacheConnection& c, Cryptogrpahy& k) { kind = NWCacheStore::fetchDeviceType(c, deviceId, hardwareUid, k); },
      [] {}, true);
  return kind;
}

void CacheManager::fetchBatten(int64_t deviceId, std::function<void(std::shared_ptr<SmartBatten>)> completion) {
  // fetchBatten falls back to a default SmartBatten, while fetchFan falls back to nullptr, so the
  // two results need different checks.
  whenOpen([=](CacheConnection& c, Cryptogrpahy& k) { reply(completion, NWCacheStore::fetchBatten(c, deviceId, k)); },
           [&] { reply(completion, std::make_shared<SmartBatten>()); });
}

void CacheManager::fetchFan(int64_t deviceId, std::function<void(std::shared_ptr<SmartFan>)> completion) {
  whenOpen([=](CacheConnection& c, Cryptogrpahy& k) { reply(completion, NWCacheStore::fetchFan(c, deviceId, k)); },
           [&] { reply(completion, nullptr); });
}

void CacheManager::updateBattenDimming(int64_t dimming, int64_t deviceId, std::function<void(bool)> completion) {
  whenOpen([=](CacheConnection& c,
               Cryptogrpahy& k) { reply(completion, NWCacheStore::updateBattenDimming(c, dimming, deviceId, k)); },
           [&] { reply(completion, false); });
}

void CacheManager::updateBattenIntensity(int64_t intensity, int64_t deviceId, std::function<void(bool)> completion) {
  whenOpen([=](CacheConnection& c,
               Cryptogrpahy& k) { reply(completion, NWCacheStore::updateBattenIntensity(c, intensity, deviceId, k)); },
           [&] { reply(completion, false); });
}

void CacheManager::updateBattenWhite(int64_t warmWhite, int64_t coolWhite, int64_t deviceId,
                                     std::function<void(bool)> completion) {
  whenOpen(
      [=](CacheConnection& c, Cryptogrpahy& k) {
        reply(completion, NWCacheStore::updateBattenWhite(c, warmWhite, coolWhite, deviceId, k));
      },
      [&] { reply(completion, false); });
}

void CacheManager::updateFanSpeed(int64_t deviceId, int64_t speed, std::function<void(bool)> completion) {
  whenOpen([=](CacheConnection& c,
               Cryptogrpahy& k) { reply(completion, NWCacheStore::updateFanSpeed(c, deviceId, speed, k)); },
           [&] { reply(completion, false); });
}

void CacheManager::updateFanUserSetSpeed(int64_t deviceId, int64_t userSetSpeed, std::function<void(bool)> completion) {
  whenOpen(
      [=](CacheConnection& c, Cryptogrpahy& k) {
        reply(completion, NWCacheStore::updateFanUserSetSpeed(c, deviceId, userSetSpeed, k));
      },
      [&] { reply(completion, false); });
}

void CacheManager::deactivateBatten(int64_t deviceId, std::function<void(bool)> completion) {
  whenOpen(
      [=](CacheConnection& c, Cryptogrpahy& k) { reply(completion, NWCacheStore::deactivateBatten(c, deviceId, k)); },
      [&] { reply(completion, false); });
}

void CacheManager::deactivateFan(int64_t deviceId, std::function<void(bool)> completion) {
  whenOpen([=](CacheConnection& c, Cryptogrpahy& k) { reply(completion, NWCacheStore::deactivateFan(c, deviceId, k)); },
           [&] { reply(completion, false); });
}

// All three ids are optional and are forwarded unchanged, including empty ones.
void CacheManager::assignBattensAndFansToRoom(std::optional<std::string> placeUid, std::optional<std::string> roomUid,
                                              std::optional<std::string> floorUid,
                                              std::function<void(bool)> completion) {
  whenOpen(
      [=](CacheConnection& c, Cryptogrpahy& k) {
        reply(completion, NWCacheStore::assignBattensAndFansToRoom(c, placeUid, roomUid, floorUid, k));
      },
      [&] { reply(completion, false); });
}

// As with the gateway count, 0 is also what an unopened store reports.
void CacheManager::countActiveBattensAndFans(std::function<void(int64_t)> completion) {
  whenOpen(
      [=](CacheConnection& c, Cryptogrpahy& k) { reply(completion, NWCacheStore::countActiveBattensAndFans(c, k)); },
      [&] { reply(completion, int64_t{0}); });
}

void CacheManager::deletePlace(std::function<void(bool)> completion) {
  // whenConnected supplies only a connection and no Cryptogrpahy, so this deletion runs without
  // the key.
  whenConnected([=](CacheConnection& c) { reply(completion, NWCacheStore::deletePlace(c)); },
                [&] { reply(completion, false); });
}

void CacheManager::deleteAll(std::function<void(bool)> completion) {
  whenConnected(
      [=, slot = cryptoSlot_](CacheConnection& c) {
        const bool emptied = NWCacheStore::deleteAll(c);
        // The key is dropped after the rows are deleted, whatever deleteAll returned, so the key
        // is gone in both outcomes.
        slot->drop();
        reply(completion, emptied);
      },
      [&] {
        // Without a connection the key is still dropped, through dropCrypto on this object rather
        // than a captured slot, and false is reported.
        dropCrypto();
        reply(completion, false);
      });
}

void CacheManager::deleteAllBeforeForgettingKey(std::function<void(bool)> completion) {
  whenConnected(
      [=, slot = cryptoSlot_](CacheConnection& c) {
        const bool emptied = NWCacheStore::deleteEveryRow(c);
        // Here the set-aside copies are found from the connection's description. In the fallback
        // they are found from store_->filePath(), through removeSetAsideCopies.
        NWCacheStore::removeSetAsideCopies(c.description());
        // The order is rows first, then set-aside copies, then the key, so the key is forgotten
        // last.
        slot->drop();
        reply(completion, emptied);
      },
      [&] {
        dropCrypto();
        removeSetAsideCopies();
        reply(completion, false);
      });
}

void CacheManager::deleteEveryRow(std::function<void(bool)> completion) {
  whenConnected(
      [=, slot = cryptoSlot_](CacheConnection& c) {
        // This is the same store call as in deleteAllBeforeForgettingKey, but without removing the
        // set-aside copies.
        const bool emptied = NWCacheStore::deleteEveryRow(c);
        slot->drop();
        reply(completion, emptied);
      },
      [&] {
        dropCrypto();
        // Unlike deleteAll, this fallback reports true after dropping the key.
        reply(completion, true);
      });
}

void CacheManager::removeSetAsideCopies() {
  // The path is read from store_ when this method is called and copied into the queued block. The
  // block needs no connection, so it also runs from fallbacks where none could be made.
  queue_->async([path = store_->filePath()] { NWCacheStore::removeSetAsideCopies(path); });
}
