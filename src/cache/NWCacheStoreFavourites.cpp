// The room screen's room with its devices, and the Care marks of rooms and
// loads (`isFavourite` "true" or "false"), which live in the cache only.
#include "cache/CacheFilter.hpp"
#include "cache/CacheLog.hpp"
#include "cache/CacheRecords.hpp"
#include "cache/NWCacheStore.hpp"

namespace {

// Reads the active switch boards of `room` in the place, with their loads
// and gateways; false, with `room` left without a list, on a database error.
bool readRoomBoards(CacheConnection& connection, Room& room, const std::string& placeUid, const Cryptogrpahy& crypto,
                    std::string* error) {
  NWCacheStore::List<SmartDevice> boards;
  CacheFilter filter(crypto);
  filter.key("roomUid", room.uuid).key("placeUid", placeUid).value("active", "1");
  if (!filter.usable()) {
    room.switchboards.emplace();
    return true;
  }
  if (!filter.select(connection, CacheRecords::switchboard(), boards, error)) return false;
  for (const auto& board : boards) {
    if (!board->uid || board->uid->empty()) continue;
    NWCacheStore::List<::Device> loads;
    NWCacheStore::List<GatewayDevice> gateways;
    if (!CacheFilter(crypto)
             .key("switchboardUid", board->uid)
             .key("placeUid", placeUid)
             .select(connection, CacheRecords::device(), loads, error) ||
        !CacheFilter(crypto)
             .key("smartDeviceUid", board->uid)
             .key("placeUid", placeUid)
             .select(connection, CacheRecords::gateway(), gateways, error))
      return false;
    board->devices = std::move(loads);
    board->smartGateways = std::move(gateways);
  }
  room.switchboards = std::move(boards);
  return true;
}

bool updateFavourite(CacheConnection& connection, const CacheTable& table, const std::string& uuid, bool isFavourite,
                     const Cryptogrpahy& crypto) {
  std::string error;
  const bool ok = CacheFilter(crypto)
                      .key("uuid", uuid)
                      .update(connection, table, {{"isFavourite", isFavourite ? "true" : "false"}}, &error);
  writeCacheLine(ok ? "NWCache - Update successful Device" : "NWCache - Update error Device " + error);
  return ok;
}

}  // namespace

NWCacheStore::List<Room> NWCacheStore::fetchRoomWithDevices(CacheConnection& connection, const std::string& roomUid,
                                                            const std::string& placeUid, const Cryptogrpahy& crypto) {
  List<Room> rooms;
  std::string error;
  const bool ok = connection.transaction([&] {
    if (!CacheFilter(crypto)
             .key("uuid", roomUid)
             .key("placeUid", placeUid)
             .select(connection, CacheRecords::room(), rooms, &error))
      return false;
    for (const auto& room : rooms) {
      if (!readRoomBoards(connection, *room, placeUid, crypto, &error)) return false;
    }
    return true;
  });
  if (!ok) writeCacheLine("NWCache - fetch error fetchFavouriteForRooms " + error);
  return rooms;
}

bool NWCacheStore::updateRoomFavourite(CacheConnection& connection, const std::string& uuid, bool isFavourite,
                                       const Cryptogrpahy& crypto) {
  return updateFavourite(connection, CacheSchema::room(), uuid, isFavourite, crypto);
}

bool NWCacheStore::updateDeviceFavourite(CacheConnection& connection, const std::string& uuid, bool isFavourite,
                                         const Cryptogrpahy& crypto) {
  return updateFavourite(connection, CacheSchema::devices(), uuid, isFavourite, crypto);
}
