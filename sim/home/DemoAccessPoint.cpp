/*
 * Builds the demo fan's access point: it joins after two polls, also answers as the gateway
 * identity, reads the joined network from reachability, and reports to the demo cloud. Its base
 * address is stored in the phone's settings.
 */
#include "sim/home/DemoAccessPoint.hpp"

#include "platform/Reachability.hpp"
#include "platform/Settings.hpp"
#include "sim/wifi/AccessPointCloudReport.hpp"

namespace sim {

std::unique_ptr<SimulatedAccessPoint> startDemoAccessPoint(SimulatedCloud& cloud,
                                                           std::weak_ptr<SimulatedWifiFans> fans) {
  SimulatedAccessPoint::Options options;
  options.joinAfterPolls = 2;
  options.mac = "18fe34d4e5f6";
  options.gateway = SimulatedAccessPoint::Options::Identity{"kas_HW-GW_01", "18fe34d4e5f7"};
  options.joinedNetwork = [] { return platform::Reachability::shared().current().ssid; };
  auto accessPoint = std::make_unique<SimulatedAccessPoint>(options);
  connectToCloud(*accessPoint, cloud, std::move(fans));
  platform::Settings::set("wifi.accessPoint.baseUrl", accessPoint->baseAddress());
  return accessPoint;
}

}  // namespace sim
