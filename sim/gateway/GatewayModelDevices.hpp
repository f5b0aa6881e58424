#pragma once
// The mesh devices behind a simulated gateway, as far as the power and light
// model messages reach them: each device keeps the fields that the messages
// set, per model, and answers in the model's reply envelope ("status" and
// the "state" array of one element with its "DeviceID"). A light message
// that sets a level also switches the device's power (the light's "Power"
// and the power model's "State"): "On" above level 0, "Off" at 0. Setting messages are accepted (202) and complete when polled;
// get_state answers at once.
//
// Not thread-safe: the gateway calls it under its own lock.
#include <map>
#include <optional>
#include <string>

#include "platform/Json.hpp"

namespace sim {

class GatewayModelDevices {
 public:
  struct Answer {
    bool accepted = false;  // a 202 whose status link completes with `body`
    int status = 200;
    std::string body;
  };
  // The answer to the message at `path` (without query) when it is a power
  // or light message of a device; nullopt for any other path.
  std::optional<Answer> answer(const std::string& path, const std::string& body);
  // The fields a device's model holds (null when never set).
  platform::Json state(const std::string& deviceId, const std::string& model) const;

 private:
  std::map<std::string, std::map<std::string, platform::Json>> devices_;
};

}  // namespace sim
