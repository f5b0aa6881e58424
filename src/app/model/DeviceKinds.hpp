#pragma once
// The vocabulary of device kinds and commands: what kind a product is, at which
// level a command was issued and what it does.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Device kinds; the order is fixed because other code refers to the ordinal.
enum class DeviceType { light, fan, batten, switCh, gateway, wifiFan };

std::string_view rawValue(DeviceType type);
// Exact and case-sensitive: "LIGHT" gives light, "light" gives nothing.
std::optional<DeviceType> deviceTypeFromRawValue(std::string_view raw);

// The level at which a command was issued.
enum class CommandType : int { update = 1, master = 2, deviceOp = 3, manual = 4, room = 5, floor = 6 };

int rawValue(CommandType type);
std::optional<CommandType> commandTypeFromRawValue(int64_t raw);

// What a command does.
enum class CommandModeType { query, masterOnOff, deviceOp };

// Maps a free product name to one of the canonical kind texts "BATTEN", "FAN",
// "SWITCH", "GATEWAY" or "UNKNOWN". A light is stored as a batten.
std::string normalizedDeviceTypeName(const std::optional<std::string>& name);
