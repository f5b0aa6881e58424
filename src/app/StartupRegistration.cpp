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

void registerApplicationLayers() {
  registerMeshStoreSeams();
  registerCacheSeams();
  registerMeshModels();
  auto& mesh = MeshServiceApi::sharedInstance();
  if (!mesh.cloudClient()) mesh.setCloudClient(std::make_shared<RIVOzavMeshCloudClient>());
  setUpConnectivity();
  linkScreenScenes();
  registerScenePlaceholders();
  ElectricianConfigAgent::registerHook();
}
