#include "app/StartupMeshState.hpp"

#include "mesh/app/DIZAppStateManager.hpp"

// The mesh application state does not carry the default place, the bearer
// switch and the connectivity check in this build yet. When it does, they go
// here, in this order:
//   setUpMeshPlace         createDefaultPlace(); setupPlace();
//                          switchConnectionForSelectedBearerType(0)
//   checkMeshConnectivity  connectivityCheck()

void setUpMeshPlace() { DIZAppStateManager::sharedInstance().setupPlace(); }

void checkMeshConnectivity() {}
