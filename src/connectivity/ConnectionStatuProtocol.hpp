#pragma once
// The events of the two road monitors (the Bluetooth bridge monitor and the
// Internet connection monitor), reported to the connectivity manager, which is
// the only implementation. The road of `connected` and `pathDisconnected` is
// `ble` for the Bluetooth bridge and `wifi` for the gateway over the Internet;
// `bluetooth` of `pathAvailable`/`pathLost` tells Bluetooth (true) from the
// Internet (false). Main thread.
#include "app/model/ConnectionError.hpp"

class ConnectionStatuProtocol {
 public:
  virtual ~ConnectionStatuProtocol() = default;
  virtual void connected(DeviceIdentifier road) = 0;
  virtual void pathDisconnected(DeviceIdentifier road) = 0;
  virtual void bridgeScanTimedOut() = 0;
  virtual void gatewayConnectFailed() = 0;
  virtual void pathAvailable(bool bluetooth) = 0;
  virtual void pathLost(bool bluetooth) = 0;
  // The gateway was marked disconnected while no road works any more.
  virtual void gatewayLost() = 0;
};
