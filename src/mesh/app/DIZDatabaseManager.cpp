#include "mesh/app/DIZDatabaseManager.hpp"

#include <algorithm>

#include "platform/Singletons.hpp"

namespace {
constexpr const char* kStoreErrorDomain = "NSCocoaErrorDomain";
constexpr long long kFetchFailed = 134060;  // a fetch that could not be run
constexpr long long kSaveFailed = 134030;   // a save that could not be written
}  // namespace

DIZManagedObjectContext::ObjectPtr DIZManagedObjectContext::insertNewObject(const std::string& entityName) {
  auto object = std::make_shared<DIZManagedObject>(entityName);
  objects_.push_back(object);
  hasChanges_ = true;
  return object;
}

std::optional<std::vector<DIZManagedObjectContext::ObjectPtr>> DIZManagedObjectContext::fetch(
    const std::string& entityName, platform::Error* error) {
  if (failFetch_) {
    failFetch_ = false;
    if (error) *error = platform::Error(kStoreErrorDomain, kFetchFailed);
    return std::nullopt;
  }
  std::vector<ObjectPtr> out;
  for (const auto& object : objects_) {
    if (object->entityName() == entityName) out.push_back(object);
  }
  return out;
}

void DIZManagedObjectContext::deleteObject(const ObjectPtr& object) {
  const auto before = objects_.size();
  std::erase(objects_, object);
  if (objects_.size() != before) hasChanges_ = true;
}

bool DIZManagedObjectContext::save(platform::Error* error) {
  if (failSave_) {
    failSave_ = false;
    if (error) *error = platform::Error(kStoreErrorDomain, kSaveFailed);
    return false;
  }
  hasChanges_ = false;
  ++saves_;
  return true;
}

DIZDatabaseManager& DIZDatabaseManager::sharedInstance() {
  return platform::ResettableSingleton<DIZDatabaseManager>::get();
}

void DIZDatabaseManager::insertPlaceEntity(const platform::Value::Array& places,
                                           const platform::Value::Array& devices) {
  lastPlaces_ = places;
  lastDevices_ = devices;
  ++insertCount_;
}
