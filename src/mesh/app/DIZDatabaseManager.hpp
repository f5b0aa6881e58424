#pragma once
// The place store: the one persistent store of the mesh network as the phone
// knows it (places with their pass phrase and network key, devices, areas,
// gateways, bearer settings), on SQLite at "ZUZozev.sqlite" in the documents
// folder, with one main-thread context. Lookups are scoped to the place that
// DIZAppStateManager has selected. Also the identifier allocators and the
// writers of place records (DIZDatabaseManagerRecords.cpp).
//
// Invariants: device ids lie in 32769..65535 (32768 is the phone itself),
// area and event ids in 1..32767, gateway ids are handed out from 65535 down;
// a device belongs to at most one place; the allocators hold no state.
// When the store cannot be opened the context lives in memory only and every
// save fails, so nothing goes on as though it were stored.
// Main thread only: every operation, and the merge of other contexts' saves.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mesh/app/DIZManagedObject.hpp"
#include "mesh/app/DIZManagedObjectContext.hpp"
#include "mesh/app/DIZManagedObjectModel.hpp"
#include "mesh/app/DIZPlaceLoadListener.hpp"
#include "mesh/app/DIZPredicate.hpp"
#include "platform/Error.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/Value.hpp"

class DIZPersistentStoreCoordinator;

class DIZDatabaseManager {
 public:
  using ObjectPtr = DIZManagedObject::Ptr;
  static constexpr const char* kStoreFileName = "ZUZozev.sqlite";
  // Settings holding what a place inserted from the cloud is given.
  static constexpr const char* kCloudPlacePassPhraseSetting = "mesh.cloudPlace.passPhrase";
  static constexpr const char* kCloudPlaceNetworkKeySetting = "mesh.cloudPlace.networkKey";

  static DIZDatabaseManager& sharedInstance();
  DIZDatabaseManager();
  ~DIZDatabaseManager();

  // The stack, each part made on first use.
  const DIZManagedObjectModel& managedObjectModel() const { return DIZManagedObjectModel::zuzozev(); }
  // nullptr when the store cannot be opened (openError() tells why).
  std::shared_ptr<DIZPersistentStoreCoordinator> persistentStoreCoordinator();
  const std::optional<platform::Error>& openError() const { return openError_; }
  DIZManagedObjectContext& managedObjectContext();

  // Saves when there are unsaved changes; true when nothing was left unsaved.
  // A failure is logged ("Unresolved error ...") and reported.
  bool saveContext(platform::Error* error = nullptr);
  // Every object of the entity in the whole store that matches; nothing (and
  // `error` filled) when the fetch fails.
  std::optional<std::vector<ObjectPtr>> fetchObjectsWithEntityName(const std::string& entityName,
                                                                   platform::Error* error = nullptr);
  std::optional<std::vector<ObjectPtr>> fetchObjectsWithEntityName(const std::string& entityName,
                                                                   const DIZPredicate& predicate,
                                                                   platform::Error* error = nullptr);
  // The format and its arguments as in DIZPredicate::withFormat.
  std::optional<std::vector<ObjectPtr>> fetchObjectsWithEntityName(const std::string& entityName,
                                                                   const std::string& format,
                                                                   platform::Value::Array arguments,
                                                                   platform::Error* error = nullptr);

  // The selected place's device (area) whose id equals `id` numerically.
  ObjectPtr getDeviceEntityWithId(int64_t deviceId);
  ObjectPtr getAreaEntityWithId(int64_t areaId);
  ObjectPtr settingsForCurrentlySelectedPlace();
  ObjectPtr fetchSettingsEntity();
  // Always nothing; kept for the store's callers.
  ObjectPtr retrieveSingleObjectWithDictionary(const platform::Value::Map& dictionary);
  ObjectPtr retrieveManyObjectWithDictionary(const platform::Value::Map& dictionary);
  ObjectPtr retrieveOneValueWithDictionary(const platform::Value::Map& dictionary);

  // The did-save notification of any context: another context's save is
  // merged into the main context on the next turn of the main queue.
  void mergeChanges(const platform::Notification& notification);
  void updateMainContext(const platform::Notification& notification);

  // --- Identifiers (DIZDatabaseManagerRecords.cpp) ---
  // "DIZDeviceEntity", "DIZAreaEntity" or "DIZEventEntity": a free id of
  // that kind; any other name, or a full range, −1.
  int64_t getNextFreeIDOfType(const std::string& entityName);
  // The lowest free id in 1..32767 among `ids` (non-numbers and ids outside
  // the range are ignored); −1 when none is free.
  static int64_t getFreeIdFromArray(const std::optional<platform::Value::Array>& ids);
  int64_t getNextFreeGatewayDeviceId();

  // --- Place records (DIZDatabaseManagerRecords.cpp) ---
  // One place from the cloud's place dictionaries with one device per device
  // dictionary; saved, then the application state sets up its place again.
  void insertPlaceEntity(const platform::Value::Array& places, const platform::Value::Array& devices);
  // One device record (in no place) filled from the dictionaries in order; saved.
  ObjectPtr insertDeviceEntity(const platform::Value::Array& devices);
  ObjectPtr saveNewArea(int64_t areaId, const std::string& areaName);
  void saveDeviceModel(int64_t deviceId, const std::optional<platform::Bytes>& modelNumber, int64_t infoType);
  void removeDeviceFromDatabase(int64_t deviceId);
  void removeAreaFromDatabaseWithAreaId(int64_t areaId);
  // Hands the selected place to the load listeners; creates its settings
  // with their defaults when it has none (unsaved).
  void loadDatabase();
  void buildSimulatorDatabase();

  void addPlaceLoadListener(std::weak_ptr<DIZPlaceLoadListener> listener);

  // What the last insertPlaceEntity call was given, and how many calls there were.
  const platform::Value::Array& lastInsertedPlaces() const { return lastPlaces_; }
  const platform::Value::Array& lastInsertedDevices() const { return lastDevices_; }
  size_t insertCount() const { return insertCount_; }

 private:
  ObjectPtr selectedPlace() const;
  ObjectPtr findInSelectedPlace(const std::string& relationship, const std::string& idKey, int64_t id) const;
  void removeFromSelectedPlace(const std::string& relationship, const std::string& idKey, int64_t id);
  void forEachListener(const std::function<void(DIZPlaceLoadListener&)>& visit);

  std::shared_ptr<DIZPersistentStoreCoordinator> coordinator_;
  std::optional<platform::Error> openError_;
  bool triedOpening_ = false;
  std::unique_ptr<DIZManagedObjectContext> context_;
  platform::NotificationCenter::Token didSaveObserver_ = 0;
  std::vector<std::weak_ptr<DIZPlaceLoadListener>> listeners_;
  platform::Value::Array lastPlaces_;
  platform::Value::Array lastDevices_;
  size_t insertCount_ = 0;
};
