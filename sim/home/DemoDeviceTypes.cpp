#include "sim/home/DemoDeviceTypes.hpp"

#include <map>

namespace sim {

std::string demoCloudDeviceType(const std::string& kind) {
  static const std::map<std::string, std::string> types{
      {"switchBoard", "SWITCH"}, {"batten", "BATTEN"}, {"fan", "FAN"}, {"gateway", "GATEWAY"}};
  auto it = types.find(kind);
  return it == types.end() ? "UNKNOWN" : it->second;
}

std::string demoLoadType(const std::string& loadName) {
  // The last word names the load: "Ceiling Light" is a light, "Bed Lamp" a table lamp.
  static const std::map<std::string, std::string> byLastWord{
      {"Light", "Light"}, {"Lamp", "Table Lamp"}, {"Fan", "Fan"}, {"Socket", "Socket"}, {"Exhaust", "Exhaust"}};
  const auto space = loadName.rfind(' ');
  auto it = byLastWord.find(space == std::string::npos ? loadName : loadName.substr(space + 1));
  return it == byLastWord.end() ? "Blank Switch" : it->second;
}

}  // namespace sim
