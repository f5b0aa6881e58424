#pragma once
// Where the screens hand their device commands: the command routing
// (ControlManager) unless a test has put a recorder in its place. The one
// slot for every screen that sends, from the place and Care screens to the
// room and palette screens. Main thread.
#include <memory>
#include <vector>

#include "app/model/ControlObject.hpp"

class DeviceCommandSender {
 public:
  virtual ~DeviceCommandSender() = default;
  virtual void sendCommand(const ControlObject& object);
  virtual void sendCommands(const std::vector<ControlObject>& list, bool showStatus);

  static DeviceCommandSender& current();
  // Puts `sender` in the routing's place; nullptr puts the routing back.
  static void replace(std::shared_ptr<DeviceCommandSender> sender);
};
