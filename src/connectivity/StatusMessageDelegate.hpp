#pragma once
// What a screen implements to show the connectivity status: the toast of a
// status code when the family concerns the screen, and the removal of a
// status banner it shows. Installed (weakly) on ConnectivityManager as its
// messageDelegate by the control screens while they are shown. Main thread.
#include "app/model/ConnectionError.hpp"

class StatusMessageDelegate {
 public:
  virtual ~StatusMessageDelegate() = default;
  virtual void showStatusMessage(ConnectionError code, DeviceIdentifier family) = 0;
  virtual void removeStatusMessage() {}
};
