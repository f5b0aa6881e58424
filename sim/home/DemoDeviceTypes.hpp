#pragma once
// The types the cloud gives the demo home's records: a mesh device's kind as
// the cloud names it ("switchBoard" -> "SWITCH"), and a load's type, one of
// the load types the phone has icons for, chosen from its name.
#include <string>

namespace sim {

std::string demoCloudDeviceType(const std::string& kind);
std::string demoLoadType(const std::string& loadName);

}  // namespace sim
