#pragma once
// How the sensor and actuator models carry typed values: type lists and
// (type, encoded value) pairs in Bluetooth replies, and the cloud's form of
// a value (a type index of the cloud's sensor-type names and a list of byte
// numbers). Pure functions; every read stays inside the message and stops
// before its TID.
#include <cstdint>
#include <optional>
#include <vector>

#include "mesh/actions/DIZsensorValue.hpp"
#include "platform/Bytes.hpp"
#include "platform/Value.hpp"

namespace mesh_models {

// `count` types of 2 bytes little-endian from offset 1 (fewer when the
// message is too short to hold them before its TID).
std::vector<uint16_t> readTypes(const platform::Bytes& reply, size_t count);

// The (type, encoded value) pairs from offset 1 up to the TID, in order. A
// type of unknown size, or a value that would reach the TID, ends the list.
std::vector<DIZsensorValue> readValuePairs(const platform::Bytes& reply);

// The cloud names sensor types by an index of its own table: 1 to 64 are
// the mesh types themselves, 65 to 67 the generic typed types 250 to 252.
int restTypeIndex(uint16_t type);
uint16_t typeFromRestIndex(long long index);

// A value as the cloud's request takes it: {type index, list of the encoded
// bytes}; a missing value, or one whose payload is not 3 to 6 bytes, gives
// type 0 and no list (null).
struct RestValue {
  int type = 0;
  platform::Value value;
};
RestValue restValue(const std::optional<DIZsensorValue>& value);

// A value of a cloud reply element: skipped (nullopt) when its type is 0,
// its list is absent or the type has no size; missing bytes count as 0.
std::optional<DIZsensorValue> valueFromRest(const platform::Value::Map& element, const char* typeKey,
                                            const char* valueKey);

// The numbers of a reply element's list as types.
std::vector<uint16_t> typesFromRest(const platform::Value::Map& element, const char* key);

}  // namespace mesh_models
