#pragma once
// One device command on its way from a screen to the command routing. Every
// field is optional; consumers read an absent number as 0, an absent uid as
// empty text and an absent `type` as raw value 0.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/model/DeviceKinds.hpp"

namespace platform::ui {
class ViewController;
}

struct ControlObject {
  std::optional<int64_t> deviceID;    // mesh device id of the switch board
  std::optional<uint8_t> withSwitch;  // switch number; 255 = every load of the board, 0 in queries
  std::optional<int64_t> status;      // 1 on, 0 off; sent as one byte
  std::optional<std::string> deviceUid;
  std::shared_ptr<platform::ui::ViewController> contrlloer;  // the issuing screen, held strongly
  std::optional<CommandType> type;
  std::optional<std::string> entityType;  // "SmartDevice" in every command the screens build
  std::optional<CommandModeType> typeOfCommand;
};
