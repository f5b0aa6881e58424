/*
 * Reads the SmartConfig engine's settings through platform::Settings. Each getter passes its key
 * with the protocol default, so an unset key yields that default.
 */
#include "setup/smartconfig/SmartConfigSettings.hpp"

#include "platform/Settings.hpp"

namespace smartconfig_settings {

using platform::Settings;

std::string interfaceName() { return Settings::string(kInterface, "en0"); }
std::string targetHostOverride() { return Settings::string(kTargetHost, ""); }
// The stored integer is narrowed to int, so an unset key gives 234.
int multicastPrefix() { return static_cast<int>(Settings::integer(kMulticastPrefix, 234)); }
std::string multicastGroup6() { return Settings::string(kMulticastGroup6, "ff02::1"); }
std::string broadcastAddress() { return Settings::string(kBroadcastAddress, "255.255.255.255"); }
std::string listenAddress4() { return Settings::string(kListenAddress4, "0.0.0.0"); }
std::string listenAddress6() { return Settings::string(kListenAddress6, "::"); }

// E.g. name "waitUdpSendingMillisecond" reads "smartconfig.waitUdpSendingMillisecond".
long long parameter(const std::string& name, long long fallback) {
  return Settings::integer(kPrefix + name, fallback);
}

}  // namespace smartconfig_settings
