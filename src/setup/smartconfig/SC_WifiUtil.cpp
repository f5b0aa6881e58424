/*
 * Answers the phone's interface addresses, either from a provider set by setAddressProvider or,
 * when none is set, by walking the machine's interface list. The provider is copied under a mutex
 * and called after the lock is released.
 */
#include "setup/smartconfig/SC_WifiUtil.hpp"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <mutex>

namespace SC_WifiUtil {

namespace {

// Guards providerFunction only; neither the provider nor the interface walk runs under it.
std::mutex providerMutex;
std::function<std::optional<Addresses>()> providerFunction;

// Skips entries with no address or whose interface is down, and entries of other families. Yields
// nullopt when getifaddrs fails or nothing is found.
std::optional<Addresses> machineAddresses() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return std::nullopt;
  Addresses addresses;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    if (!i->ifa_addr || !(i->ifa_flags & IFF_UP)) continue;
    char text[INET6_ADDRSTRLEN] = {};
    const int family = i->ifa_addr->sa_family;
    if (family == AF_INET) {
      inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr, text, sizeof text);
      addresses[std::string(i->ifa_name) + "/ipv4"] = text;
    } else if (family == AF_INET6) {
      inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(i->ifa_addr)->sin6_addr, text, sizeof text);
      addresses[std::string(i->ifa_name) + "/ipv6"] = text;
    }
  }
  freeifaddrs(list);
  if (addresses.empty()) return std::nullopt;
  return addresses;
}

}  // namespace

std::optional<Addresses> getIPAddresses() {
  std::function<std::optional<Addresses>()> provider;
  {
    std::lock_guard lock(providerMutex);
    provider = providerFunction;
  }
  // An empty std::function tests false, so clearing the provider falls back to the interfaces. A
  // provider's nullopt is returned as is.
  return provider ? provider() : machineAddresses();
}

void setAddressProvider(std::function<std::optional<Addresses>()> provider) {
  std::lock_guard lock(providerMutex);
  providerFunction = std::move(provider);
}

}  // namespace SC_WifiUtil
