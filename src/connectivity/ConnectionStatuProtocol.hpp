#pragma once
// How the two road monitors (the Bluetooth bridge monitor and the Internet
// monitor) report their events to the connectivity manager, its only
// implementation. The road of `connected` and `pathDisconnected` is `ble` for
// the Bluetooth bridge and `wifi` for the gateway over the Internet (see
// DeviceIdentifier).
//
// Thread: the main thread.
#include "app/model/ConnectionError.hpp"

class ConnectionStatuProtocol {
 public:
  virtual ~ConnectionStatuProtocol() = default;
  virtual void connected(DeviceIdentifier to) = 0;
  virtual void pathDisconnected(DeviceIdentifier road) = 0;
  // 30 s of scanning found no bridge.
  virtual void bridgeScanTimedOut() = 0;
  // The Internet road's connection check ran out without the gateway reporting.
  virtual void gatewayConnectFailed() = 0;
  // Bluetooth switched on (true) or the Internet became reachable (false).
  virtual void pathAvailable(bool bluetooth) = 0;
  // Bluetooth switched off (true) or the Internet became unreachable (false).
  virtual void pathLost(bool bluetooth) = 0;
  // The Internet monitor marked the gateway disconnected while no road works.
  virtual void gatewayLost() = 0;
};
