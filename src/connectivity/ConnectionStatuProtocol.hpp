#pragma once
// How the two road monitors (the Bluetooth bridge monitor and the Internet
// monitor) report their events to the connectivity manager, its only
// implementation, and the device family or road that an event names.
//
// Thread: the main thread.
#include <cstdint>

// `ble` the Bluetooth bridge and mesh devices, `wifi` the gateway over the
// Internet and Wi-Fi devices, `app` the application as a whole.
enum class DeviceIdentifier : uint8_t { ble = 0, wifi = 1, app = 2 };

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
};
