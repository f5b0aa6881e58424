#pragma once
// What the mesh app layer attaches to every peripheral the central hears:
// its local name, its last RSSI, when its discovery started and whether it is
// a known mesh bridge. Kept in a side table by peripheral identifier (the
// central keeps one peripheral object per identifier), written by the central
// and read by the bridge roaming. Main thread only.
//
// PeripheralSet is the one order in which the central and the roaming
// enumerate connected bridges (by identifier), so "bridge one" and "bridge
// two" are the same two peripherals in both.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ble/Peripheral.hpp"

struct CBPeripheralInfo {
  std::optional<std::string> localName;
  std::optional<int> rssi;  // dBm
  std::optional<double> startOfDiscovery;
  std::optional<bool> isBridgeService;

  static CBPeripheralInfo& of(const platform::Peripheral& peripheral);
};

using PeripheralSet = std::map<std::string, std::shared_ptr<platform::Peripheral>>;

inline void insertPeripheral(PeripheralSet& set, const std::shared_ptr<platform::Peripheral>& p) {
  set.emplace(p->identifier(), p);
}
inline bool containsPeripheral(const PeripheralSet& set, const platform::Peripheral& p) {
  return set.count(p.identifier()) != 0;
}
