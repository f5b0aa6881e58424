#pragma once
// The rules of the mesh scan and association wizard that need no screen:
// which scanned devices are listed, the mesh address a new device gets, the
// progress text of an association, and the cache records written for an
// associated batten or fan. Values only; any thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/SmartBatten.hpp"
#include "app/model/SmartDevice.hpp"
#include "app/model/SmartFan.hpp"
#include "platform/Bytes.hpp"

// What the mesh layer stored for the associated device.
struct AssociatedEntity {
  int64_t deviceId = 0;
  std::string name;
  int64_t isAssociated = 0;
  platform::Bytes dhmKey;
};

// Where the records go and who owns them.
struct AssociationContext {
  std::string uuid;  // the device's mesh UUID text
  std::optional<std::string> roomUid;
  std::optional<std::string> floorUid;
  std::optional<std::string> placeUid;
  std::optional<std::string> userUid;
};

namespace scan_rules {

inline constexpr int64_t kFirstDeviceId = 32769;
inline constexpr int64_t kLastDeviceId = 65535;

// The bytes read as UTF-8, each invalid sequence replaced by U+FFFD.
std::string utf8Lossy(const platform::Bytes& bytes);

// A short name that marks a light, a batten or a fan, in any case.
bool isListedDevice(const platform::Bytes& shortName);

// One past the highest id known to the mesh database or the cache (an
// unreadable cache id counts as 0), never below the first device id; nothing
// when the id space is used up. Taking both stores keeps a new device from
// reusing the address, and so the keys, of a device one store already holds.
std::optional<int64_t> nextDeviceId(const std::vector<std::optional<int64_t>>& cacheIds,
                                     const std::vector<int64_t>& meshDatabaseIds);

// "Completed 42%" for 3 of 7 steps; nothing outside 1..total.
std::optional<std::string> progressText(int64_t stepsCompleted, int64_t totalSteps);

// The reversed UUID text: the uid that ties the batten or fan to its board row.
std::string reversedUuid(const std::string& uuid);

std::shared_ptr<SmartDevice> makeSmartDevice(const AssociatedEntity& entity, const AssociationContext& context);
// The batten or fan row of that device type; nothing for other types.
std::shared_ptr<SmartBatten> makeBatten(const SmartDevice& device, const AssociationContext& context);
std::shared_ptr<SmartFan> makeFan(const SmartDevice& device, const AssociationContext& context);

}  // namespace scan_rules
