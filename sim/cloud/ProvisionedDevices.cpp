#include "sim/cloud/ProvisionedDevices.hpp"

#include "sim/cloud/CloudRouter.hpp"

namespace sim {

std::optional<std::string> storedDeviceMetaUid(const CloudData& data, const std::string& uuid) {
  for (const auto& [place, devices] : data.placeDevices) {
    for (const auto& device : devices) {
      if (!device.is_object()) continue;
      if (text(device, "uuid") == uuid && !text(device, "deviceMetaUid").empty()) return text(device, "deviceMetaUid");
      auto fans = device.find("wifiFans");
      if (fans == device.end() || !fans->is_array()) continue;
      for (const auto& fan : *fans)
        if (fan.is_object() && text(fan, "uuid") == uuid && !text(fan, "deviceMetaUid").empty())
          return text(fan, "deviceMetaUid");
    }
  }
  return std::nullopt;
}

}  // namespace sim
