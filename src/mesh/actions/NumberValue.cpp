#include "mesh/actions/NumberValue.hpp"

#include <cmath>

namespace mesh_actions {

std::optional<uint32_t> unsignedValue(const platform::Value& value) {
  if (auto i = value.asInt()) return static_cast<uint32_t>(*i);
  if (auto b = value.asBool()) return *b ? 1u : 0u;
  if (value.isDouble()) {
    double d = *value.asDouble();
    if (std::isnan(d)) return 0u;
    // Saturate before the conversion so that no real is out of range of int64.
    if (d >= 9.2e18) return static_cast<uint32_t>(INT64_MAX);
    if (d <= -9.2e18) return static_cast<uint32_t>(INT64_MIN);
    return static_cast<uint32_t>(static_cast<int64_t>(d));
  }
  return std::nullopt;
}

}  // namespace mesh_actions
