// The room screen's room with its devices, and the Care marks of rooms and
// loads (`isFavourite` "true" or "false"), which live in the cache only.
#include "cache/CacheChildRows.hpp"
#include "cache/CacheFilter.hpp"
#include "cache/CacheLog.hpp"
#include "cache/CacheRecords.hpp"
#include "cache/NWCacheStore.hpp"

namespace {

// The rows of `map`'s table in the place that belong to one of the boards
// `boards` selects, grouped by the board's uid in `keyColumn`: one query for
// every board of the room. Rows keep the table's order within a board.
template <typename T>
CacheChildRows<T> rowsOfBoards(const CacheRecordMap<T>& map, const char* keyColumn, const CacheFilter& boards,
                               const CacheConnection::Blob& placeKey) {
  std::vector<CacheConnection::Blob> bindings{placeKey};
  bindings.insert(bindings.end(), boards.bindings().begin(), boards.bindings().end());
  return CacheChildRows<T>(map, keyColumn,
                           " WHERE \"placeUid\" = ? AND " + CacheSchema::quoted(keyColumn) +
                               " IN (SELECT \"uid\" FROM \"switchboards\"" + boards.where() + ") ORDER BY rowid ASC",
                           std::move(bindings));
}

// Reads the active switch boards of `room` in the place, with their loads
// and gateways (three queries whatever the number of boards); false, with
// `room` left without a list, on a database error.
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
  const auto placeKey = crypto.encrypt(placeUid);
  auto loads = rowsOfBoards(CacheRecords::device(), "switchboardUid", filter, placeKey);
  auto gateways = rowsOfBoards(CacheRecords::gateway(), "smartDeviceUid", filter, placeKey);
  try {
    for (const auto& board : boards) {
      if (!board->uid || board->uid->empty()) continue;
      const auto key = crypto.encrypt(*board->uid);
      board->devices = loads.of(connection, crypto, key);
      board->smartGateways = gateways.of(connection, crypto, key);
    }
  } catch (const CacheQueryFailed& failure) {
    if (error) *error = failure.description;
    return false;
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
