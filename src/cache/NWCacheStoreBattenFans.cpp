// Battens and mesh fans: their own rows in `battens` and `fans`, linked to
// their `switchboards` rows by the mesh device id.
#include "cache/CacheFilter.hpp"
#include "cache/CacheLog.hpp"
#include "cache/CacheRecords.hpp"
#include "cache/NWCacheStore.hpp"

namespace {

// Prefix for every failure line written from this file; the error text is appended to it as is.
constexpr const char* kFailure = "NWCache -  error Smart batten ";

// Writes a line only when ok is false and hands ok back unchanged, so a result can be wrapped in
// one expression. An empty error still writes a line with just the prefix.
bool logged(bool ok, const std::string& error) {
  if (!ok) writeCacheLine(kFailure + error);
  return ok;
}

// Sets columns of the rows of `table` with that mesh device id.
bool updateByDeviceId(CacheConnection& connection, const CacheTable& table, int64_t deviceId,
                      const CacheFilter::Assignments& assignments, const Cryptogrpahy& crypto) {
  std::string error;
  // The filter matches rows on deviceId, and every matching row gets all the assignments in a
  // single update. A failure is written to the cache log with the filter's error text.
  return logged(CacheFilter(crypto).key("deviceId", deviceId).update(connection, table, assignments, &error), error);
}

// Marks the device inactive in its own table and in `switchboards`, both or
// neither.
bool deactivate(CacheConnection& connection, const CacheTable& table, int64_t deviceId, const Cryptogrpahy& crypto) {
  std::string error;
  // Both tables are matched on the same deviceId, so the device's own row and its switchboards row
  // are the ones changed.
  const CacheFilter filter = CacheFilter(crypto).key("deviceId", deviceId);
  // The && stops at the first failing update, so the switchboards update runs only after the
  // device table's update succeeds. The transaction then gets false.
  const bool ok = connection.transaction([&] {
    return filter.update(connection, table, {{"active", "0"}}, &error) &&
           filter.update(connection, CacheSchema::switchboards(), {{"active", "0"}}, &error);
  });
  // error holds the message of whichever update failed. A success writes nothing.
  return logged(ok, error);
}

}  // namespace

std::shared_ptr<SmartBatten> NWCacheStore::fetchBatten(CacheConnection& connection, int64_t deviceId,
                                                       const Cryptogrpahy& crypto) {
  List<SmartBatten> found;
  // No error sink is passed, so a failing select is not logged.
  CacheFilter(crypto).key("deviceId", deviceId).select(connection, CacheRecords::batten(), found, nullptr);
  // Never returns null: with no matching row the caller gets a default-constructed SmartBatten.
  // With several matches the last one selected wins.
  return found.empty() ? std::make_shared<SmartBatten>() : found.back();
}

std::shared_ptr<SmartFan> NWCacheStore::fetchFan(CacheConnection& connection, int64_t deviceId,
                                                 const Cryptogrpahy& crypto) {
  List<SmartFan> found;
  CacheFilter(crypto).key("deviceId", deviceId).select(connection, CacheRecords::fan(), found, nullptr);
  // Unlike fetchBatten, a missing fan gives nullptr, so callers must check before use.
  return found.empty() ? nullptr : found.back();
}

bool NWCacheStore::updateBattenDimming(CacheConnection& connection, int64_t dimming, int64_t deviceId,
                                       const Cryptogrpahy& crypto) {
  return updateByDeviceId(connection, CacheSchema::battens(), deviceId,
                          {{"dimming", CacheValueText::fromInteger(dimming)}}, crypto);
}

bool NWCacheStore::updateBattenIntensity(CacheConnection& connection, int64_t intensity, int64_t deviceId,
                                         const Cryptogrpahy& crypto) {
  return updateByDeviceId(connection, CacheSchema::battens(), deviceId,
                          {{"intensity", CacheValueText::fromInteger(intensity)}}, crypto);
}

