/*
 * Keeps the loaded objects keyed by primary key and tracks what changed since the last save in
 * inserted_, updated_ and deleted_, which objects fill by calling objectDidChange. Saving hands
 * the changed objects and deleted ids to the coordinator, clears the sets and posts a did-save
 * notification listing their URIs; another context's notification makes this one reread the store,
 * keeping its own unsaved edits. The store is read once on construction; a context without a
 * coordinator takes keys from a counter and cannot save. failFetch_ and failSave_ each make the
 * next fetch or save fail once.
 */
#include "mesh/app/DIZManagedObjectContext.hpp"

#include "mesh/app/DIZManagedObjectModel.hpp"
#include "mesh/app/DIZPersistentStoreCoordinator.hpp"
#include "platform/Log.hpp"

namespace {

constexpr const char* kContextErrorDomain = "NSCocoaErrorDomain";
constexpr long long kFetchFailed = 134060;  // a fetch that could not be run
constexpr long long kSaveFailed = 134030;   // a save that could not be written
constexpr const char* kMemoryStore = "memory";

void fail(platform::Error* error, long long code, const std::string& why) {
  if (error) *error = platform::Error(kContextErrorDomain, code, {{"NSLocalizedDescription", why}});
}

}  // namespace

DIZManagedObjectContext::DIZManagedObjectContext(std::shared_ptr<DIZPersistentStoreCoordinator> coordinator)
    : coordinator_(std::move(coordinator)) {
  if (coordinator_) loadFromStore(false);
}

DIZManagedObjectContext::~DIZManagedObjectContext() {
  // Relationships hold their objects strongly; break the cycles. Whoever
  // still holds an object reads no secret of it.
  for (auto& [pk, object] : objects_) {
    object->primitiveClear();
    object->clearSecrets();
    // A surviving object no longer reports changes to this destroyed context.
    object->context_ = nullptr;
  }
}

const DIZManagedObjectModel& DIZManagedObjectContext::model() const {
  return coordinator_ ? coordinator_->model() : DIZManagedObjectModel::zuzozev();
}

DIZManagedObjectContext::ObjectPtr DIZManagedObjectContext::registerObject(const std::string& entityName,
                                                                           int64_t primaryKey) {
  const auto* entity = model().entity(entityName);
  if (!entity) return nullptr;
  const std::string store = coordinator_ ? coordinator_->storeIdentifier() : kMemoryStore;
  auto object = std::make_shared<DIZManagedObject>(*entity, DIZManagedObjectID{store, entityName, primaryKey});
  object->context_ = this;
  // The map is keyed by primary key alone; registering a key already present replaces that object.
  objects_[primaryKey] = object;
  return object;
}

DIZManagedObjectContext::ObjectPtr DIZManagedObjectContext::insertNewObject(const std::string& entityName) {
  if (!model().entity(entityName)) return nullptr;
  const int64_t pk = coordinator_ ? coordinator_->newPrimaryKey() : ++memoryKeys_;
  auto object = registerObject(entityName, pk);
  // Inserted objects are written whole on save, so objectDidChange never adds them to updated_.
  inserted_.insert(object.get());
  return object;
}

std::optional<std::vector<DIZManagedObjectContext::ObjectPtr>> DIZManagedObjectContext::fetch(
    const std::string& entityName, platform::Error* error) {
  if (failFetch_) {
    failFetch_ = false;
    fail(error, kFetchFailed, "the fetch could not be run");
    return std::nullopt;
  }
  if (!model().entity(entityName)) {
    fail(error, kFetchFailed, "no entity named " + entityName);
    return std::nullopt;
  }
  std::vector<ObjectPtr> out;
  for (const auto& [pk, object] : objects_)
    if (object->entityName() == entityName) out.push_back(object);
  return out;
}

std::optional<std::vector<DIZManagedObjectContext::ObjectPtr>> DIZManagedObjectContext::fetch(
    const std::string& entityName, const DIZPredicate& predicate, platform::Error* error) {
  auto all = fetch(entityName, error);
  // A failed fetch returns nothing and leaves its error set; the predicate only filters a
  // successful one.
  if (all) std::erase_if(*all, [&](const ObjectPtr& o) { return !predicate.evaluate(*o); });
  return all;
}

