#pragma once
// The cache's row operations on the place table. Values are compared and
// stored enciphered (Cryptogrpahy); an empty place uuid enciphers to nothing
// and so matches only rows whose uuid is NULL.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CacheConnection;
class Cryptogrpahy;

class NWCacheStore {
 public:
  // Creates the table `place` (14 BLOB columns, `uuid` UNIQUE) when missing.
  static bool createPlaceTable(CacheConnection& connection);

  // The place's gateway flag `gwEnabled`, deciphered; nothing when no row has
  // the uuid, the value is NULL or does not decode, or on a database error.
  // May be called on any thread.
  static std::optional<int64_t> fetchGatewayEnabled(CacheConnection& connection, const std::string& placeUuid,
                                                    const Cryptogrpahy& crypto);

  // Stores the flag (callers pass 1 or 0) in the place row with that uuid and
  // prints "NWCache - Update successful Place", or on a database error
  // "NWCache - Update error Place " with its description.
  static void updatePlaceGateway(CacheConnection& connection, int64_t gwEnabled, const std::string& placeUuid,
                                 const Cryptogrpahy& crypto);
};
