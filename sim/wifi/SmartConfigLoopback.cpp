/*
 * Points the phone's SmartConfig runs at loopback by writing global settings. It finds a UDP port
 * free on both loopback families and shortens the timing windows. It sets loopback target and
 * listener addresses and a fixed phone interface address, and starts a simulated device whose port
 * becomes both target ports.
 */
#include "sim/wifi/SmartConfigLoopback.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/Settings.hpp"
#include "setup/smartconfig/SC_WifiUtil.hpp"

namespace sim {

int freeUdpPort() {
  // Binds IPv4 to port 0 and tries the port the system picked on ::1; when that fails the pass
  // repeats, up to 20 times, and 0 comes back after that.
  for (int attempt = 0; attempt < 20; ++attempt) {
    int v4 = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    bind(v4, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(v4, reinterpret_cast<sockaddr*>(&a), &length);
    int v6 = socket(AF_INET6, SOCK_DGRAM, 0);
    sockaddr_in6 b{};
    b.sin6_family = AF_INET6;
    b.sin6_addr = in6addr_loopback;
    b.sin6_port = a.sin_port;
    const bool both = bind(v6, reinterpret_cast<sockaddr*>(&b), sizeof b) == 0;
    // Both sockets close before returning, so the port is free only at the time of asking and can
    // be taken again before use.
    close(v4);
    close(v6);
    if (both) return ntohs(a.sin_port);
  }
  return 0;
}

void scaleSmartConfigWindows(int sendingMs, int receivingMs) {
  using platform::Settings;
  Settings::set("smartconfig.intervalGuideCodeMillisecond", "1");
  Settings::set("smartconfig.intervalDataCodeMillisecond", "1");
  Settings::set("smartconfig.timeoutGuideCodeMillisecond", "10");
  Settings::set("smartconfig.timeoutTotalCodeMillisecond", "100");
  Settings::set("smartconfig.waitUdpSendingMillisecond", std::to_string(sendingMs));
  Settings::set("smartconfig.waitUdpReceivingMillisecond", std::to_string(receivingMs));
}

void pointSmartConfigAtLoopback() {
  SC_WifiUtil::setAddressProvider([] { return SC_WifiUtil::Addresses{{"en0/ipv4", "192.168.1.5"}}; });
  using platform::Settings;
  Settings::set("smartconfig.targetHost", "127.0.0.1");
  Settings::set("smartconfig.listenAddress4", "127.0.0.1");
  Settings::set("smartconfig.listenAddress6", "::1");
  // The port must be free on both families to match the separate IPv4 and IPv6 listen addresses
  // set above.
  Settings::set("smartconfig.portListening4", std::to_string(freeUdpPort()));
  // A run ends as soon as the devices it waits for have answered; the
  // sending window only bounds a machine under load, where a device needs
  // longer to hear the whole sequence.
  scaleSmartConfigWindows(/*sendingMs=*/3000, /*receivingMs=*/150);
}

std::unique_ptr<SimSmartConfigDevice> startSmartConfigDevice(SimSmartConfigDevice::Options options) {
  auto device = std::make_unique<SimSmartConfigDevice>(std::move(options));
  const std::string port = std::to_string(device->port());
  // Both target ports point at the one socket, which is bound only in the family that the device
  // options choose.
  platform::Settings::set("smartconfig.targetPort4", port);
  platform::Settings::set("smartconfig.targetPort6", port);
  return device;
}

}  // namespace sim
