#pragma once
// The status result that the connectivity code hands to its delegates. The
// field names keep their spelling.
#include <cstdint>
#include <optional>
#include <string>

#include "app/model/WifiDevice.hpp"

struct StatusStruct {
  std::optional<bool> satatus;
  std::optional<std::string> message;
  std::optional<int64_t> statusCode;
  std::optional<WifiDevice> wifiDevcie;
};
