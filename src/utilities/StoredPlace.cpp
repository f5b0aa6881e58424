/*
 * Thin wrappers that reach the mesh store and the place cache through seams; a missing seam counts
 * as an empty store or a closed cache.
 */
#include "utilities/StoredPlace.hpp"

#include "app/model/CurrentPlace.hpp"
#include "platform/ui/Console.hpp"
#include "utilities/StoredPlaceSeams.hpp"

bool deleteAllMeshPlaces() {
  MeshPlaceEntities* store = MeshPlaceEntitiesSeam::get();
  if (!store) return true;  // no mesh store: no places to delete
  auto& console = platform::ui::Console::shared();
  const bool deleted = store->deleteAllPlaces();
  if (!deleted) console.print("Failed");
  // The save is tried even when the delete failed, and the result requires both to succeed.
  const bool saved = store->saveUnderNewKey();
  if (!saved) console.print("Failed saving");
  return deleted && saved;
}

bool deleteMeshPlacesOfTheCloud() {
  MeshPlaceEntities* store = MeshPlaceEntitiesSeam::get();
  // No store, or no place of the cloud, means there is nothing to delete, so the answer is true.
  if (!store || !store->holdsPlaceOfTheCloud()) return true;
  return deleteAllMeshPlaces();
}

AppModeEnum fetchCurrentPlaceDevices() {
  CachedPlaceGateway* cache = CachedPlaceGatewaySeam::get();
  if (!cache) return AppModeEnum::bluetoothOnly;
  // An empty optional never equals 1, so a closed cache, a missing flag or any other value gives
  // bluetoothOnly.
  return cache->gatewayEnabled(currentPlaceUid()) == 1 ? AppModeEnum::bluetoothAndGateway
                                                        : AppModeEnum::bluetoothOnly;
}

void updateCurrentPlaceFlag(std::optional<bool> flag) {
  CachedPlaceGateway* cache = CachedPlaceGatewaySeam::get();
  if (!cache) return;
  // An absent flag writes 1.
  cache->updateGatewayEnabled(currentPlaceUid(), flag.value_or(true) ? 1 : 0);
}
