#pragma once
// What one advertisement carried, as the central reports it (the stand-in for
// the advertisement-data dictionary). An absent key is an empty optional.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Bytes.hpp"
#include "platform/ble/BleUUID.hpp"

namespace platform {

struct AdvertisementData {
  std::optional<std::string> localName;               // local name
  std::optional<std::vector<BleUUID>> serviceUUIDs;   // service UUIDs
  std::optional<bool> isConnectable;                  // connectable flag
  std::vector<std::pair<BleUUID, Bytes>> serviceData; // service data by UUID; empty when absent
  std::optional<Bytes> manufacturerData;              // manufacturer data
  std::optional<int> txPowerLevel;                    // transmit power, dBm
};

}  // namespace platform
