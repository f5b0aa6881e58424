#pragma once
// A context of the mesh place store: the objects read from the store and the
// changes made to them since the last save.
//
// Invariants: every registered object is owned here and has a primary key
// that the store will never hand out again; an object is in at most one of
// the inserted, updated and deleted sets; hasChanges() is true exactly when
// one of them is not empty; a failed fetch or save reports an error and
// changes nothing else (the unsaved changes stay unsaved).
//
// Transitions:
//   clean --insertNewObject / setValue / relationship edit / deleteObject--> dirty
//   dirty --save (one store transaction, then the did-save notification)--> clean
//   dirty --save fails--> dirty (error reported)
//   any   --mergeChangesFromContextDidSaveNotification (another context saved)--> same, with the store's state
// Main thread only; the did-save notification is posted on it.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "mesh/app/DIZManagedObject.hpp"
#include "mesh/app/DIZPredicate.hpp"
#include "platform/Error.hpp"
#include "platform/NotificationCenter.hpp"

class DIZPersistentStoreCoordinator;
class DIZManagedObjectModel;

class DIZManagedObjectContext {
 public:
  using ObjectPtr = std::shared_ptr<DIZManagedObject>;
  static constexpr const char* kDidSaveNotification = "NSManagedObjectContextDidSaveNotification";
  // userInfo keys of the did-save notification: arrays of object URIs.
  static constexpr const char* kInsertedObjectsKey = "inserted";
  static constexpr const char* kUpdatedObjectsKey = "updated";
  static constexpr const char* kDeletedObjectsKey = "deleted";

  // Reads every stored object of `coordinator`. Without a coordinator (the
  // store could not be opened) the context still holds objects in memory,
  // but every save fails: nothing goes on as though it were stored.
  explicit DIZManagedObjectContext(std::shared_ptr<DIZPersistentStoreCoordinator> coordinator = nullptr);
  ~DIZManagedObjectContext();
  DIZManagedObjectContext(const DIZManagedObjectContext&) = delete;
  DIZManagedObjectContext& operator=(const DIZManagedObjectContext&) = delete;

  const std::shared_ptr<DIZPersistentStoreCoordinator>& persistentStoreCoordinator() const { return coordinator_; }
  const DIZManagedObjectModel& model() const;

  // A new object of the entity; nullptr for an entity the model does not know.
  ObjectPtr insertNewObject(const std::string& entityName);
  // Every object of the entity (with the unsaved changes), in the order they
  // were made; nothing (and `error` filled) when the fetch fails or the
  // entity is unknown.
  std::optional<std::vector<ObjectPtr>> fetch(const std::string& entityName, platform::Error* error = nullptr);
  std::optional<std::vector<ObjectPtr>> fetch(const std::string& entityName, const DIZPredicate& predicate,
                                              platform::Error* error = nullptr);
  ObjectPtr existingObjectWithID(const DIZManagedObjectID& objectID) const;
  // Deletes the object: cascades along cascade relationships, and takes it
  // out of every relationship that holds it.
  void deleteObject(const ObjectPtr& object);

  // Deleting an object that was never saved still counts as a change until the next save.
  bool hasChanges() const { return !inserted_.empty() || !updated_.empty() || !deleted_.empty() || droppedInsert_; }
  // Writes the changes in one transaction and posts kDidSaveNotification.
  // Without changes it writes nothing and succeeds. False (and `error`
  // filled) when the changes could not be written.
  bool save(platform::Error* error = nullptr);
  // Saves as save() does, under a new key of the store's secrets, even
  // without changes: nothing sealed under the old key opens any more (the
  // deleted objects' secrets, wherever the store's files still hold them).
  bool saveUnderNewKey(platform::Error* error = nullptr);
  size_t saveCount() const { return saves_; }

  // Brings in what another context saved: objects it inserted or changed are
  // read anew, objects it deleted leave; this context's own unsaved changes
  // are kept.
  void mergeChangesFromContextDidSaveNotification(const platform::Notification& notification);

  // Test seams: the next fetch or save fails.
  void failNextFetchForTesting() { failFetch_ = true; }
  void failNextSaveForTesting() { failSave_ = true; }

 private:
  friend class DIZManagedObject;
  void objectDidChange(DIZManagedObject* object);
  ObjectPtr registerObject(const std::string& entityName, int64_t primaryKey);
  void loadFromStore(bool keepLocalChanges);
  bool saveWith(bool newKey, platform::Error* error);
  void detach(DIZManagedObject& object);
  bool isLocallyChanged(const DIZManagedObject* object) const {
    return inserted_.count(object) || updated_.count(object);
  }

  std::shared_ptr<DIZPersistentStoreCoordinator> coordinator_;
  std::map<int64_t, ObjectPtr> objects_;  // by primary key: the order they were made
  std::set<const DIZManagedObject*> inserted_;
  std::set<const DIZManagedObject*> updated_;
  std::map<int64_t, DIZManagedObjectID> deleted_;  // saved objects deleted since the last save
  int64_t memoryKeys_ = 0;                          // keys when there is no store
  bool droppedInsert_ = false;
  bool loading_ = false;
  bool failFetch_ = false;
  bool failSave_ = false;
  size_t saves_ = 0;
};
