// Single rows of loads, rooms and places: a load's state, the loads on in a
// room, renames and the lookups by name that refuse a taken name.
#include "cache/CacheFilter.hpp"
#include "cache/CacheLog.hpp"
#include "cache/CacheRecords.hpp"
#include "cache/NWCacheStore.hpp"

namespace {

// Runs `filter`'s update and logs the success line or the error line with
// the description.
bool updateAndLog(CacheConnection& connection, const CacheFilter& filter, const CacheTable& table,
                  const CacheFilter::Assignments& assignments, const char* success, const char* failure) {
  // The failure text is joined directly to the description, so each caller's failure string ends
  // with its own space.
  std::string error;
  const bool ok = filter.update(connection, table, assignments, &error);
  writeCacheLine(ok ? std::string(success) : failure + error);
  return ok;
}

// The first record the filter selects, or nothing; logs `failure` on an error.
template <typename T>
std::shared_ptr<T> firstWhere(CacheConnection& connection, const CacheFilter& filter, const CacheRecordMap<T>& map,
                              const char* failure) {
  std::vector<std::shared_ptr<T>> found;
  std::string error;
  // On an error, the line is logged and whatever `found` holds is still used.
  if (!filter.select(connection, map, found, &error)) writeCacheLine(failure + error);
  // The result is null when nothing matches, unlike `fetchDeviceById`, which returns a default
  // Device.
  return found.empty() ? nullptr : found.front();
}

}  // namespace

std::shared_ptr<::Device> NWCacheStore::fetchDeviceById(CacheConnection& connection, int64_t ordinal, int64_t deviceId,
                                                        const Cryptogrpahy& crypto) {
  std::vector<std::shared_ptr<::Device>> found;
  std::string error;
  // The load is matched by its ordinal and device id together.
  if (!CacheFilter(crypto)
           .key("ordinal", ordinal)
           .key("deviceId", deviceId)
           .select(connection, CacheRecords::device(), found, &error))
    writeCacheLine("NWCache - fetch error fetchFavouriteForDevices " + error);
  // The last matching row is returned; with none, or on an error, a default Device is returned,
  // never null.
  return found.empty() ? std::make_shared<::Device>() : found.back();
}

bool NWCacheStore::updateDeviceStatus(CacheConnection& connection, int64_t ordinal, int64_t deviceId, bool on,
                                      const Cryptogrpahy& crypto) {
  // Every row with this ordinal and device id gets status "1" for on or "0" for off.
  return updateAndLog(connection, CacheFilter(crypto).key("ordinal", ordinal).key("deviceId", deviceId),
                      CacheSchema::devices(), {{"status", on ? "1" : "0"}}, "NWCache - Update successful Device",
                      "NWCache - Update error Device ");
}

int64_t NWCacheStore::countRoomDevicesOn(CacheConnection& connection, const std::string& roomUid,
                                         const Cryptogrpahy& crypto) {
  // `countRoomsDevicesOn` puts an entry for every uid it is given into the map, so this index
  // finds that entry, 0 if nothing was counted.
  return countRoomsDevicesOn(connection, {roomUid}, crypto)[roomUid];
}

std::map<std::string, int64_t> NWCacheStore::countRoomsDevicesOn(CacheConnection& connection,
                                                                 const std::vector<std::string>& roomUids,
                                                                 const Cryptogrpahy& crypto) {
  std::map<std::string, int64_t> counts;
  // Rows hold room uids in enciphered form, so the uids asked for are grouped by that form.
  // Duplicate uids share one entry and each gets the count.
  std::map<platform::Bytes, std::vector<std::string>> wanted;  // by the stored form of the uid
  for (const auto& uid : roomUids) {
    counts[uid] = 0;
    if (uid.empty()) continue;  // a key never given: no row is its room's
    // A uid that fails to encipher keeps its count of 0.
    if (auto stored = crypto.encrypt(uid)) wanted[*stored].push_back(uid);
  }
  if (wanted.empty()) {
    // Empty input returns an empty map without a log line; only uids that were given but all
    // refused are logged.
    if (!roomUids.empty()) writeCacheLine(std::string("NWCache - fetch error fetchRoom ") + CacheFilter::kRefused);
    return counts;
  }
  std::string error;
  // One grouped count over all loads that are on, in place of one query per room; rooms not asked
  // for are dropped below.
  const auto byRoom =
      CacheFilter(crypto).value("status", "1").countBy(connection, CacheSchema::devices(), "roomUid", &error);
  if (!byRoom) {
    writeCacheLine("NWCache - fetch error fetchRoom " + error);
    return counts;
  }
  // For example, asking for A and B, with grouped counts of 3 under A's stored form and 1 under
  // C's, gives A 3 and B 0.
  for (const auto& [stored, count] : *byRoom)
    if (auto room = wanted.find(stored); room != wanted.end())
      for (const auto& uid : room->second) counts[uid] = count;
  return counts;
}

std::shared_ptr<::Device> NWCacheStore::fetchRoomDeviceByName(CacheConnection& connection, const std::string& roomUid,
                                                              const std::string& name, const Cryptogrpahy& crypto) {
  // Finds a load in the room that already has this name; null means the name is free.
  return firstWhere(connection, CacheFilter(crypto).key("roomUid", roomUid).key("name", name), CacheRecords::device(),
                    "NWCache - Update error rename for Device ");
}

bool NWCacheStore::updateDeviceName(CacheConnection& connection, const std::string& uuid, const std::string& name,
                                    const std::string& deviceType, const Cryptogrpahy& crypto) {
  // The rename also sets the load's `deviceType`, and it applies to every row with this uuid.
  return updateAndLog(connection, CacheFilter(crypto).key("uuid", uuid), CacheSchema::devices(),
                      {{"name", name}, {"deviceType", deviceType}}, "NWCache - Update of rename successful for Device",
                      "NWCache - Update error rename for Device ");
}

std::shared_ptr<Room> NWCacheStore::fetchRoomByName(CacheConnection& connection, const std::string& name,
                                                    const Cryptogrpahy& crypto) {
  // The name is looked up over all rooms, with no place or floor condition.
  return firstWhere(connection, CacheFilter(crypto).key("name", name), CacheRecords::room(),
                    "NWCache - fetch room error ");
}

bool NWCacheStore::updateRoomName(CacheConnection& connection, const std::string& uuid, const std::string& name,
                                  const std::string& roomType, const Cryptogrpahy& crypto) {
  // The rename also sets `roomType`, and it applies to every room row with this uuid.
  return updateAndLog(connection, CacheFilter(crypto).key("uuid", uuid), CacheSchema::room(),
                      {{"name", name}, {"roomType", roomType}}, "NWCache - Update of rename successful for Room",
                      "NWCache - Update error rename for Room ");
}
