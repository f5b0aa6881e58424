#pragma once
// How the message dictionaries read a number the way the mesh library always
// has: the value's unsigned 32-bit form (integers wrap, reals are truncated
// toward zero, booleans are 0 or 1).
#include <cstdint>
#include <optional>

#include "platform/Value.hpp"

namespace mesh_actions {

// The unsigned 32-bit value of a numeric Value (integer, real or boolean);
// nullopt for null and for every other kind.
std::optional<uint32_t> unsignedValue(const platform::Value& value);

}  // namespace mesh_actions
