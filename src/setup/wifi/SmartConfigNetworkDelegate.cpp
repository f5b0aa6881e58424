/*
 * Reads the current network from the platform reachability provider and returns it either as a
 * keyed map or as one string value.
 */
#include "setup/wifi/SmartConfigNetworkDelegate.hpp"

#include "platform/Reachability.hpp"
#include "platform/Singletons.hpp"

SmartConfigNetworkDelegate& SmartConfigNetworkDelegate::shared() {
  return platform::ResettableSingleton<SmartConfigNetworkDelegate>::get();
}

std::optional<platform::Value::Map> SmartConfigNetworkDelegate::fetchNetworkInfo() {
  const platform::NetworkState state = platform::Reachability::shared().current();
  // When neither value is known, the result is none rather than an empty map.
  if (!state.ssid && !state.bssid) return std::nullopt;
  platform::Value::Map info;
  if (state.ssid) info["SSID"] = *state.ssid;
  if (state.bssid) info["BSSID"] = *state.bssid;
  return info;
}

std::optional<std::string> SmartConfigNetworkDelegate::networkInfoValue(const std::string& key) {
  auto info = fetchNetworkInfo();
  if (!info) return std::nullopt;
  auto it = info->find(key);
  // A missing key and a non-string value both give none, for example asking for "BSSID" when only
  // the SSID is known.
  if (it == info->end() || !it->second.isString()) return std::nullopt;
  return *it->second.asString();
}
