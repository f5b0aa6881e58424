#pragma once
// What a device does once its access-point set-up is complete: it joins the
// home network and reports to the cloud's hub, so that the cloud's live
// status carries it (connected, keyed by its MAC address). A fan then also
// joins the cloud's Wi-Fi fans, under the uuid the phone stored for its
// device meta uid, and answers the commands sent to it. Connects a simulated
// access point to a simulated cloud. Any thread.
#include <memory>

#include "sim/cloud/SimulatedCloud.hpp"
#include "sim/cloud/SimulatedWifiFans.hpp"
#include "sim/wifi/SimulatedAccessPoint.hpp"

namespace sim {

void reportProvisionedDevice(SimulatedCloud& cloud, const AccessPointReport& report);
// Adds the reported fan to `fans` (off, level 1, online); false for the
// gateway or a meta uid the phone never stored.
bool joinProvisionedFan(SimulatedCloud& cloud, SimulatedWifiFans& fans, const AccessPointReport& report);
// Every report of `accessPoint` goes to `cloud` (which must outlive it) and,
// while they live, a fan's to `fans`.
void connectToCloud(SimulatedAccessPoint& accessPoint, SimulatedCloud& cloud,
                    std::weak_ptr<SimulatedWifiFans> fans = {});

}  // namespace sim
