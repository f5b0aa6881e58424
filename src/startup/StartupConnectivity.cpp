#include "startup/StartupConnectivity.hpp"

#include "connectivity/BLEManager.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/InternetCommunicationHandler.hpp"
#include "connectivity/MeshLayerHooks.hpp"
#include "connectivity/WiFiManager.hpp"

void makeBluetoothRoutingManager() { BLEManager::shared(); }

void setUpConnectivity() { MeshLayerHooks::install(); }

void refreshLiveStatus() {
  ConnectivityManager::shared();
  InternetCommunicationHandler::shared().monitorLiveStatus();
}

void stopConnections() {
  BLEManager::shared().stopConnection();
  ConnectivityManager::shared().wifiManager.stopConnection();
}

void reportConnectivityStatus(int code, int kind) {
  auto delegate = ConnectivityManager::shared().messageDelegate.lock();
  if (!delegate || code < 0 || code > static_cast<int>(ConnectionError::bleDisabled) || kind < 0 ||
      kind > static_cast<int>(DeviceIdentifier::app))
    return;
  delegate->showStatusMessage(static_cast<ConnectionError>(code), static_cast<DeviceIdentifier>(kind));
}
