/*
 * Searches the device lists stored for each place, in key order of the place uuid, for a device or
 * one of its "wifiFans" entries, and reads one text field from the first match.
 * storedDeviceMetaUid goes from a uuid to its meta uid, and storedWifiFanUuid goes from a meta uid
 * back to a fan's uuid.
 */
#include "sim/cloud/ProvisionedDevices.hpp"

#include "sim/cloud/CloudRouter.hpp"

namespace sim {

namespace {

// The first stored device or Wi-Fi fan that `wanted` picks (fans only when
// `fansOnly`), as `pick` reads it.
template <typename Wanted, typename Pick>
std::optional<std::string> findStored(const CloudData& data, bool fansOnly, Wanted wanted, Pick pick) {
  for (const auto& [place, devices] : data.placeDevices) {
    for (const auto& device : devices) {
      if (!device.is_object()) continue;
      // Without fansOnly the device is tested before its fans, so a device and a fan that share a
      // uuid resolve to the device.
      if (!fansOnly && wanted(device)) return pick(device);
      auto fans = device.find("wifiFans");
      if (fans == device.end() || !fans->is_array()) continue;
      for (const auto& fan : *fans)
        if (fan.is_object() && wanted(fan)) return pick(fan);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> storedDeviceMetaUid(const CloudData& data, const std::string& uuid) {
  // Matches only entries whose meta uid is non-empty, so an entry that stored the uuid with no
  // meta uid is passed over for a later one.
  return findStored(
      data, false,
      [&](const platform::Json& entry) { return text(entry, "uuid") == uuid && !text(entry, "deviceMetaUid").empty(); },
      [](const platform::Json& entry) { return text(entry, "deviceMetaUid"); });
}

std::optional<std::string> storedWifiFanUuid(const CloudData& data, const std::string& deviceMetaUid) {
  // text gives "" for an absent field, so an empty meta uid would otherwise match the first fan
  // stored without one.
  if (deviceMetaUid.empty()) return std::nullopt;
  return findStored(
      data, true,
      [&](const platform::Json& entry) {
        return text(entry, "deviceMetaUid") == deviceMetaUid && !text(entry, "uuid").empty();
      },
      [](const platform::Json& entry) { return text(entry, "uuid"); });
}

}  // namespace sim
