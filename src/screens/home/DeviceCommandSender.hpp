#pragma once
// Where the control screens hand their device commands: the command routing
// (ControlManager) unless a test has put a recorder in its place. Main thread.
#include <memory>
#include <vector>

#include "app/model/ControlObject.hpp"

class DeviceCommandSender {
 public:
  virtual ~DeviceCommandSender() = default;
  virtual void sendCommand(const ControlObject& object);
  virtual void sendCommands(const std::vector<ControlObject>& list, bool showStatus);

  static DeviceCommandSender& current();
  // Nothing restores the routing.
  static void replace(std::shared_ptr<DeviceCommandSender> sender);
};
