/*
 * Forwards launch and foreground steps to the mesh state manager; launch makes the default place
 * before it sets up the place and picks the bearer.
 */
#include "startup/StartupMeshState.hpp"

#include "mesh/app/DIZAppStateManager.hpp"

void setUpMeshPlace() {
  auto& state = DIZAppStateManager::sharedInstance();
  state.createDefaultPlace();
  state.setupPlace();
  state.switchConnectionForSelectedBearerType(0);  // the Bluetooth bearer
}

void checkMeshConnectivity() { DIZAppStateManager::sharedInstance().connectivityCheck(); }
