/*
 * Chooses and switches the road to the devices. setup makes this object the delegate of both
 * monitors, then checkMode decides whether any road can work before one is started. Afterwards
 * each monitor event re-reads the stored flags, the Bluetooth state and reachability, then either
 * starts the other road or reports a status. Starting the Internet road re-attaches the Wi-Fi
 * delegates before monitoring begins.
 */
#include "connectivity/ConnectivityManager.hpp"

#include "app/model/AppNotifications.hpp"
#include "app/model/StoredKeys.hpp"
#include "connectivity/BLEManager.hpp"
#include "connectivity/InternetCommunicationHandler.hpp"
#include "connectivity/MqttCommunicationHandler.hpp"
#include "connectivity/WiFiManager.hpp"
#include "mesh/app/DIZBluetoothLE.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"
#include "platform/UserDefaults.hpp"
#include "utilities/Reachability.hpp"

namespace {

// Each helper reads its user default or reachability at call time and caches nothing, so a changed
// setting counts from the next event.
bool flag(const char* key) { return platform::UserDefaults::standard().boolean(key); }
bool wifiDevicesConfigured() { return flag(user_default::kIsWifiDevice); }
bool bleDevicesConfigured() { return flag(user_default::kIsBleDeviceExist); }
bool internetReachable() { return Reachability::isConnectedToNetwork(); }
void post(const std::string& name) { platform::NotificationCenter::defaultCenter().post(name); }

}  // namespace

ConnectivityManager& ConnectivityManager::shared() {
  return platform::ResettableSingleton<ConnectivityManager>::get();
}

bool ConnectivityManager::gatewayConfigured() { return flag(user_default::kIsGatewayExist); }

// Only holds the two monitor singletons; the delegate links are set later by setup, reattach and
// startBridgeScan.
ConnectivityManager::ConnectivityManager() : bleManager(BLEManager::shared()), wifiManager(WiFiManager::shared()) {}

ConnectivityManager::~ConnectivityManager() = default;

// A Bluetooth state not yet reported counts as off.
bool ConnectivityManager::bluetoothOn() const { return bleManager.isBleEnabled.value_or(false); }

// When lock() yields no listeners, the report is dropped without a trace.
void ConnectivityManager::report(ConnectionError code, DeviceIdentifier family) {
  if (auto screen = messageDelegate.lock()) screen->showStatusMessage(code, family);
}

// Static, so it reads the shared instance's lists. With both flags set the result is the two Wi-Fi
// topics, then the two gateway topics; with neither it is empty, which pathAvailable takes as
// nothing to watch.
std::vector<std::string> ConnectivityManager::topicSuffixes() {
  auto& self = shared();
  std::vector<std::string> suffixes;
  if (wifiDevicesConfigured())
    suffixes.insert(suffixes.end(), self.wifiDeviceTopics.begin(), self.wifiDeviceTopics.end());
  if (gatewayConfigured()) suffixes.insert(suffixes.end(), self.gatewayTopics.begin(), self.gatewayTopics.end());
  return suffixes;
}

// Points the Wi-Fi manager at this object and its MQTT and Internet handlers at the Wi-Fi manager,
// so handler events pass through the Wi-Fi manager to here.
void ConnectivityManager::reattach() {
  wifiManager.connectivityDelegate = this;
  wifiManager.mqttHandler.delegate = &wifiManager;
  wifiManager.internetHandler.delegate = &wifiManager;
}

void ConnectivityManager::startInternetRoad() {
  reattach();
  wifiManager.startLiveStatusMonitoring();
}

void ConnectivityManager::startLiveStatusMonitoring() { startInternetRoad(); }

void ConnectivityManager::subscribeTopicsIfConnected(const std::vector<std::string>&) {}

// Delegates are wired and the MQTT timer scheduled even when checkMode fails, so later path events
// still arrive. A configured gateway with the Internet up wins outright; otherwise both roads may
// start, e.g. when Bluetooth and Wi-Fi devices are configured without a gateway.
void ConnectivityManager::setup() {
  bleManager.connectivityDelegate = this;
  reattach();
  wifiManager.scheduleMqttTimer();
  if (!checkMode()) return;
  if (gatewayConfigured() && internetReachable()) return startInternetRoad();
  if (bleDevicesConfigured()) startBridgeScan();
  if (wifiDevicesConfigured()) startInternetRoad();
}

// A gateway, or Wi-Fi and Bluetooth devices together, need either road; Wi-Fi devices alone need
// the Internet; Bluetooth devices alone need Bluetooth. E.g. gateway, Bluetooth off, no Internet:
// noBleAndInternet and false.
bool ConnectivityManager::checkMode() {
  bool g = gatewayConfigured(), w = wifiDevicesConfigured(), b = bleDevicesConfigured();
  if (!g && !w && !b) {
    report(ConnectionError::noConfiguration, DeviceIdentifier::app);
    return false;
  }
  if (g || (w && b)) {
    if (bluetoothOn() || internetReachable()) return true;
    report(ConnectionError::noBleAndInternet, DeviceIdentifier::ble);
    return false;
  }
  if (w) {
    if (internetReachable()) return true;
    report(ConnectionError::enableInternet, DeviceIdentifier::wifi);
    return false;
  }
  if (bluetoothOn()) return true;
  report(ConnectionError::enableBle, DeviceIdentifier::ble);
  return false;
}