DIZManagedObjectContext::ObjectPtr DIZManagedObjectContext::existingObjectWithID(
    const DIZManagedObjectID& objectID) const {
  auto it = objects_.find(objectID.primaryKey);
  if (it == objects_.end() || !(it->second->objectID() == objectID)) return nullptr;
  return it->second;
}

void DIZManagedObjectContext::objectDidChange(DIZManagedObject* object) {
  // Changes while loading, to a deleted object, or to one inserted since the last save record
  // nothing.
  if (loading_ || object->deleted_ || inserted_.count(object)) return;
  updated_.insert(object);
}

void DIZManagedObjectContext::detach(DIZManagedObject& object) {
  // Out of every relationship on the other side, then out of the context.
  for (const auto& r : object.entity().relationships) {
    for (const auto& target : object.toMany(r.name))
      if (!r.inverse.empty()) target->primitiveRemove(r.inverse, &object);
  }
  // Second pass: relationships without an inverse that lead to this entity are found by scanning
  // every holder object, so the cost grows with the number of objects.
  for (const auto& owner : model().entities()) {
    for (const auto& r : owner.relationships) {
      if (!r.inverse.empty() || r.destination != object.entityName()) continue;
      for (const auto& [pk, holder] : objects_)
        if (holder->entityName() == owner.name) holder->primitiveRemove(r.name, &object);
    }
  }
}

void DIZManagedObjectContext::deleteObject(const ObjectPtr& object) {
  if (!object || object->context_ != this || object->deleted_) return;
  // Marked deleted first, so a cascade cycle that comes back here stops, and the object's own
  // changes while detaching go unrecorded.
  object->deleted_ = true;
  // Cascade targets are collected before detach and primitiveClear empty the lists.
  std::vector<ObjectPtr> cascade;
  for (const auto& r : object->entity().relationships)
    if (r.deleteRule == DIZDeleteRule::Cascade)
      for (const auto& target : object->toMany(r.name)) cascade.push_back(target);
  detach(*object);
  object->primitiveClear();
  object->clearSecrets();  // whoever still holds the object (the selected place, the gateway found) reads none
  const int64_t pk = object->objectID().primaryKey;
  objects_.erase(pk);
  // An object inserted since the last save never reached the store, so it is not listed for
  // deletion; droppedInsert_ records instead that one was dropped.
  if (inserted_.erase(object.get())) {
    droppedInsert_ = true;
  } else {
    updated_.erase(object.get());
    deleted_[pk] = object->objectID();
  }
  for (const auto& target : cascade) deleteObject(target);
}

bool DIZManagedObjectContext::save(platform::Error* error) { return saveWith(false, error); }

bool DIZManagedObjectContext::saveUnderNewKey(platform::Error* error) { return saveWith(true, error); }

bool DIZManagedObjectContext::saveWith(bool newKey, platform::Error* error) {
  if (failSave_) {
    failSave_ = false;
    fail(error, kSaveFailed, "the save could not be written");
    return false;
  }
  // With nothing changed, a plain save succeeds without touching the store; a save under a new key
  // always writes.
  if (!hasChanges() && !newKey) return true;
  if (!coordinator_) {
    fail(error, kSaveFailed, "the store is not open");
    return false;
  }
  std::vector<const DIZManagedObject*> changed;
  platform::Value::Array inserted, updated, deleted;
  for (const auto& [pk, object] : objects_) {
    if (inserted_.count(object.get())) {
      changed.push_back(object.get());
      inserted.emplace_back(object->objectID().URIRepresentation());
    } else if (updated_.count(object.get())) {
      changed.push_back(object.get());
      updated.emplace_back(object->objectID().URIRepresentation());
    }
  }
  std::vector<DIZManagedObjectID> gone;
  for (const auto& [pk, id] : deleted_) {
    gone.push_back(id);
    deleted.emplace_back(id.URIRepresentation());
  }
  // On a failed write the change sets are kept, so the next save tries them again.
  if (!(newKey ? coordinator_->writeUnderNewKey(changed, gone, error) : coordinator_->write(changed, gone, error)))
    return false;
  inserted_.clear();
  updated_.clear();
  deleted_.clear();
  droppedInsert_ = false;
  ++saves_;
  platform::NotificationCenter::defaultCenter().post(kDidSaveNotification,
                                                     {{kInsertedObjectsKey, std::move(inserted)},
                                                      {kUpdatedObjectsKey, std::move(updated)},
                                                      {kDeletedObjectsKey, std::move(deleted)}},
                                                     this);
  return true;
}

