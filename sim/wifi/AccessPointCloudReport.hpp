#pragma once
// What a device does once its access-point set-up is complete: it joins the
// home network and reports to the cloud's hub, so that the cloud's live
// status carries it (connected, keyed by its MAC address). Connects a
// simulated access point to a simulated cloud. Any thread.
#include "sim/cloud/SimulatedCloud.hpp"
#include "sim/wifi/SimulatedAccessPoint.hpp"

namespace sim {

void reportProvisionedDevice(SimulatedCloud& cloud, const AccessPointReport& report);
// Every report of `accessPoint` goes to `cloud` (which must outlive it).
void connectToCloud(SimulatedAccessPoint& accessPoint, SimulatedCloud& cloud);

}  // namespace sim
