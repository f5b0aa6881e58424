/*
 * Converts device kinds and command levels to and from their raw values. Kinds go through one
 * shared table that is read in both directions. Command levels use the enum's own integers,
 * checked against the range 1 to 6. normalizedDeviceTypeName instead upper-cases free text and
 * matches words inside it.
 */
#include "app/model/DeviceKinds.hpp"

#include <array>
#include <cctype>
#include <utility>

namespace {

// Both kind conversions scan this one table, so a kind added here stays in step for both
// directions; the declared size must grow with the entries.
constexpr std::array<std::pair<DeviceType, std::string_view>, 6> kDeviceTypeNames{{
    {DeviceType::light, "LIGHT"},
    {DeviceType::fan, "FAN"},
    {DeviceType::batten, "BATTEN"},
    {DeviceType::switCh, "SWITCH"},
    {DeviceType::gateway, "GATEWAY"},
    {DeviceType::wifiFan, "WIFIFAN"},
}};

}  // namespace

std::string_view rawValue(DeviceType type) {
  for (const auto& [t, name] : kDeviceTypeNames)
    if (t == type) return name;
  // A kind value missing from the table gives the empty view.
  return {};
}

std::optional<DeviceType> deviceTypeFromRawValue(std::string_view raw) {
  for (const auto& [t, name] : kDeviceTypeNames)
    if (name == raw) return t;
  return std::nullopt;
}

int rawValue(CommandType type) { return static_cast<int>(type); }

std::optional<CommandType> commandTypeFromRawValue(int64_t raw) {
  // The accepted range matches the enum, where update is 1 and floor is 6; so 0 or 7 give nothing.
  if (raw < 1 || raw > 6) return std::nullopt;
  return static_cast<CommandType>(raw);
}

std::string normalizedDeviceTypeName(const std::optional<std::string>& name) {
  if (!name) return "UNKNOWN";
  std::string upper = *name;
  // Each byte goes through unsigned char before toupper, so bytes above 127 are never passed as
  // negative values; "wall Switch 2" becomes "WALL SWITCH 2" and then matches SWITCH.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The first word found decides, in this order; "LIGHT" before "FAN" makes a
  // name holding both a batten.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kRules{{
      {"LIGHT", "BATTEN"},
      {"BATTEN", "BATTEN"},
      {"FAN", "FAN"},
      {"SWITCH", "SWITCH"},
      {"GATEWAY", "GATEWAY"},
  }};
  for (const auto& [word, kind] : kRules)
    if (upper.find(word) != std::string::npos) return std::string(kind);
  return "UNKNOWN";
}
