#include "cache/PlaceTreeReader.hpp"

#include <algorithm>
#include <unordered_map>

#include "cache/CacheLog.hpp"
#include "cache/CacheRecords.hpp"
#include "cache/NWCacheStore.hpp"

namespace {

// Thrown inside the walk when a query fails; carries the description.
struct QueryFailed {
  std::string description;
};

// The enciphered form of a wanted value; none for an absent or empty one.
CacheConnection::Blob keyOf(const Cryptogrpahy& crypto, const std::optional<std::string>& value) {
  return value ? crypto.encrypt(*value) : std::nullopt;
}

// The records of `map` whose `column` holds the enciphered `value`, in the
// query's order; none, and no query, when the value is absent or empty.
template <typename T>
std::vector<std::shared_ptr<T>> recordsWhere(CacheConnection& connection, const Cryptogrpahy& crypto,
                                             const CacheRecordMap<T>& map, const char* column,
                                             const std::optional<std::string>& value, const char* orderBy = nullptr) {
  std::vector<std::shared_ptr<T>> records;
  const auto key = keyOf(crypto, value);
  if (!key) return records;
  std::string suffix = " WHERE " + CacheSchema::quoted(column) + " = ?";
  if (orderBy) suffix += std::string(" ORDER BY ") + CacheSchema::quoted(orderBy) + " ASC";
  std::string error;
  if (!map.select(connection, suffix, {key}, crypto, records, &error)) throw QueryFailed{error};
  return records;
}

// The rows of one child table that switch boards collect, read with one
// query the first time a board asks and grouped by the enciphered value of
// `keyColumn`: the same rows, in the same order, as one query per board,
// without scanning the table once per board. Each board gets its own objects.
template <typename T>
class ChildRows {
 public:
  ChildRows(const CacheRecordMap<T>& map, const char* keyColumn, std::string suffix = "",
            CacheConnection::Blob filter = std::nullopt)
      : map_(map), keyIndex_(map.table().indexOf(keyColumn)), suffix_(std::move(suffix)), filter_(std::move(filter)) {}

  std::vector<std::shared_ptr<T>> of(CacheConnection& connection, const Cryptogrpahy& crypto,
                                     const CacheConnection::Blob& key) {
    std::vector<std::shared_ptr<T>> records;
    if (!key) return records;
    if (!loaded_) load(connection);
    const auto found = groups_.find(platform::stringOf(*key));
    if (found == groups_.end()) return records;
    for (const auto& row : found->second) records.push_back(map_.fromRow(row, crypto));
    return records;
  }

 private:
  void load(CacheConnection& connection) {
    std::vector<CacheConnection::Row> rows;
    std::vector<CacheConnection::Blob> bindings;
    if (filter_) bindings.push_back(filter_);
    std::string error;
    if (!connection.run(map_.selectSql() + suffix_, bindings, &rows, &error)) throw QueryFailed{error};
    for (auto& row : rows) {
      if (keyIndex_ < row.size() && row[keyIndex_]) groups_[platform::stringOf(*row[keyIndex_])].push_back(std::move(row));
    }
    loaded_ = true;
  }

  const CacheRecordMap<T>& map_;
  size_t keyIndex_;
  std::string suffix_;
  CacheConnection::Blob filter_;
  bool loaded_ = false;
  // Keyed by the enciphered bytes, held as a string.
  std::unordered_map<std::string, std::vector<CacheConnection::Row>> groups_;
};

// The walk below one place.
class PlaceWalk {
 public:
  PlaceWalk(CacheConnection& connection, const Cryptogrpahy& crypto, const CacheConnection::Blob& placeKey)
      : connection_(connection),
        crypto_(crypto),
        loads_(CacheRecords::device(), "switchboardUid", " WHERE \"placeUid\" = ? ORDER BY \"ordinal\" ASC", placeKey),
        gateways_(CacheRecords::gateway(), "deviceId"),
        wifiFans_(CacheRecords::wifiFan(), "macAddress") {}

  void floor(Floor& floor) {
    floor.rooms = recordsWhere(connection_, crypto_, CacheRecords::room(), "floorUid", floor.uuid, "id");
    for (const auto& room : floor.rooms) {
      room->switchboards = recordsWhere(connection_, crypto_, CacheRecords::switchboard(), "roomUid", room->uuid);
      for (const auto& board : *room->switchboards) {
        if (board->uid && !board->uid->empty()) children(*board);
      }
    }
  }

 private:
  void children(SmartDevice& board) {
    board.devices = loads_.of(connection_, crypto_, keyOf(crypto_, board.uid));
    std::optional<std::string> deviceId;
    if (board.deviceId) deviceId = CacheValueText::fromInteger(*board.deviceId);
    board.smartGateways = gateways_.of(connection_, crypto_, keyOf(crypto_, deviceId));
    board.wifiFans = wifiFans_.of(connection_, crypto_, keyOf(crypto_, board.hardwareUid));
  }

  CacheConnection& connection_;
  const Cryptogrpahy& crypto_;
  ChildRows<Device> loads_;
  ChildRows<GatewayDevice> gateways_;
  ChildRows<WifiFan> wifiFans_;
};

}  // namespace

PlaceTreeReader::Places PlaceTreeReader::read(CacheConnection& connection, const std::string& placeUid,
                                              const Cryptogrpahy& crypto) {
  Places places;
  // One read transaction: the walk sees one state of the file, and SQLite
  // takes its file lock once instead of once per query.
  connection.transaction([&] {
    try {
      places = recordsWhere(connection, crypto, CacheRecords::place(), "uuid", placeUid, "id");
      for (const auto& place : places) {
        PlaceWalk walk(connection, crypto, keyOf(crypto, place->uuid));
        for (const auto& floor :
             recordsWhere(connection, crypto, CacheRecords::floor(), "placeUid", place->uuid)) {
          walk.floor(*floor);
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
