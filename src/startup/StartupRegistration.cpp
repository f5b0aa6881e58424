#include "startup/StartupRegistration.hpp"

#include <memory>

#include "startup/AppDelegate.hpp"
#include "startup/ScenePlaceholder.hpp"
#include "startup/StartupConnectivity.hpp"
#include "cache/CacheSeams.hpp"
#include "mesh/app/MeshStoreSeams.hpp"
#include "mesh/client_restful/impl/RIVOzavMeshCloudClient.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "mesh/models/MeshModels.hpp"
#include "platform/ui/Application.hpp"
#include "screens/ScreenScenes.hpp"
#include "setup/mesh/ElectricianConfigAgent.hpp"
#include "setup/mesh/MeshSetupScenes.hpp"
#include "setup/wifi/FanCommandBridge.hpp"
#include "setup/wifi/SmartFanManager.hpp"
#include "setup/wifi/WifiSetupScenes.hpp"
#include "screens/settings/SettingsSeams.hpp"

namespace {

// Screens sign out through the application delegate's own sign-out.
class DelegateSignOut : public SignOutHook {
 public:
  void signOut() override {
    auto delegate = std::dynamic_pointer_cast<AppDelegate>(platform::ui::Application::shared().delegate());
    if (delegate) delegate->signOut();
  }
};

}  // namespace

void registerApplicationLayers() {
  registerMeshStoreSeams();
  registerCacheSeams();
  registerMeshModels();
  auto& mesh = MeshServiceApi::sharedInstance();
  if (!mesh.cloudClient()) mesh.setCloudClient(std::make_shared<RIVOzavMeshCloudClient>());
  setUpConnectivity();
  ElectricianConfigAgent::registerHook();
  registerScreenScenes();
  registerWifiSetupScenes();
  registerMeshSetupScenes();
  SmartFanManager::install();
  FanCommandBridge::install();
  registerScenePlaceholders();
  static DelegateSignOut signOut;
  SignOutSeam::set(&signOut);
}
