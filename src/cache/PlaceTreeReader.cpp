#include "cache/PlaceTreeReader.hpp"

#include <algorithm>

#include "cache/CacheChildRows.hpp"
#include "cache/CacheFilter.hpp"
#include "cache/CacheLog.hpp"
#include "cache/CacheRecords.hpp"
#include "cache/NWCacheStore.hpp"

namespace {

// The enciphered form of a wanted value; none for an absent or empty one.
CacheConnection::Blob keyOf(const Cryptogrpahy& crypto, const std::optional<std::string>& value) {
  return value ? crypto.encrypt(*value) : std::nullopt;
}

// The records of `map` whose `column` holds the enciphered `value`, in the
// query's order; none, and no query, when the value is absent or empty.
template <typename T>
std::vector<std::shared_ptr<T>> recordsWhere(CacheConnection& connection, const Cryptogrpahy& crypto,
                                             const CacheRecordMap<T>& map, const char* column,
                                             const std::optional<std::string>& value, const char* orderBy = nullptr,
                                             const char* markColumn = nullptr, const char* mark = nullptr) {
  std::vector<std::shared_ptr<T>> records;
  CacheFilter filter(crypto);
  filter.key(column, value);
  if (markColumn) filter.value(markColumn, mark);
  if (!filter.usable()) return records;
  std::string error;
  if (!filter.select(connection, map, records, &error, orderBy)) throw CacheQueryFailed{error};
  return records;
}

// The walk below one place.
class PlaceWalk {
 public:
  PlaceWalk(CacheConnection& connection, const Cryptogrpahy& crypto, const CacheConnection::Blob& placeKey,
            const PlaceTreeReader::Shape& shape)
      : connection_(connection),
        crypto_(crypto),
        shape_(shape),
        loads_(CacheRecords::device(), "switchboardUid", loadSuffix(shape), loadBindings(crypto, placeKey, shape)),
        gateways_(CacheRecords::gateway(), "deviceId"),
        wifiFans_(CacheRecords::wifiFan(), "macAddress") {}

  void floor(Floor& floor) {
    floor.rooms = recordsWhere(connection_, crypto_, CacheRecords::room(), "floorUid", floor.uuid, nullptr,
                               shape_.favouriteRoomsOnly ? "isFavourite" : nullptr, kMarked);
    inOrderOf(floor.rooms, &Room::id);
    for (const auto& room : floor.rooms) {
      room->switchboards = recordsWhere(connection_, crypto_, CacheRecords::switchboard(), "roomUid", room->uuid,
                                        nullptr, shape_.activeBoardsOnly ? "active" : nullptr, kActive);
      for (const auto& board : *room->switchboards) {
        if (board->uid && !board->uid->empty()) children(*board);
      }
    }
  }

 private:
  void children(SmartDevice& board) {
    board.devices = loads_.of(connection_, crypto_, keyOf(crypto_, board.uid));
    inOrderOf(board.devices, &Device::ordinal);
    std::optional<std::string> deviceId;
    if (board.deviceId) deviceId = CacheValueText::fromInteger(*board.deviceId);
    board.smartGateways = gateways_.of(connection_, crypto_, keyOf(crypto_, deviceId));
    if (shape_.wifiFans) board.wifiFans = wifiFans_.of(connection_, crypto_, keyOf(crypto_, board.hardwareUid));
  }

  // Rooms in the order of their ids and loads in the order of their
  // ordinals. An ORDER BY on those columns would compare ciphertexts, whose
  // order changes with the user's key (a new one at every sign-in), and the
  // place saved to the cloud carries the order read here; so the rows come in
  // row order and are put in order of the deciphered numbers: missing first,
  // as SQL puts NULL, equal ones kept as read.
  template <typename T>
  static void inOrderOf(std::vector<std::shared_ptr<T>>& records, std::optional<int64_t> T::*number) {
    std::stable_sort(records.begin(), records.end(), [number](const auto& a, const auto& b) {
      const auto& x = (*a).*number;
      const auto& y = (*b).*number;
      if (!x || !y) return !x && y;
      return *x < *y;
    });
  }

  static constexpr const char* kMarked = "true";
  static constexpr const char* kActive = "1";

  static std::string loadSuffix(const PlaceTreeReader::Shape& shape) {
    return std::string(" WHERE \"placeUid\" = ?") + (shape.favouriteDevicesOnly ? " AND \"isFavourite\" = ?" : "");
  }
  static std::vector<CacheConnection::Blob> loadBindings(const Cryptogrpahy& crypto, const CacheConnection::Blob& placeKey,
                                                         const PlaceTreeReader::Shape& shape) {
    std::vector<CacheConnection::Blob> bindings{placeKey};
    if (shape.favouriteDevicesOnly) bindings.push_back(crypto.encrypt(kMarked));
    return bindings;
  }

  CacheConnection& connection_;
  const Cryptogrpahy& crypto_;
  const PlaceTreeReader::Shape& shape_;
  CacheChildRows<Device> loads_;
  CacheChildRows<GatewayDevice> gateways_;
  CacheChildRows<WifiFan> wifiFans_;
};

}  // namespace

PlaceTreeReader::Places PlaceTreeReader::read(CacheConnection& connection, const std::string& placeUid,
                                              const Cryptogrpahy& crypto, const Shape& shape) {
  Places places;
  // One read transaction: the walk sees one state of the file, and SQLite
  // takes its file lock once instead of once per query.
  connection.transaction([&] {
    try {
      places = recordsWhere(connection, crypto, CacheRecords::place(), "uuid", placeUid, "id");
      for (const auto& place : places) {
        if (!shape.floors) break;
        PlaceWalk walk(connection, crypto, keyOf(crypto, place->uuid), shape);
        for (const auto& floor :
             recordsWhere(connection, crypto, CacheRecords::floor(), "placeUid", place->uuid)) {
          walk.floor(*floor);
          place->floors.push_back(floor);  // a floor joins its place once it is whole
        }
      }
      if (shape.lastWrittenFloorFirst && !places.empty()) std::reverse(places.back()->floors.begin(), places.back()->floors.end());
    } catch (const CacheQueryFailed& failure) {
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

NWCacheStore::List<Place> NWCacheStore::fetchPlaceRow(CacheConnection& connection, const std::string& placeUid,
                                                      const Cryptogrpahy& crypto) {
  return PlaceTreeReader::read(connection, placeUid, crypto, PlaceTreeReader::placeRow());
}

NWCacheStore::List<Place> NWCacheStore::fetchPlaces(CacheConnection& connection, const std::string& placeUid,
                                                    bool favouriteRoomsOnly, bool favouriteDevicesOnly,
                                                    const Cryptogrpahy& crypto) {
  return PlaceTreeReader::read(connection, placeUid, crypto,
                               PlaceTreeReader::care(favouriteRoomsOnly, favouriteDevicesOnly));
}