void DIZManagedObjectContext::mergeChangesFromContextDidSaveNotification(const platform::Notification& notification) {
  // Its own save is ignored, since the store already matches it.
  if (notification.object == this || !coordinator_) return;
  loadFromStore(true);
}

void DIZManagedObjectContext::loadFromStore(bool keepLocalChanges) {
  platform::Error error;
  auto snapshot = coordinator_->readAll(&error);
  if (!snapshot) {
    platform::Log::write("mesh store", "the store could not be read: " + error.localizedDescription());
    return;
  }
  // loading_ stops objectDidChange from recording the rebuild as local edits.
  loading_ = true;
  std::set<int64_t> stored;
  for (auto& row : snapshot->rows) {
    stored.insert(row.primaryKey);
    // Objects deleted here but not yet saved are not brought back by their stored rows.
    if (deleted_.count(row.primaryKey)) continue;
    auto it = objects_.find(row.primaryKey);
    ObjectPtr object = it != objects_.end() ? it->second : registerObject(row.entityName, row.primaryKey);
    if (!object) continue;
    // Values of locally changed objects survive a merge; on the first load every object takes its
    // row.
    if (!keepLocalChanges || !isLocallyChanged(object.get())) {
      object->clearSecrets();  // the values it held go cleared
      object->values_ = std::move(row.values);
    }
  }
  coordinator_->clearSecrets(*snapshot);  // what no object took
  // Objects another context deleted leave; relationships are read anew.
  for (auto it = objects_.begin(); it != objects_.end();) {
    DIZManagedObject* object = it->second.get();
    if (!stored.count(it->first) && !inserted_.count(object)) {
      detach(*object);
      object->primitiveClear();
      object->deleted_ = true;
      updated_.erase(object);
      it = objects_.erase(it);
    } else {
      // Relationships of unchanged objects are emptied to be rebuilt from the rows; locally
      // changed ones keep theirs.
      if (!isLocallyChanged(object)) object->primitiveClear();
      ++it;
    }
  }
  auto find = [&](int64_t pk) -> ObjectPtr {
    auto it = objects_.find(pk);
    return it == objects_.end() ? nullptr : it->second;
  };
  const auto& model = this->model();
  for (const auto& row : snapshot->rows) {
    ObjectPtr object = find(row.primaryKey);
    if (!object) continue;
    // Each to-one row sets this side and its inverse, skipping either side that is locally
    // changed; a to-many inverse gains the object through primitiveAdd, which ignores repeats.
    for (const auto& [name, targetKey] : row.toOne) {
      ObjectPtr target = find(targetKey);
      const auto* r = object->entity().relationship(name);
      if (!target || !r || target->entityName() != r->destination) continue;
      if (!isLocallyChanged(object.get())) object->relations_[name] = DIZManagedObject::Targets::of(target);
      if (const auto* inverse = model.inverseOf(*r); inverse && !isLocallyChanged(target.get())) {
        if (inverse->toMany)
          target->primitiveAdd(inverse->name, object);
        else
          target->relations_[inverse->name] = DIZManagedObject::Targets::of(object);
      }
    }
  }
  for (const auto& join : snapshot->joins) {
    ObjectPtr source = find(join.source), target = find(join.target);
    if (!source || !target || source->entityName() != join.entity->name ||
        target->entityName() != join.relationship->destination)
      continue;
    // Join rows fill to-many relationships on both sides; repeats are ignored by the member sets.
    source->primitiveAdd(join.relationship->name, target);
    if (!join.relationship->inverse.empty()) target->primitiveAdd(join.relationship->inverse, source);
  }
  loading_ = false;
}
