/*
 * Thin wrappers over the connectivity layer's shared objects, called at start-up, on the
 * foreground refresh and at sign-out.
 */
#include "startup/StartupConnectivity.hpp"

#include "connectivity/BLEManager.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/InternetCommunicationHandler.hpp"
#include "connectivity/MeshLayerHooks.hpp"

void makeBluetoothRoutingManager() { BLEManager::shared(); }

void setUpConnectivity() { MeshLayerHooks::install(); }

void refreshLiveStatus() {
  ConnectivityManager::shared();
  InternetCommunicationHandler::shared().monitorLiveStatus();
}

void reportConnectivityStatus(ConnectionError code, DeviceIdentifier kind) {
  // The delegate is held weakly; once it is gone lock() fails and no status is shown.
  if (auto delegate = ConnectivityManager::shared().messageDelegate.lock()) delegate->showStatusMessage(code, kind);
}
