#pragma once
// Stands in the command routing's place for the screen tests: every command a
// screen hands to DeviceCommandSender is recorded instead of sent.
#include <memory>
#include <vector>

#include "app/model/ControlObject.hpp"
#include "screens/places/DeviceCommandSender.hpp"

namespace razad_test {

struct CommandRecorder : DeviceCommandSender {
  struct Sent {
    std::vector<ControlObject> list;
    bool showStatus;
  };
  std::vector<ControlObject> single;
  std::vector<Sent> lists;

  void sendCommand(const ControlObject& object) override { single.push_back(object); }
  void sendCommands(const std::vector<ControlObject>& list, bool showStatus) override {
    lists.push_back({list, showStatus});
  }

};

}  // namespace razad_test
