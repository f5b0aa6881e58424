#pragma once
// The device meta uid the phone stored for a device (by the device's uuid,
// or the uuid of one of its Wi-Fi fans) with "addDevice", for the hub
// identity that provisioning hands back, and back from it to the fan. Called with the data locked.
#include <optional>
#include <string>

#include "sim/cloud/CloudData.hpp"

namespace sim {

std::optional<std::string> storedDeviceMetaUid(const CloudData& data, const std::string& uuid);
// The uuid of the Wi-Fi fan the phone stored under `deviceMetaUid`.
std::optional<std::string> storedWifiFanUuid(const CloudData& data, const std::string& deviceMetaUid);

}  // namespace sim
