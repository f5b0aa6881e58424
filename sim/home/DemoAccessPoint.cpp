#include "sim/home/DemoAccessPoint.hpp"

#include "platform/Settings.hpp"
#include "sim/wifi/AccessPointCloudReport.hpp"

namespace sim {

std::unique_ptr<SimulatedAccessPoint> startDemoAccessPoint(SimulatedCloud& cloud) {
  SimulatedAccessPoint::Options options;
  options.joinAfterPolls = 2;
  auto accessPoint = std::make_unique<SimulatedAccessPoint>(options);
  connectToCloud(*accessPoint, cloud);
  platform::Settings::set("wifi.accessPoint.baseUrl", accessPoint->baseAddress());
  return accessPoint;
}

}  // namespace sim
