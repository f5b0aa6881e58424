#include "app/StartupConnectivity.hpp"

// The connectivity layer's managers are not part of this build yet. Each
// function below is where start-up reaches them; until they are present it
// does nothing, which is what the application does without that layer:
//   makeBluetoothRoutingManager  BLEManager::shared()
//   setUpConnectivity            the connectivity layer's seam registration
//   refreshLiveStatus            ConnectivityManager::shared();
//                                InternetCommunicationHandler::shared().monitorLiveStatus()
//   stopConnections              ConnectivityManager::shared().bleManager.stopConnection();
//                                ConnectivityManager::shared().wifiManager.stopConnection()
//   reportConnectivityStatus     the manager's messageDelegate (when set) ->
//                                the status code with its kind

void makeBluetoothRoutingManager() {}

void setUpConnectivity() {}

void refreshLiveStatus() {}

void stopConnections() {}

void reportConnectivityStatus(int /*code*/, int /*kind*/) {}
