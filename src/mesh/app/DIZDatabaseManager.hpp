#pragma once
// The mesh store: the data model "ZUZozev" with its places and devices.
//
// For now it offers the hand-over of a place read from the cloud,
// insertPlaceEntity, which records what it is given, and the main context,
// an in-memory set of entity objects that can be fetched by entity name,
// deleted and saved; the persistent store behind it (the place and device
// entities, "ZUZozev.sqlite", re-selecting the last place) comes with the
// rest of the mesh app layer. Used on the main thread.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Error.hpp"
#include "platform/Value.hpp"

// One object of the mesh store: an instance of an entity ("DIZPlaceEntity",
// "DIZDeviceEntity") with its attribute values.
class DIZManagedObject {
 public:
  explicit DIZManagedObject(std::string entityName) : entityName_(std::move(entityName)) {}
  const std::string& entityName() const { return entityName_; }
  platform::Value::Map values;

 private:
  std::string entityName_;
};

// The main-queue context of the mesh store. A failed fetch or save reports an
// error and changes nothing else.
class DIZManagedObjectContext {
 public:
  using ObjectPtr = std::shared_ptr<DIZManagedObject>;

  ObjectPtr insertNewObject(const std::string& entityName);
  // Every object of the entity, in insertion order; nothing (and `error`
  // filled) when the fetch fails.
  std::optional<std::vector<ObjectPtr>> fetch(const std::string& entityName, platform::Error* error = nullptr);
  void deleteObject(const ObjectPtr& object);
  bool hasChanges() const { return hasChanges_; }
  // False (and `error` filled) when the save fails; the changes stay unsaved.
  bool save(platform::Error* error = nullptr);
  size_t saveCount() const { return saves_; }

  // Test seams: the next fetch or save fails.
  void failNextFetchForTesting() { failFetch_ = true; }
  void failNextSaveForTesting() { failSave_ = true; }

 private:
  std::vector<ObjectPtr> objects_;
  bool hasChanges_ = false;
  bool failFetch_ = false;
  bool failSave_ = false;
  size_t saves_ = 0;
};

class DIZDatabaseManager {
 public:
  static DIZDatabaseManager& sharedInstance();

  // `places`: place dictionaries (the store names the place after "name");
  // `devices`: one dictionary per device, read for "deviceId", "appearance",
  // "authCode", "deviceHash", "modelHigh", "modelLow", "name", "uid",
  // "strDmKey" and "numGroups". Reports no failure.
  void insertPlaceEntity(const platform::Value::Array& places, const platform::Value::Array& devices);

  // The mesh store's main context.
  DIZManagedObjectContext& managedObjectContext() { return context_; }

  // What the last insertPlaceEntity call was given, and how many calls there were.
  const platform::Value::Array& lastInsertedPlaces() const { return lastPlaces_; }
  const platform::Value::Array& lastInsertedDevices() const { return lastDevices_; }
  size_t insertCount() const { return insertCount_; }

 private:
  platform::Value::Array lastPlaces_;
  platform::Value::Array lastDevices_;
  size_t insertCount_ = 0;
  DIZManagedObjectContext context_;
};
