#pragma once
// Decides which road to the devices can be used, the Bluetooth bridge into the
// mesh or the gateway reached through the cloud: starts the bridge scan or
// the live-status monitoring as the stored configuration and the state of
// Bluetooth and the Internet allow, reacts to the events of both monitors,
// switches roads, and reports status codes to the screen in front (the top
// of its messageDelegate, the screens that hear them, held weakly).
//
// Keeps no road state of its own: every event reads the monitors' flags, the
// user defaults "isGatewayExist", "isWifiDevice.wifi", "isBleDeviceExist"
// (absent = false), Bluetooth (BLEManager.isBleEnabled, absent = off) and
// reachability afresh. Main thread; no locks.
//
// Road events and what they do:
//   connected(wifi)        "BridgeConnected", stop the bridge, status 16
//   connected(ble)         "BridgeConnected"; unless the gateway is up: stop the gateway check, 17
//   pathDisconnected       when no road is left: "BridgeDisconnected", bridgeLost / gatewayLost
//   bridgeLost             10 and switch to the Internet road, 12, or 15
//   gatewayLost            11 and scan for the bridge, or 13
//   bridgeScanTimedOut     6 and switch to the Internet road, 8, or 4
//   gatewayConnectFailed   7 and scan for the bridge, or 9
//   pathAvailable(bt)      scan for the bridge 1.0 s later
//   pathAvailable(net)     "InternetConnected", start the Internet road when it has anything to watch
//   pathLost               3 or 1
#include <memory>
#include <string>
#include <vector>

#include "connectivity/ConnectionStatuProtocol.hpp"
#include "connectivity/StatusListeners.hpp"

class BLEManager;
class WiFiManager;

class ConnectivityManager : public ConnectionStatuProtocol {
 public:
  static constexpr double kBridgeScanDelaySeconds = 1.0;

  static ConnectivityManager& shared();
  // Whether the place has a gateway (the user default the sign-in and the
  // gateway's set-up write).
  static bool gatewayConfigured();
  ConnectivityManager();
  ~ConnectivityManager() override;

  BLEManager& bleManager;
  WiFiManager& wifiManager;
  StatusListeners messageDelegate;
  const std::vector<std::string> gatewayTopics = {"_GW_STATES", "_STATUS"};
  const std::vector<std::string> wifiDeviceTopics = {"_ONLY_WIFI_STATES", "_ONLY_WIFI_STATUS"};

  void setup();
  // Whether any road can work now; reports why not.
  bool checkMode();
  void startLiveStatusMonitoring();
  // No broker connection ever exists: nothing to subscribe.
  void subscribeTopicsIfConnected(const std::vector<std::string>& suffixes);
  // Wi-Fi device topics when Wi-Fi devices exist, then gateway topics when a gateway does.
  static std::vector<std::string> topicSuffixes();

  // Road events.
  void connected(DeviceIdentifier road) override;
  void pathDisconnected(DeviceIdentifier road) override;
  void bridgeScanTimedOut() override;
  void gatewayConnectFailed() override;
  void pathAvailable(bool bluetooth) override;
  void pathLost(bool bluetooth) override;
  void gatewayLost() override;
  void bridgeLost();

  // Reports (code, family) to the message delegate, when there is one.
  void report(ConnectionError code, DeviceIdentifier family);

 private:
  void reattach();
  void startInternetRoad();
  void startBridgeScan();
  void scheduleBridgeScan();
  bool bluetoothOn() const;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
