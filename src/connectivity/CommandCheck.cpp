/*
 * Validates a device command before routing. commandProblem returns the first rule the command
 * breaks. dropUnsendableCommand writes that reason to both the platform log and the control log,
 * and returns true so the caller skips the command.
 */
#include "connectivity/CommandCheck.hpp"

#include "platform/Log.hpp"
#include "utilities/NWLog.hpp"

std::optional<std::string> commandProblem(const ControlObject& object) {
  if (!object.deviceID || *object.deviceID == 0) return "no mesh device id";
  // The checks run in order and the first failure wins: id 70000 is reported as "device id 70000",
  // while id 5 with status 300 passes here and fails the value check instead.
  if (*object.deviceID < 0 || *object.deviceID > 0xFFFF) return "device id " + std::to_string(*object.deviceID);
  if (object.status && (*object.status < 0 || *object.status > 0xFF))
    return "value " + std::to_string(*object.status) + " outside 0 to 255";
  return std::nullopt;
}

bool dropUnsendableCommand(const ControlObject& object, const char* road) {
  auto problem = commandProblem(object);
  if (!problem) return false;
  std::string line = std::string("Command dropped (") + road + "): " + *problem + " for deviceUid:" +
                     object.deviceUid.value_or("");
  platform::Log::write("connectivity", line);
  NWLog::log(line, LogCategory::control);
  return true;
}
