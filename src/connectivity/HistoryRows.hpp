#pragma once
// The store calls that the operation history needs: the load of a uuid, and
// the plain (not enciphered) `DeviceOpHistory` rows: add one, list those not
// yet uploaded, mark one uploaded. Values are stored as plain integers,
// texts and reals. Failures are logged and give the neutral result.
//
// Thread: the cache's serial queue (callers queue them there).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/DeviceOpHistory.hpp"

class CacheConnection;
class Cryptogrpahy;
struct Device;

namespace HistoryRows {

// The cached load with this uuid; a blank one when none matches.
std::shared_ptr<::Device> fetchDeviceByUuid(CacheConnection& connection, const std::string& uuid,
                                            const Cryptogrpahy& crypto);
// Adds the record as a new row (its `id` is given by the store).
bool insertHistory(CacheConnection& connection, const DeviceOpHistory& record);
// Every row whose isSynced is 0, in the store's order.
std::vector<std::shared_ptr<DeviceOpHistory>> fetchUnsyncedHistory(CacheConnection& connection);
// Sets isSynced 1 on the row of this id (0 when absent).
bool markHistorySynced(CacheConnection& connection, std::optional<int64_t> id);

}  // namespace HistoryRows
