#pragma once
// The connectivity status codes that the connectivity layer reports to the
// screen in front (each has a fixed toast text, see utilities/Toast), and the
// device family or road that a report concerns. The raw values are fixed.
#include <cstdint>

enum class ConnectionError : uint8_t {
  noConfiguration = 0,
  noBleAndInternet = 1,
  enableInternet = 2,
  enableBle = 3,
  bleFailed = 4,
  mqttFailed = 5,
  bleFailedTryInternet = 6,
  internetFailedTryBle = 7,
  bleFailedInternetDisabled = 8,
  internetFailedBleDisbaled = 9,
  bleDisconnectTryInternet = 10,
  internetDisconnectedTryBle = 11,
  bleDisconnectInternetDisabled = 12,
  internetDisconnectedBleDisabled = 13,
  gwDisConnected = 14,
  bleDisconnected = 15,
  gwConnected = 16,
  bleConnected = 17,
  connetingBridge = 18,
  mpError = 19,
  connectingViaBle = 20,
  notConnected = 21,
  configuredAndConnected = 22,
  bleDisabled = 23,
};

// `ble`: the mesh devices and the Bluetooth bridge road; `wifi`: the Wi-Fi
// devices and the gateway reached over the Internet; `app`: the whole app.
enum class DeviceIdentifier : uint8_t { ble = 0, wifi = 1, app = 2 };

constexpr int rawValue(ConnectionError code) { return static_cast<int>(code); }
