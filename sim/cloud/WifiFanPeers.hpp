#pragma once
// The simulated Wi-Fi fans in the cloud's peer directory, each under its MAC
// address: quiet, a fan goes offline (its commands answer "Device is
// offline" and its live-status entry shows it disconnected); back, it is
// online again. The directory holds the fans weakly. Any thread.
#include <memory>
#include <vector>

#include "sim/cloud/SimulatedCloud.hpp"
#include "sim/cloud/SimulatedWifiFans.hpp"

namespace sim {

void addWifiFanPeers(SimulatedCloud& cloud, const std::shared_ptr<SimulatedWifiFans>& fans,
                     const std::vector<SimWifiFan>& list);

}  // namespace sim