// Warm and cool white go in one update, so both columns change together or neither does.
bool NWCacheStore::updateBattenWhite(CacheConnection& connection, int64_t warmWhite, int64_t coolWhite,
                                     int64_t deviceId, const Cryptogrpahy& crypto) {
  return updateByDeviceId(
      connection, CacheSchema::battens(), deviceId,
      {{"warmWhite", CacheValueText::fromInteger(warmWhite)}, {"coolWhite", CacheValueText::fromInteger(coolWhite)}},
      crypto);
}

// deviceId comes before the value here, while the batten setters take deviceId last.
bool NWCacheStore::updateFanSpeed(CacheConnection& connection, int64_t deviceId, int64_t speed,
                                  const Cryptogrpahy& crypto) {
  return updateByDeviceId(connection, CacheSchema::fans(), deviceId, {{"speed", CacheValueText::fromInteger(speed)}},
                          crypto);
}

bool NWCacheStore::updateFanUserSetSpeed(CacheConnection& connection, int64_t deviceId, int64_t userSetSpeed,
                                         const Cryptogrpahy& crypto) {
  return updateByDeviceId(connection, CacheSchema::fans(), deviceId,
                          {{"userSetSpeed", CacheValueText::fromInteger(userSetSpeed)}}, crypto);
}

// The batten row and its switchboards row are marked inactive together through deactivate's
// transaction.
bool NWCacheStore::deactivateBatten(CacheConnection& connection, int64_t deviceId, const Cryptogrpahy& crypto) {
  return deactivate(connection, CacheSchema::battens(), deviceId, crypto);
}

bool NWCacheStore::deactivateFan(CacheConnection& connection, int64_t deviceId, const Cryptogrpahy& crypto) {
  return deactivate(connection, CacheSchema::fans(), deviceId, crypto);
}

bool NWCacheStore::assignBattensAndFansToRoom(CacheConnection& connection, const std::optional<std::string>& placeUid,
                                              const std::optional<std::string>& roomUid,
                                              const std::optional<std::string>& floorUid, const Cryptogrpahy& crypto) {
  // error starts as kRefused because the transaction never runs when given is false. That
  // failure's log line then carries this text instead of nothing.
  std::string error = CacheFilter::kRefused;
  // All three uids must be present and non-empty. For example, roomUid holding "" makes given
  // false and nothing is updated.
  const bool given = placeUid && !placeUid->empty() && roomUid && !roomUid->empty() && floorUid && !floorUid->empty();
  const CacheFilter::Assignments room{{"placeUid", placeUid}, {"roomUid", roomUid}, {"floorUid", floorUid}};
  // Only the place's own battens and fans move, all three tables or none.
  const bool ok = given && connection.transaction([&] {
    // Switchboards rows are matched on placeUid plus smartDeviceType, first BATTEN and then FAN.
    // Battens rows are matched on placeUid alone. Each gets the same place, room and floor uids,
    // and the first failing update ends the chain.
    return CacheFilter(crypto)
               .key("placeUid", placeUid)
               .value("smartDeviceType", "BATTEN")
               .update(connection, CacheSchema::switchboards(), room, &error) &&
           CacheFilter(crypto)
               .key("placeUid", placeUid)
               .value("smartDeviceType", "FAN")
               .update(connection, CacheSchema::switchboards(), room, &error) &&
           CacheFilter(crypto).key("placeUid", placeUid).update(connection, CacheSchema::battens(), room, &error);
  });
  // On failure the log line carries either kRefused or the failing update's error.
  return logged(ok, error);
}

int64_t NWCacheStore::countActiveBattensAndFans(CacheConnection& connection, const Cryptogrpahy& crypto) {
  // count returns an optional. No error sink is passed, so a failed count is not logged.
  const auto battens = CacheFilter(crypto).value("active", "1").count(connection, CacheSchema::battens(), nullptr);
  const auto fans = CacheFilter(crypto).value("active", "1").count(connection, CacheSchema::fans(), nullptr);
  // If either count is empty the result is 0, not the other count. For example, 3 active battens
  // with an empty fan count gives 0.
  return battens && fans ? *battens + *fans : 0;
}
