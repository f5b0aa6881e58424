/*
 * Registers the application's layers at start-up in a fixed sequence: store, cache and model
 * registrations first, then a mesh cloud client, connectivity hooks, the electrician agent's hook,
 * scene links, the smart fan manager and scene placeholders.
 */
#include "app/StartupRegistration.hpp"

#include <memory>

#include "app/ScenePlaceholder.hpp"
#include "app/StartupConnectivity.hpp"
#include "cache/CacheSeams.hpp"
#include "mesh/app/MeshStoreSeams.hpp"
#include "mesh/client_restful/impl/RIVOzavMeshCloudClient.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "mesh/models/MeshModels.hpp"
#include "screens/ScreenScenes.hpp"
#include "setup/mesh/ElectricianConfigAgent.hpp"
#include "setup/wifi/SmartFanManager.hpp"
#include "setup/wifi/WifiSetupScenes.hpp"

void registerApplicationLayers() {
  registerMeshStoreSeams();
  registerCacheSeams();
  registerMeshModels();
  auto& mesh = MeshServiceApi::sharedInstance();
  // A cloud client set before start-up is kept; a new one is made only when none is set.
  if (!mesh.cloudClient()) mesh.setCloudClient(std::make_shared<RIVOzavMeshCloudClient>());
  setUpConnectivity();
  ElectricianConfigAgent::registerHook();
  linkScreenScenes();
  linkWifiSetupScenes();
  SmartFanManager::install();
  registerScenePlaceholders();
  ElectricianConfigAgent::registerHook();
}
