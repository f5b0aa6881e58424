#include "cache/PlaceTreeReader.hpp"

#include <algorithm>

#include "cache/CacheLog.hpp"
#include "cache/CacheRecords.hpp"
#include "cache/NWCacheStore.hpp"

namespace {

// Thrown inside the walk when a query fails; carries the description.
struct QueryFailed {
  std::string description;
};

class TreeQueries {
 public:
  TreeQueries(CacheConnection& connection, const Cryptogrpahy& crypto) : connection_(connection), crypto_(crypto) {}

  // The records of `map` whose `column` holds the enciphered `value`; none,
  // and no query, when the value is absent or empty.
  template <typename T>
  std::vector<std::shared_ptr<T>> where(const CacheRecordMap<T>& map, const char* column,
                                        const std::optional<std::string>& value, const char* orderBy = nullptr) {
    return whereBoth(map, column, value, nullptr, std::nullopt, orderBy);
  }

  // The same with a second condition joined by AND (when `column2` is given).
  template <typename T>
  std::vector<std::shared_ptr<T>> whereBoth(const CacheRecordMap<T>& map, const char* column,
                                            const std::optional<std::string>& value, const char* column2,
                                            const std::optional<std::string>& value2, const char* orderBy) {
    std::vector<std::shared_ptr<T>> records;
    std::vector<CacheConnection::Blob> bindings{key(value)};
    if (!bindings[0]) return records;
    std::string suffix = " WHERE " + CacheSchema::quoted(column) + " = ?";
    if (column2) {
      bindings.push_back(key(value2));
      if (!bindings[1]) return records;
      suffix += " AND " + CacheSchema::quoted(column2) + " = ?";
    }
    if (orderBy) suffix += std::string(" ORDER BY ") + CacheSchema::quoted(orderBy) + " ASC";
    std::string error;
    if (!map.select(connection_, suffix, bindings, crypto_, records, &error)) throw QueryFailed{error};
    return records;
  }

 private:
  CacheConnection::Blob key(const std::optional<std::string>& value) const {
    return value ? crypto_.encrypt(*value) : std::nullopt;
  }

  CacheConnection& connection_;
  const Cryptogrpahy& crypto_;
};

void readChildren(TreeQueries& q, const Place& place, SmartDevice& board) {
  board.devices = q.whereBoth(CacheRecords::device(), "switchboardUid", board.uid, "placeUid", place.uuid, "ordinal");
  std::optional<std::string> deviceId;
  if (board.deviceId) deviceId = CacheValueText::fromInteger(*board.deviceId);
  board.smartGateways = q.where(CacheRecords::gateway(), "deviceId", deviceId);
  board.wifiFans = q.where(CacheRecords::wifiFan(), "macAddress", board.hardwareUid);
}

void readFloor(TreeQueries& q, const Place& place, Floor& floor) {
  floor.rooms = q.where(CacheRecords::room(), "floorUid", floor.uuid, "id");
  for (const auto& room : floor.rooms) {
    room->switchboards = q.where(CacheRecords::switchboard(), "roomUid", room->uuid);
    for (const auto& board : *room->switchboards) {
      if (board->uid && !board->uid->empty()) readChildren(q, place, *board);
    }
  }
}

}  // namespace

PlaceTreeReader::Places PlaceTreeReader::read(CacheConnection& connection, const std::string& placeUid,
                                              const Cryptogrpahy& crypto) {
  Places places;
  // One read transaction: the walk sees one state of the file, and SQLite
  // takes its file lock once instead of once per query.
  connection.transaction([&] {
    TreeQueries q(connection, crypto);
    try {
      places = q.where(CacheRecords::place(), "uuid", placeUid, "id");
      for (const auto& place : places) {
        for (const auto& floor : q.where(CacheRecords::floor(), "placeUid", place->uuid)) {
          readFloor(q, *place, *floor);
          place->floors.push_back(floor);  // a floor joins its place once it is whole
        }
      }
      if (!places.empty()) std::reverse(places.back()->floors.begin(), places.back()->floors.end());
    } catch (const QueryFailed& failure) {
      writeCacheLine("NWCache - fetch error " + failure.description);
    }
    return true;
  });
  return places;
}

NWCacheStore::List<Place> NWCacheStore::fetchPlaceTree(CacheConnection& connection, const std::string& placeUid,
                                                       const Cryptogrpahy& crypto) {
  return PlaceTreeReader::read(connection, placeUid, crypto);
}
