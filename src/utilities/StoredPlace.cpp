#include "utilities/StoredPlace.hpp"

#include <string>

#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "mesh/app/DIZDatabaseManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/ui/Console.hpp"

namespace {

std::string currentPlaceUid() { return platform::Keychain::shared().string("PlaceUID").value_or(""); }

}  // namespace

void deleteAllMeshPlaces() {
  DIZManagedObjectContext& context = DIZDatabaseManager::sharedInstance().managedObjectContext();
  auto& console = platform::ui::Console::shared();
  if (auto places = context.fetch("DIZPlaceEntity")) {
    for (const auto& place : *places) context.deleteObject(place);
  } else {
    console.print("Failed");
  }
  if (!context.save()) console.print("Failed saving");
}

AppModeEnum fetchCurrentPlaceDevices() {
  const std::string placeUid = currentPlaceUid();
  CacheManager& cache = CacheManager::shared();
  auto connection = cache.connection();
  auto crypto = cache.getCrypto();
  if (!connection || !crypto) return AppModeEnum::bluetoothOnly;
  const auto flag = NWCacheStore::fetchGatewayEnabled(*connection, placeUid, *crypto);
  return flag == 1 ? AppModeEnum::bluetoothAndGateway : AppModeEnum::bluetoothOnly;
}

void updateCurrentPlaceFlag(std::optional<bool> flag) {
  const std::string placeUid = currentPlaceUid();
  CacheManager& cache = CacheManager::shared();
  auto connection = cache.connection();
  auto crypto = cache.getCrypto();
  if (!connection || !crypto) return;
  const int64_t gwEnabled = flag.value_or(true) ? 1 : 0;
  cache.cacheDispatchQueue().async([connection, crypto, gwEnabled, placeUid] {
    CacheManager::updatePlaceGateway(connection, gwEnabled, placeUid, crypto, [] {});
  });
}
