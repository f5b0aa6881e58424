#include "apps/razad/ApplicationEntry.hpp"

#include "apps/razad/DemoApp.hpp"
#include "cache/CacheSeams.hpp"
#include "mesh/app/MeshStoreSeams.hpp"
#include "setup/mesh/ElectricianConfigAgent.hpp"

namespace razad {

std::shared_ptr<platform::ui::ApplicationDelegate> makeApplicationDelegate() {
  return std::make_shared<DemoAppDelegate>();
}

void registerSeams() {
  registerMeshStoreSeams();
  registerCacheSeams();
  ElectricianConfigAgent::registerHook();
}

}  // namespace razad
