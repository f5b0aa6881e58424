#pragma once
// What the access-point set-up tests share: the phone joined to a Wi-Fi
// network by name, and a simulated access point on loopback with the phone's
// device base address pointed at it.
#include <memory>
#include <string>

#include "platform/Reachability.hpp"
#include "platform/Settings.hpp"
#include "setup/wifi/WiFiDeviceNetworkInterface.hpp"
#include "sim/wifi/SimulatedAccessPoint.hpp"

namespace razad_test {

inline void joinWifi(const std::string& ssid) {
  platform::NetworkState state;
  state.reachable = true;
  state.kind = platform::ConnectionKind::WiFi;
  state.flags = platform::Reachability::kReachable;
  state.ssid = ssid;
  platform::Reachability::shared().setState(state);
  platform::Reachability::shared().setLocationAuthorization(platform::LocationAuthorization::AuthorizedWhenInUse);
}

inline std::unique_ptr<sim::SimulatedAccessPoint> startAccessPoint(sim::SimulatedAccessPoint::Options options = {}) {
  auto device = std::make_unique<sim::SimulatedAccessPoint>(std::move(options));
  platform::Settings::set(WiFiDeviceNetworkInterface::kBaseAddressSetting, device->baseAddress());
  return device;
}

}  // namespace razad_test
