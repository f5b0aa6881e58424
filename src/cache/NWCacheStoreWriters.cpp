// The row writers: each stores a list of model objects in its table with one
// prepared INSERT OR REPLACE, run once per object inside one transaction, so
// the list is written whole or not at all. Values are enciphered before the
// connection is taken, so other threads wait only for the statements.
#include <algorithm>
#include <cctype>

#include "cache/CacheLog.hpp"
#include "cache/CacheRecords.hpp"
#include "cache/NWCacheStore.hpp"

namespace {

// The words a writer's two log lines name its records with.
struct WriterWords {
  const char* success;
  const char* failure;
};

// Drops null entries and those `keep` rejects, enciphers each remaining object into its row of
// bound values, then runs the table's insert once per row. With nothing left it returns true with
// no transaction and no log line, so an empty list counts as written.
template <typename T, typename Keep>
bool writeList(CacheConnection& connection, const CacheRecordMap<T>& map, const std::vector<std::shared_ptr<T>>& list,
               const Cryptogrpahy& crypto, WriterWords words, Keep keep) {
  std::vector<std::vector<CacheConnection::Blob>> rows;
  rows.reserve(list.size());
  for (const auto& object : list) {
    if (object && keep(*object)) rows.push_back(map.bindings(*object, crypto));
  }
  if (rows.empty()) return true;
  std::string error;
  const std::string sql = map.insertSql();
  // The transaction's result is runEach's, so one failing row fails the whole list; the statement
  // run and the transaction both report into the same error string.
  const bool ok = connection.transaction([&] { return connection.runEach(sql, rows, &error); }, &error);
  writeCacheLine(ok ? std::string("NWCache - multiple insert successful ") + words.success
                    : std::string("NWCache - mulitple Insert error ") + words.failure + " " + error);
  return ok;
}

template <typename T>
bool writeAll(CacheConnection& connection, const CacheRecordMap<T>& map, const std::vector<std::shared_ptr<T>>& list,
              const Cryptogrpahy& crypto, WriterWords words) {
  return writeList(connection, map, list, crypto, words, [](const T&) { return true; });
}

// Loads, battens and fans share these words, so their log lines do not tell the three tables
// apart.
constexpr WriterWords kLoadWords{"Device", "Device"};
constexpr WriterWords kWifiFanWords{"Wifi fan Device", "Wifi fan Device Device"};

}  // namespace

bool NWCacheStore::insertPlaces(CacheConnection& connection, const List<Place>& places, const Cryptogrpahy& crypto) {
  return writeAll(connection, CacheRecords::place(), places, crypto, {"Place", "Place"});
}

// A floor is written only when at least one of its rooms has a non-empty switchboard list; a floor
// holding only board-less smart-loads rooms is skipped, though roomQualifies would keep those
// rooms.
bool NWCacheStore::insertFloors(CacheConnection& connection, const List<Floor>& floors, const Cryptogrpahy& crypto) {
  auto hasBoards = [](const std::shared_ptr<Room>& room) {
    return room && room->switchboards && !room->switchboards->empty();
  };
  return writeList(connection, CacheRecords::floor(), floors, crypto, {"Floor", "Floor"},
                   [&](const Floor& floor) { return std::any_of(floor.rooms.begin(), floor.rooms.end(), hasBoards); });
}

bool NWCacheStore::insertRooms(CacheConnection& connection, const List<Room>& rooms, const Cryptogrpahy& crypto) {
  return writeAll(connection, CacheRecords::room(), rooms, crypto, {"Room", "Room"});
}

bool NWCacheStore::insertSwitchboards(CacheConnection& connection, const List<SmartDevice>& boards,
                                      const Cryptogrpahy& crypto) {
  return writeAll(connection, CacheRecords::switchboard(), boards, crypto, {"SwitchBoard", "SwitchBoard"});
}

bool NWCacheStore::insertDevices(CacheConnection& connection, const List<::Device>& loads, const Cryptogrpahy& crypto) {
  return writeAll(connection, CacheRecords::device(), loads, crypto, kLoadWords);
}

bool NWCacheStore::insertBattens(CacheConnection& connection, const List<SmartBatten>& battens,
                                 const Cryptogrpahy& crypto) {
  return writeAll(connection, CacheRecords::batten(), battens, crypto, kLoadWords);
}

bool NWCacheStore::insertFans(CacheConnection& connection, const List<SmartFan>& fans, const Cryptogrpahy& crypto) {
  return writeAll(connection, CacheRecords::fan(), fans, crypto, kLoadWords);
}

bool NWCacheStore::insertGateways(CacheConnection& connection, const List<GatewayDevice>& gateways,
                                  const Cryptogrpahy& crypto) {
  return writeAll(connection, CacheRecords::gateway(), gateways, crypto, {"Gateway Device", "Gateway Device"});
}

bool NWCacheStore::insertWifiFans(CacheConnection& connection, const List<WifiFan>& fans, const Cryptogrpahy& crypto) {
  return writeAll(connection, CacheRecords::wifiFan(), fans, crypto, kWifiFanWords);
}

void NWCacheStore::saveWifiFans(CacheConnection& connection, const List<WifiFan>& fans, const Cryptogrpahy& crypto,
                                const std::function<void(bool)>& completion) {
  // An empty list is not written and reports false, although insertWifiFans would report true for
  // it; a null completion is allowed and simply not called.
  const bool written = !fans.empty() && insertWifiFans(connection, fans, crypto);
  if (completion) completion(written);
}

// A room is stored when it has at least one switchboard or, lacking any, when its type names smart
// loads.
bool NWCacheStore::roomQualifies(const Room& room) {
  if (room.switchboards && !room.switchboards->empty()) return true;
  return room.roomType && isSmartLoadsType(*room.roomType);
}

// Compares after dropping spaces and lowering letters: "Smart Loads" and "SMARTLOADS" match, while
// "Smart-Loads" or a tab between the words do not.
bool NWCacheStore::isSmartLoadsType(const std::string& roomType) {
  std::string folded;
  for (char c : roomType) {
    if (c != ' ') folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return folded == "smartloads";
}
