#pragma once
// The identity a Wi-Fi device reports from its own access point.
#include <cstdint>
#include <optional>
#include <string>

struct WifiDevice {
  std::optional<std::string> id;
  std::optional<std::string> type;
  std::optional<std::string> name;
  std::optional<std::string> mac;
  std::optional<std::string> category;
  std::optional<int64_t> deviceId;
};
