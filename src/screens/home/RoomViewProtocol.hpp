#pragma once
// What the room presenter asks of the room screen. Each operation does its
// UI work on the main queue and holds the screen weakly.
#include <string>

#include "screens/common/SuccessAlertStruct.hpp"

class RoomViewProtocol {
 public:
  virtual ~RoomViewProtocol() = default;
  virtual void reloadUI() = 0;
  virtual void showSuccess(const SuccessAlertStruct& content) = 0;
  // A failure the user must hear of (nothing was sent or stored).
  virtual void showFailure(const std::string& message) = 0;
};
