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

void reportConnectivityStatus(ConnectionError code, DeviceIdentifier kind) {
  if (auto delegate = ConnectivityManager::shared().messageDelegate.lock()) delegate->showStatusMessage(code, kind);
}
