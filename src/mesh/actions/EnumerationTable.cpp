/*
 * Stores each enumeration as an ordered list of name and number pairs and answers lookups in both
 * directions by linear search. enumerationTable hands out one static instance per Enumeration
 * kind, each built the first time that function runs.
 */
#include "mesh/actions/EnumerationTable.hpp"

namespace mesh_actions {

EnumerationTable::EnumerationTable(std::vector<std::pair<std::string, int32_t>> entries)
    : entries_(std::move(entries)) {}

// The first match wins, so a duplicate name would resolve to its earliest entry.
std::optional<int32_t> EnumerationTable::number(std::string_view name) const {
  for (const auto& [n, v] : entries_)
    if (n == name) return v;
  return std::nullopt;
}

// Takes int64 so a field value of up to 32 unsigned bits compares without truncation. The returned
// pointer points into the table's own storage; for the shared tables it stays valid for the rest
// of the program.
const std::string* EnumerationTable::name(int64_t number) const {
  for (const auto& [n, v] : entries_)
    if (v == number) return &n;
  return nullptr;
}

const EnumerationTable& enumerationTable(Enumeration which) {
  // The bearer and side-effect tables hold small numbers, not bit masks, even
  // though the library calls them bit fields.
  static const EnumerationTable beaconType({{"DIZ", 0}, {"IBeacon", 1}, {"Eddystone_URL", 2},
                                            {"Eddystone_UID", 3}, {"LTE_Direct", 4}, {"Lumicast", 5}});
  static const EnumerationTable boolean({{"False", 0}, {"True", 1}});
  static const EnumerationTable bearer({{"Le_Advertising", 0}, {"Le_Gatt_Server", 1}, {"Udp_Ip_4", 2},
                                        {"Udp_Ip_6", 3}, {"Tcp_Ip", 4}, {"Wifi_Beacon_Bearer", 5}});
  static const EnumerationTable deviceInformation({{"UUID_Low", 0}, {"UUID_High", 1}, {"Model_Low", 2},
                                                   {"Model_High", 3}, {"VID_PID_VErsion", 4}, {"Appearance", 5},
                                                   {"LastETag", 6}});
  static const EnumerationTable sideEffect({{"Light", 0}, {"Audio", 1}, {"Movement", 2}, {"Stationary", 3},
                                            {"Human", 4}});
  static const EnumerationTable powerState({{"Off", 0}, {"On", 1}, {"Standby", 2}, {"OnFromStandby", 3}});
  switch (which) {
    case Enumeration::BeaconType: return beaconType;
    case Enumeration::Boolean: return boolean;
    case Enumeration::Bearer: return bearer;
    case Enumeration::DeviceInformation: return deviceInformation;
    case Enumeration::SideEffect: return sideEffect;
    case Enumeration::PowerState: return powerState;
  }
  // Reached only for a value outside the listed enumerators, such as one made by a cast; the
  // boolean table is then the fallback.
  return boolean;
}

}  // namespace mesh_actions
