#pragma once
// What a screen implements to show the connectivity status: the toast of a
// status code when the family concerns the screen, and the removal of a
// status banner it shows. The control screens hear through ConnectivityManager's
// messageDelegate (StatusListeners) while they are shown. Main thread.
#include "app/model/ConnectionError.hpp"

class StatusMessageDelegate {
 public:
  virtual ~StatusMessageDelegate() = default;
  virtual void showStatusMessage(ConnectionError code, DeviceIdentifier family) = 0;
  virtual void removeStatusMessage() {}
};
