#pragma once
// The demo home's Wi-Fi fans: a fan that joined the home network itself and
// is driven through the cloud. In the place tree it is a device of type
// "WIFIFAN" whose hardware uid is the fan's MAC address, holding the fan's
// record; behind the simulated cloud it answers its commands and reports its
// state by live status (SimulatedWifiFans).
#include <functional>
#include <string>
#include <vector>

#include "platform/Json.hpp"
#include "sim/cloud/SimulatedWifiFans.hpp"

namespace sim {

struct DemoWifiFan {
  std::string name;
  std::string room;
  std::string macAddress;
};

const std::vector<DemoWifiFan>& demoWifiFans();

// Adds the fans to their rooms of `place` (the cloud's place tree) and
// returns them as the simulated cloud keeps them.
std::vector<SimWifiFan> addDemoWifiFans(platform::Json& place, const std::function<std::string()>& newUuid);

}  // namespace sim
