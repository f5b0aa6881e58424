// Lookups on the cached switch boards and the place's "Smart Loads" room.
#include "cache/CacheFilter.hpp"
#include "cache/CacheLog.hpp"
#include "cache/CacheRecords.hpp"
#include "cache/NWCacheStore.hpp"

NWCacheStore::List<SmartDevice> NWCacheStore::fetchDeviceIdsAndDmKeys(CacheConnection& connection,
                                                                      const Cryptogrpahy& crypto) {
  List<SmartDevice> boards;
  // An empty condition with no arguments selects every switchboard. A failed select returns an
  // empty list, the same as having no boards.
  if (!CacheRecords::switchboard().select(connection, "", {}, crypto, boards, nullptr)) return {};
  List<SmartDevice> keys;
  keys.reserve(boards.size());
  for (const auto& board : boards) {
    // Each result carries only deviceId and strDmKey; every other field keeps the SmartDevice
    // default.
    auto key = std::make_shared<SmartDevice>();
    key->deviceId = board->deviceId;
    key->strDmKey = board->strDmKey;
    keys.push_back(std::move(key));
  }
  return keys;
}

std::optional<std::string> NWCacheStore::fetchDeviceType(CacheConnection& connection, int64_t deviceId,
                                                         const std::optional<std::string>& hardwareUid,
                                                         const Cryptogrpahy& crypto) {
  CacheFilter filter(crypto);
  // A non-empty hardwareUid takes precedence. deviceId is used only when hardwareUid is absent or
  // "".
  if (hardwareUid && !hardwareUid->empty()) {
    filter.key("hardwareUid", hardwareUid);
  } else {
    filter.key("deviceId", deviceId);
  }
  List<SmartDevice> boards;
  std::string error;
  if (!filter.select(connection, CacheRecords::switchboard(), boards, &error)) {
    writeCacheLine("NWCache - fetch type of device " + error);
    return std::nullopt;
  }
  // Having no match gives nullopt, the same as a failed select. With several matches the last
  // one's type is returned.
  return boards.empty() ? std::nullopt : boards.back()->deviceType;
}

std::shared_ptr<Room> NWCacheStore::fetchSmartLoadsRoom(CacheConnection& connection, const std::string& placeUid,
                                                        const Cryptogrpahy& crypto) {
  List<Room> rooms;
  std::string error;
  // A failed select is only logged; control still reaches the return below.
  if (!CacheFilter(crypto)
           .key("placeUid", placeUid)
           .value("roomType", kSmartLoadsRoomType)
           .select(connection, CacheRecords::room(), rooms, &error))
    writeCacheLine("NWCache - fetch error fetchRoom " + error);
  // Never returns null: when no Smart Loads room is found the caller gets a default-constructed
  // Room.
  return rooms.empty() ? std::make_shared<Room>() : rooms.back();
}