// Does nothing while a bridge is connected, so a repeated trigger does not rerun the scan timer;
// with Bluetooth off it only reports.
void ConnectivityManager::startBridgeScan() {
  bleManager.connectivityDelegate = this;
  if (bleManager.isBridgeConnected) return;
  if (bluetoothOn()) {
    bleManager.scheduledTimer();
  } else {
    report(ConnectionError::enableBle, DeviceIdentifier::ble);
  }
}

// The delayed block holds only a weak copy of alive_, so if the manager is destroyed before the
// delay ends, the block sees it expired and never touches this.
void ConnectivityManager::scheduleBridgeScan() {
  std::weak_ptr<bool> alive = alive_;
  platform::RunLoop::main().postAfter(kBridgeScanDelaySeconds, [this, alive] {
    if (!alive.expired()) startBridgeScan();
  });
}

// The notification is posted for both roads. A gateway connection stops the bridge. A bridge
// connection changes nothing while the gateway is up; otherwise it stops the Wi-Fi manager's timer
// and reports.
void ConnectivityManager::connected(DeviceIdentifier road) {
  post(AppNotification::bridgeConnected);
  if (road == DeviceIdentifier::wifi) {
    bleManager.stopConnection();
    report(ConnectionError::gwConnected, DeviceIdentifier::ble);
    return;
  }
  if (wifiManager.isGWConncted) return;
  wifiManager.stopTimer("connected(to:)");
  report(ConnectionError::bleConnected, DeviceIdentifier::ble);
}

// Acts only once neither road is up: a bridge drop while the gateway is still connected changes
// nothing.
void ConnectivityManager::pathDisconnected(DeviceIdentifier road) {
  if (wifiManager.isGWConncted || bleManager.isBridgeConnected) return;
  post(AppNotification::bridgeDisconnected);
  if (road == DeviceIdentifier::ble) {
    bridgeLost();
  } else if (road == DeviceIdentifier::wifi) {
    gatewayLost();
  }
}

// With a gateway configured but not connected, the scan flag is cleared and the mesh scan stopped
// before the Internet road starts, so both are not tried at once; without the Internet it only
// reports.
void ConnectivityManager::bridgeLost() {
  if (gatewayConfigured() && !wifiManager.isGWConncted) {
    if (!internetReachable()) return report(ConnectionError::bleDisconnectInternetDisabled, DeviceIdentifier::ble);
    report(ConnectionError::bleDisconnectTryInternet, DeviceIdentifier::ble);
    bleManager.isBleScanEnabled = false;
    DIZBluetoothLE::sharedInstance().stopScan();
    startInternetRoad();
    return;
  }
  if (bleDevicesConfigured()) report(ConnectionError::bleDisconnected, DeviceIdentifier::ble);
}

// Only places with a gateway react; with Bluetooth on, the bridge scan becomes the fallback.
void ConnectivityManager::gatewayLost() {
  if (!gatewayConfigured()) return;
  if (!bluetoothOn()) return report(ConnectionError::internetDisconnectedBleDisabled, DeviceIdentifier::ble);
  report(ConnectionError::internetDisconnectedTryBle, DeviceIdentifier::ble);
  startBridgeScan();
}

// Without a gateway there is no other road. With one and the Internet reachable, the bridge
// attempt is stopped before the Internet road starts.
void ConnectivityManager::bridgeScanTimedOut() {
  if (!gatewayConfigured()) return report(ConnectionError::bleFailed, DeviceIdentifier::ble);
  if (!internetReachable()) return report(ConnectionError::bleFailedInternetDisabled, DeviceIdentifier::ble);
  report(ConnectionError::bleFailedTryInternet, DeviceIdentifier::ble);
  bleManager.stopConnection();
  startInternetRoad();
}

// Only places with Bluetooth devices fall back to the bridge; others hear nothing of the failed
// check here.
void ConnectivityManager::gatewayConnectFailed() {
  if (!bleDevicesConfigured()) return;
  if (!bluetoothOn()) return report(ConnectionError::internetFailedBleDisbaled, DeviceIdentifier::ble);
  report(ConnectionError::internetFailedTryBle, DeviceIdentifier::ble);
  startBridgeScan();
}

// Bluetooth coming on waits kBridgeScanDelaySeconds before scanning. The Internet coming back
// starts the road only when there are topics, e.g. a place with neither gateway nor Wi-Fi devices
// only gets the notification.
void ConnectivityManager::pathAvailable(bool bluetooth) {
  if (bluetooth) {
    if (gatewayConfigured() || bleDevicesConfigured()) scheduleBridgeScan();
    return;
  }
  auto suffixes = topicSuffixes();
  post(AppNotification::internetConnected);
  if (!suffixes.empty()) startInternetRoad();
}

// Bluetooth lost: Bluetooth-only places get enableBle, and gateway places without the Internet get
// noBleAndInternet. Internet lost: only gateway places with Bluetooth also off are told.
void ConnectivityManager::pathLost(bool bluetooth) {
  if (bluetooth) {
    if (!gatewayConfigured() && bleDevicesConfigured())
      return report(ConnectionError::enableBle, DeviceIdentifier::ble);
    if (gatewayConfigured() && !internetReachable()) report(ConnectionError::noBleAndInternet, DeviceIdentifier::ble);
    return;
  }
  if (gatewayConfigured() && !bluetoothOn()) report(ConnectionError::noBleAndInternet, DeviceIdentifier::ble);
}
