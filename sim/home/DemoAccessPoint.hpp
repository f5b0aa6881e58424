#pragma once
// The demo home's new Wi-Fi fan waiting in access-point mode (network
// "kas_Fan_1A2B"), on loopback: the phone's device base address points at
// it, and once its set-up is complete it reports to the demo cloud and joins
// the demo's Wi-Fi fans. Its MAC address is its own, apart from the fans the
// demo place already has. While the phone is joined to "kas_HW-GW_01" the
// same address answers as the demo gateway in access-point mode.
#include <memory>

#include "sim/cloud/SimulatedCloud.hpp"
#include "sim/cloud/SimulatedWifiFans.hpp"
#include "sim/wifi/SimulatedAccessPoint.hpp"

namespace sim {

std::unique_ptr<SimulatedAccessPoint> startDemoAccessPoint(SimulatedCloud& cloud,
                                                           std::weak_ptr<SimulatedWifiFans> fans);

}  // namespace sim
