#pragma once
// The phone's interface addresses, as "<interface>/ipv4" and
// "<interface>/ipv6" to their numeric texts (so "en0/ipv4"). Read from the
// machine's interfaces that are up, unless a provider is set: the launcher and
// tests set one to play a phone on a home network. Thread-safe.
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace SC_WifiUtil {

using Addresses = std::map<std::string, std::string>;

// None when no interface has an address.
std::optional<Addresses> getIPAddresses();

// Replaces the machine's interfaces; an empty function goes back to them.
void setAddressProvider(std::function<std::optional<Addresses>()> provider);

}  // namespace SC_WifiUtil
