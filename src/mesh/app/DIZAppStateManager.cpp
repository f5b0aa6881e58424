#include "mesh/app/DIZAppStateManager.hpp"

#include "mesh/app/DIZDatabaseManager.hpp"
#include "mesh/app/DIZPersistentStoreCoordinator.hpp"
#include "mesh/app/DIZUtilities.hpp"
#include "platform/Singletons.hpp"

DIZAppStateManager& DIZAppStateManager::sharedInstance() {
  return platform::ResettableSingleton<DIZAppStateManager>::get();
}

void DIZAppStateManager::setupPlace() {
  auto& store = DIZDatabaseManager::sharedInstance();
  const auto remembered = DIZUtilities::getValueFromDefaultsForKey(kLastSelectedPlaceKey);
  const auto coordinator = store.persistentStoreCoordinator();
  if (!remembered || !remembered->isString() || !coordinator) return;
  const auto id = coordinator->managedObjectIDForURIRepresentation(*remembered->asString());
  if (!id) return;
  auto places = store.fetchObjectsWithEntityName("DIZPlaceEntity");
  if (!places) return;
  for (const auto& place : *places) {
    if (place->objectID() == *id) {
      selectedPlace_ = place;
      store.loadDatabase();
      return;
    }
  }
}
