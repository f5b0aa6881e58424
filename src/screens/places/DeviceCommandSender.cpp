/*
 * Keeps one replaceable command sender: current() returns the installed one if set, else a static
 * instance whose methods forward to ControlManager; replace swaps it.
 */
#include "screens/places/DeviceCommandSender.hpp"

#include "connectivity/ControlManager.hpp"

namespace {

// A function-local static, so the slot is created on first use.
std::shared_ptr<DeviceCommandSender>& installed() {
  static std::shared_ptr<DeviceCommandSender> sender;
  return sender;
}

}  // namespace

void DeviceCommandSender::sendCommand(const ControlObject& object) { ControlManager::shared().sendCommand(object); }

void DeviceCommandSender::sendCommands(const std::vector<ControlObject>& list, bool showStatus) {
  ControlManager::shared().sendCommands(list, showStatus);
}

DeviceCommandSender& DeviceCommandSender::current() {
  static DeviceCommandSender routing;
  return installed() ? *installed() : routing;
}

void DeviceCommandSender::replace(std::shared_ptr<DeviceCommandSender> sender) { installed() = std::move(sender); }
