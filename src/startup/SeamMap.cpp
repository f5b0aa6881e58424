/*
 * Holds every hook in one static table. Each row names the hook and its declaring and filling
 * layers, with a check function and, for process-lived seams, a function that empties it.
 * Seam-typed rows use the two templates below. Hooks on shared objects use capture-free lambdas
 * that query the singleton and leave `forget` null. emptySeams re-runs every check on each call,
 * so its answer reflects the moment it is asked.
 */
#include "startup/SeamMap.hpp"

#include "app/model/MeshPlaceStore.hpp"
#include "cloud/UserProfileNetworkInterface.hpp"
#include "mesh/app/DIZBluetoothLE.hpp"
#include "mesh/app/DIZDevicesManager.hpp"
#include "mesh/app/DIZPassPhraseSource.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "mesh/core/ModelBearer.hpp"
#include "mesh/core/ModelRegistry.hpp"
#include "screens/common/SetupScreens.hpp"
#include "screens/places/InstallerConfigSeam.hpp"
#include "screens/settings/SettingsSeams.hpp"
#include "utilities/StoredPlaceSeams.hpp"

namespace {

template <typename Seam>
bool isSet() {
  // A seam counts as filled once its get() returns non-null.
  return Seam::get() != nullptr;
}

template <typename Seam>
void forget() {
  Seam::set(nullptr);
}

constexpr SeamRecord kSeams[] = {
    {"MeshPlaceStoreSeam", "app model", "mesh app", isSet<MeshPlaceStoreSeam>, forget<MeshPlaceStoreSeam>},
    {"MeshPlaceEntitiesSeam", "utilities", "mesh app", isSet<MeshPlaceEntitiesSeam>, forget<MeshPlaceEntitiesSeam>},
    {"CachedPlaceGatewaySeam", "utilities", "cache", isSet<CachedPlaceGatewaySeam>, forget<CachedPlaceGatewaySeam>},
    {"MeshServiceApi.cloudClient", "mesh core", "mesh cloud client",
     [] { return MeshServiceApi::sharedInstance().cloudClient() != nullptr; }},
    {"ModelBearer.endpoints", "mesh core", "mesh cloud client",
     [] { return ModelBearer::sharedInstance().endpoints() != nullptr; }},
    {"ModelBearer.bearerType", "mesh core", "mesh cloud client",
     [] { return ModelBearer::sharedInstance().hasBearerTypeSource(); }},
    {"ModelRegistry.entries", "mesh core", "mesh models",
     [] { return ModelRegistry::sharedInstance().hasModel("ActuatorModelApi"); }},
    {"ModelRegistry.attention", "mesh core", "mesh models",
     [] { return static_cast<bool>(ModelRegistry::sharedInstance().attentionHandler()); }},
    {"DIZPassPhraseSeam", "mesh app", "connectivity", isSet<DIZPassPhraseSeam>, forget<DIZPassPhraseSeam>},
    {"DIZBluetoothLE.connectivity", "mesh app", "connectivity",
     [] { return DIZBluetoothLE::sharedInstance().connectivity() != nullptr; }},
    {"DIZDevicesManager.blockDataReceiver", "mesh app", "connectivity",
     [] { return DIZDevicesManager::sharedInstance().hasBlockDataReceiver(); }},
    {"UserProfileNetworkInterface.roomsReplyHandler", "cloud", "cache",
     [] { return static_cast<bool>(UserProfileNetworkInterface::shared().roomsReplyHandler); }},
    {"InstallerConfigSeam", "screens", "mesh set-up", isSet<InstallerConfigSeam>, forget<InstallerConfigSeam>},
    {"SetupScreensSeam", "screens", "Wi-Fi set-up", isSet<SetupScreensSeam>, forget<SetupScreensSeam>},
    {"InstallerScreensSeam", "screens", "mesh set-up", isSet<InstallerScreensSeam>, forget<InstallerScreensSeam>},
    {"SignOutSeam", "screens", "start-up", isSet<SignOutSeam>, forget<SignOutSeam>},
};

}  // namespace

// The span views the static array, so it stays valid for the whole process.
std::span<const SeamRecord> applicationSeams() { return kSeams; }

std::vector<std::string_view> emptySeams() {
  std::vector<std::string_view> empty;
  // Table order is kept; when every hook is filled the vector comes back empty.
  for (const SeamRecord& seam : kSeams)
    if (!seam.filled()) empty.push_back(seam.name);
  return empty;
}
