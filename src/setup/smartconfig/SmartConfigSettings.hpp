#pragma once
// The settings of the SmartConfig engine (platform::Settings keys). Defaults
// are the protocol's own values; tests point the targets at 127.0.0.1, bind
// the listener to loopback and scale the time windows down.
//
// Task parameters are read under "smartconfig." + the parameter's name, e.g.
// "smartconfig.waitUdpSendingMillisecond" (see SCTaskParameter).
#include <string>

namespace smartconfig_settings {

inline constexpr const char* kPrefix = "smartconfig.";
// The phone's Wi-Fi interface: its addresses and the IPv6 all-nodes target.
inline constexpr const char* kInterface = "smartconfig.interface";  // "en0"
// When set, every datagram goes to this host instead of the multicast groups.
inline constexpr const char* kTargetHost = "smartconfig.targetHost";
// First byte of the IPv4 multicast groups "234.n.n.n".
inline constexpr const char* kMulticastPrefix = "smartconfig.multicastPrefix";  // 234
// IPv6 all-nodes group; "%" and the interface name are appended.
inline constexpr const char* kMulticastGroup6 = "smartconfig.multicastGroup6";  // "ff02::1"
// The address for which the sender turns on SO_BROADCAST.
inline constexpr const char* kBroadcastAddress = "smartconfig.broadcastAddress";  // "255.255.255.255"
// Addresses the reply listener binds to.
inline constexpr const char* kListenAddress4 = "smartconfig.listenAddress4";  // "0.0.0.0"
inline constexpr const char* kListenAddress6 = "smartconfig.listenAddress6";  // "::"

std::string interfaceName();
std::string targetHostOverride();  // empty: the multicast groups
int multicastPrefix();
std::string multicastGroup6();
std::string broadcastAddress();
std::string listenAddress4();
std::string listenAddress6();
// An integer task parameter: "smartconfig." + name, else `fallback`.
long long parameter(const std::string& name, long long fallback);

}  // namespace smartconfig_settings
