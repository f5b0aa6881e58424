/*
 * Installs the installer configuration agent's hook, then the mesh set-up scenes.
 */
#include "setup/mesh/MeshSetupRegistration.hpp"

#include "setup/mesh/ElectricianConfigAgent.hpp"
#include "setup/mesh/MeshSetupScenes.hpp"

void registerMeshSetup() {
  ElectricianConfigAgent::registerHook();
  registerMeshSetupScenes();
}
