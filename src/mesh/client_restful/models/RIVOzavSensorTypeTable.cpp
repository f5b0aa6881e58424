/*
 * Converts between mesh sensor-type numbers and sensor-type table indices. Numbers below 65 keep
 * their value, and the three typed generic types 250 to 252 map to indices 65 to 67.
 */
#include "mesh/client_restful/models/RIVOzavSensorTypeTable.hpp"

#include <iterator>

namespace {

// The typed generic types: mesh numbers from 250 on, table indices from 65 on.
constexpr uint32_t kFirstTypedGenericMeshType = 250;
constexpr int64_t kFirstTypedGenericIndex = 65;
constexpr int64_t kTypedGenericCount = 3;

}  // namespace

// Fails the build if the name table and kCount ever differ in length.
static_assert(std::size(kRIVOzavSensorTypeNames) == RIVOzavSensorTypeTable::kCount);

std::optional<int64_t> RIVOzavSensorTypeTable::indexForMeshType(uint32_t meshType) {
  if (meshType < static_cast<uint32_t>(kFirstTypedGenericIndex)) return meshType;
  // Example: 251 gives 65 + (251 - 250) = 66. The numbers 65 to 249 and 253 upward fall through to
  // none.
  if (meshType >= kFirstTypedGenericMeshType && meshType < kFirstTypedGenericMeshType + kTypedGenericCount)
    return kFirstTypedGenericIndex + (meshType - kFirstTypedGenericMeshType);
  return std::nullopt;
}

std::optional<uint16_t> RIVOzavSensorTypeTable::meshTypeForIndex(int64_t index) {
  if (index < 0 || index >= kCount) return std::nullopt;
  if (index < kFirstTypedGenericIndex) return static_cast<uint16_t>(index);
  return static_cast<uint16_t>(kFirstTypedGenericMeshType + (index - kFirstTypedGenericIndex));
}
