#include "startup/StartupRegistration.hpp"

#include <memory>

#include "cache/CacheSeams.hpp"
#include "mesh/app/MeshStoreSeams.hpp"
#include "mesh/client_restful/api/MeshCloudClientRegistration.hpp"
#include "mesh/models/MeshModels.hpp"
#include "platform/ui/Application.hpp"
#include "screens/ScreenScenes.hpp"
#include "screens/settings/SettingsSeams.hpp"
#include "setup/mesh/MeshSetupRegistration.hpp"
#include "setup/wifi/WifiSetupScenes.hpp"
#include "startup/AppDelegate.hpp"
#include "startup/StartupConnectivity.hpp"
#include "utilities/UtilityScenes.hpp"

namespace {

// Screens sign out through the application delegate's own sign-out.
class DelegateSignOut : public SignOutHook {
 public:
  void signOut(std::function<void(bool signedOut)> ended) override {
    auto delegate = std::dynamic_pointer_cast<AppDelegate>(platform::ui::Application::shared().delegate());
    if (delegate) delegate->signOut(std::move(ended));
  }
};

// What start-up itself lends the screens.
void registerStartup() {
  static DelegateSignOut signOut;
  SignOutSeam::set(&signOut);
}

}  // namespace

// One registration per layer, bottom up; each lends the layers below it what
// they call up into (startup/SeamMap.cpp names every hook and its filler).
void registerApplicationLayers() {
  registerMeshCloudClient();  // mesh core: the REST bearer, the models' cloud endpoints and bearer type
  registerMeshModels();       // mesh core: the model interfaces by reply opcode, the attention pass-through
  registerMeshStoreSeams();   // app model, utilities: the mesh place store
  registerCacheSeams();       // utilities: the cached place; cloud: the rooms reply meant for the cache
  registerUtilityScenes();    // storyboard: the alert card and the onboarding pages
  setUpConnectivity();        // mesh app: Bluetooth and bridge reports, device data blocks, the pass phrase
  registerScreenScenes();     // storyboard: the screens' scenes
  registerMeshSetup();        // screens: the installer agent; storyboard: installer and association scenes
  registerWifiSetup();        // storyboard: Wi-Fi set-up scenes
  registerStartup();          // screens: sign-out
}
