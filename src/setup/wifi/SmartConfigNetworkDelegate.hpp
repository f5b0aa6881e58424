#pragma once
// The Wi-Fi network the phone is on: its name (SSID) and its access point's
// address (BSSID), nil when unknown (no Wi-Fi, no permission). Read from the
// platform's current-network provider. Stateless; any thread.
#include <optional>
#include <string>

#include "platform/Value.hpp"

class SmartConfigNetworkDelegate {
 public:
  static SmartConfigNetworkDelegate& shared();

  // {"SSID": ..., "BSSID": ...} with the values known, or none.
  static std::optional<platform::Value::Map> fetchNetworkInfo();
  static std::optional<std::string> networkInfoValue(const std::string& key);
  static std::optional<std::string> currentSSID() { return networkInfoValue("SSID"); }
  static std::optional<std::string> currentBSSID() { return networkInfoValue("BSSID"); }
};
