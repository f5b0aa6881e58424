#pragma once
// The name <-> number tables of the enumerated fields of model messages
// (beacon type, boolean, bearer, device information, side effect, power
// state). Each table answers both directions; it is built once and read-only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mesh_actions {

class EnumerationTable {
 public:
  explicit EnumerationTable(std::vector<std::pair<std::string, int32_t>> entries);

  // The number of a name, or nullopt when the table has no such name.
  std::optional<int32_t> number(std::string_view name) const;
  // The name of a number, or nullptr when the table has no such number.
  const std::string* name(int64_t number) const;
  // Entries in both directions: twice the number of names.
  size_t count() const { return 2 * entries_.size(); }
  const std::vector<std::pair<std::string, int32_t>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, int32_t>> entries_;
};

// Which table an enumerated message field uses.
enum class Enumeration : uint8_t { BeaconType, Boolean, Bearer, DeviceInformation, SideEffect, PowerState };

// The shared table of each kind, made on first use (thread-safe).
const EnumerationTable& enumerationTable(Enumeration which);

}  // namespace mesh_actions
