#include "app/StartupConnectivity.hpp"

#include "connectivity/BLEManager.hpp"
#include "connectivity/MeshLayerHooks.hpp"

// The connectivity manager, the Internet command handler and the Wi-Fi monitor
// are not part of this build yet; where start-up reaches them, the function
// below does what the application does without them:
//   refreshLiveStatus         ConnectivityManager::shared();
//                             InternetCommunicationHandler::shared().monitorLiveStatus()
//   stopConnections           ConnectivityManager::shared().wifiManager.stopConnection()
//                             (after the Bluetooth manager's)
//   reportConnectivityStatus  ConnectivityManager::shared().messageDelegate (when set)
//                             -> the status code with its kind

void makeBluetoothRoutingManager() { BLEManager::shared(); }

void setUpConnectivity() { MeshLayerHooks::install(); }

void refreshLiveStatus() {}

void stopConnections() { BLEManager::shared().stopConnection(); }

void reportConnectivityStatus(int /*code*/, int /*kind*/) {}
