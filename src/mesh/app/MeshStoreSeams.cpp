#include "mesh/app/MeshStoreSeams.hpp"

#include <algorithm>

#include "app/model/MeshPlaceStore.hpp"
#include "mesh/app/DIZAppStateManager.hpp"
#include "mesh/app/DIZDatabaseManager.hpp"
#include "utilities/StoredPlaceSeams.hpp"

namespace {

// The shared mesh store as the lower layers see it. Holds nothing: each call
// looks the store up, so a reset of the singletons is harmless. Main thread.
class DatabaseManagerSeams final : public MeshPlaceStore, public MeshPlaceEntities {
 public:
  void insertPlaceEntity(const platform::Value::Array& places, const platform::Value::Array& devices) override {
    DIZDatabaseManager::sharedInstance().insertPlaceEntity(places, devices);
  }

  bool deleteAllPlaces() override {
    DIZManagedObjectContext& context = DIZDatabaseManager::sharedInstance().managedObjectContext();
    auto places = context.fetch("DIZPlaceEntity");
    if (!places) return false;
    for (const auto& place : *places) context.deleteObject(place);
    return true;
  }

  bool holdsPlaceOfTheCloud() override {
    auto places = DIZDatabaseManager::sharedInstance().managedObjectContext().fetch("DIZPlaceEntity");
    if (!places) return false;
    return std::any_of(places->begin(), places->end(),
                       [](const auto& place) { return !DIZAppStateManager::isDefaultPlace(*place); });
  }

  bool saveUnderNewKey() override {
    return DIZDatabaseManager::sharedInstance().managedObjectContext().saveUnderNewKey();
  }
};

}  // namespace

void registerMeshStoreSeams() {
  static DatabaseManagerSeams seams;
  MeshPlaceStoreSeam::set(&seams);
  MeshPlaceEntitiesSeam::set(&seams);
}
