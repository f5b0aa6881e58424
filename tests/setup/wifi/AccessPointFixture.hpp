#pragma once
// What the access-point set-up tests share: the phone joined to a Wi-Fi
// network by name, and a simulated access point on loopback with the phone's
// device base address pointed at it.
#include <memory>
#include <string>

#include "app/model/WifiFan.hpp"
#include "platform/Keychain.hpp"
#include "platform/Reachability.hpp"
#include "platform/Settings.hpp"
#include "setup/wifi/WiFiDeviceNetworkInterface.hpp"
#include "sim/cloud/SimulatedCloud.hpp"
#include "sim/wifi/SimulatedAccessPoint.hpp"
#include "utilities/StringExtensions.hpp"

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

// A new fan as the cloud's provisioning hands it to the access-point set-up:
// its MAC address is the simulated access point's by default.
inline std::shared_ptr<WifiFan> provisionedFan() {
  auto fan = std::make_shared<WifiFan>();
  fan->name = "Smart_Fan5";
  fan->macAddress = "18fe34a1b2c3";
  fan->deviceMetaUid = "Kas_FAN_5F3A1B2C_3E221";
  fan->hubDeviceUid = "primary-secret-key";
  fan->hubDeviceUid2 = "secondary-secret-key";
  fan->hubName = "razad-hub";
  fan->smartDeviceUid = "board-1";
  return fan;
}

// A homeowner with a place in the cloud, whose credentials the phone keeps
// (so the cloud calls carry a token). Returns the place's uuid.
inline std::string addHomeowner(sim::SimulatedCloud& cloud) {
  const std::string owner = cloud.addUser("9876543210", sha512("secret123"), "Asha", "asha@example.com");
  platform::Keychain::shared().set("UserName", "9876543210");
  platform::Keychain::shared().set("Password", sha512("secret123"));
  return cloud.addPlace(owner, "Home");
}

}  // namespace razad_test
