#include "utilities/StoredPlace.hpp"

#include "app/model/CurrentPlace.hpp"
#include "platform/ui/Console.hpp"
#include "utilities/StoredPlaceSeams.hpp"

void deleteAllMeshPlaces() {
  MeshPlaceEntities* store = MeshPlaceEntitiesSeam::get();
  if (!store) return;  // no mesh store: no places to delete
  auto& console = platform::ui::Console::shared();
  if (!store->deleteAllPlaces()) console.print("Failed");
  if (!store->saveUnderNewKey()) console.print("Failed saving");
}

AppModeEnum fetchCurrentPlaceDevices() {
  CachedPlaceGateway* cache = CachedPlaceGatewaySeam::get();
  if (!cache) return AppModeEnum::bluetoothOnly;
  return cache->gatewayEnabled(currentPlaceUid()) == 1 ? AppModeEnum::bluetoothAndGateway
                                                        : AppModeEnum::bluetoothOnly;
}

void updateCurrentPlaceFlag(std::optional<bool> flag) {
  CachedPlaceGateway* cache = CachedPlaceGatewaySeam::get();
  if (!cache) return;
  cache->updateGatewayEnabled(currentPlaceUid(), flag.value_or(true) ? 1 : 0);
}
