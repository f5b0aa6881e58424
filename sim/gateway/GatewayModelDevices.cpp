/*
 * Keeps JSON fields per device and per model for a gateway's power and light messages. answer
 * matches the path, merges the message body into that model's fields and returns the whole model
 * as one state element. state reads the fields back.
 */
#include "sim/gateway/GatewayModelDevices.hpp"

#include <regex>

using platform::Json;

namespace sim {

namespace {

// The device id as the reply's "DeviceID": a number when it is one.
Json deviceIdOf(const std::string& id) {
  // Fewer than ten digits becomes a number, so "42" gives 42, while "1234567890" stays a string.
  if (!id.empty() && id.find_first_not_of("0123456789") == std::string::npos && id.size() < 10)
    return std::stoll(id);
  return id;
}

}  // namespace

std::optional<GatewayModelDevices::Answer> GatewayModelDevices::answer(const std::string& path,
                                                                       const std::string& body) {
  static const std::regex message(R"(.*/devices/([^/]+)/models/(power|light)/messages/(set_\w+|toggle_state|get_state))");
  std::smatch m;
  if (!std::regex_match(path, m, message)) return std::nullopt;
  const std::string id = m[1], model = m[2], name = m[3];
  // operator[] creates the entry even for get_state, so state() afterwards gives null for that
  // model.
  auto& device = devices_[id];
  Json& fields = device[model];
  if (name != "get_state") {
    if (name == "toggle_state") {
      const bool on = fields.is_object() && fields.value("State", "Off") == "On";
      fields["State"] = on ? "Off" : "On";
    }
    Json values = Json::parse(body, nullptr, false);
    if (values.is_object())
      for (auto it = values.begin(); it != values.end(); ++it) fields[it.key()] = it.value();
    // The level rule sees the merged fields, so a level set earlier still switches power on a
    // later message. For example, 0 gives "Off" and 0.5 gives "On".
    if (model == "light" && fields.contains("Level") && fields["Level"].is_number()) {
      const char* power = fields["Level"].get<double>() > 0 ? "On" : "Off";
      fields["Power"] = power;
      device["power"]["State"] = power;
    }
  }
  Json element = fields.is_object() ? fields : Json::object();
  element["DeviceID"] = deviceIdOf(id);
  Answer answer;
  answer.accepted = name != "get_state";
  answer.body = Json{{"status", "Completed"}, {"state", Json::array({element})}}.dump();
  return answer;
}

Json GatewayModelDevices::state(const std::string& deviceId, const std::string& model) const {
  auto d = devices_.find(deviceId);
  if (d == devices_.end()) return nullptr;
  auto m = d->second.find(model);
  return m == d->second.end() ? Json(nullptr) : m->second;
}

}  // namespace sim
