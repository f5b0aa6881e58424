#pragma once
// One object of the mesh place store: an instance of an entity of the
// "ZUZozev" model with its attribute values and relationships.
//
// Invariants: an attribute holds a value of its declared kind or is absent;
// a relationship with an inverse is always seen the same from both sides
// (adding a device to an area's `devices` puts the area in the device's
// `areas`); a to-many relationship holds each object once. Every change made
// through these accessors marks the object changed in its context, so the
// next save writes it. Main thread only, like the context that owns it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/Value.hpp"

class DIZManagedObjectContext;
struct DIZEntityDescription;
struct DIZRelationshipDescription;

// A store-wide object identifier that survives a restart: the store's
// identifier, the entity and the object's primary key. Its URI form is
// "x-coredata://<store>/<entity>/p<key>".
struct DIZManagedObjectID {
  std::string storeIdentifier;
  std::string entityName;
  int64_t primaryKey = 0;

  std::string URIRepresentation() const;
  static std::optional<DIZManagedObjectID> fromURI(const std::string& uri);
  bool operator==(const DIZManagedObjectID&) const = default;
};

class DIZManagedObject : public std::enable_shared_from_this<DIZManagedObject> {
 public:
  using Ptr = std::shared_ptr<DIZManagedObject>;

  DIZManagedObject(const DIZEntityDescription& entity, DIZManagedObjectID objectID);
  const std::string& entityName() const { return objectID_.entityName; }
  const DIZEntityDescription& entity() const { return *entity_; }
  const DIZManagedObjectID& objectID() const { return objectID_; }
  bool isDeleted() const { return deleted_; }

  // Attributes. An absent value reads as null; setting null removes it.
  // A value of the wrong kind for the attribute, or an unknown key, is
  // refused (false, nothing changes). Booleans are kept as the numbers 0 and 1.
  // A secret attribute's value it lets go (replaced, removed, or refused)
  // is overwritten first.
  const platform::Value& valueForKey(const std::string& key) const;
  bool setValue(const std::string& key, platform::Value value);
  const platform::Value::Map& values() const { return values_; }

  // Relationships, kept in step with their inverse.
  Ptr toOne(const std::string& key) const;
  void setToOne(const std::string& key, const Ptr& target);
  const std::vector<Ptr>& toMany(const std::string& key) const;
  void addObject(const std::string& key, const Ptr& target);
  void removeObject(const std::string& key, const Ptr& target);
  void setToMany(const std::string& key, const std::vector<Ptr>& targets);

  // Overwrites and removes the values of the entity's secret attributes in
  // `values` (values read from the store before an object takes them).
  static void clearSecretValues(const DIZEntityDescription& entity, platform::Value::Map& values);

 private:
  friend class DIZManagedObjectContext;

  const DIZRelationshipDescription* relation(const std::string& key, bool toMany) const;
  void link(const DIZRelationshipDescription& r, const Ptr& target);
  void unlink(const DIZRelationshipDescription& r, const Ptr& target);
  // Raw edits of one side, marking the object changed but leaving the inverse alone.
  bool primitiveAdd(const std::string& key, const Ptr& target);
  bool primitiveRemove(const std::string& key, const DIZManagedObject* target);
  void primitiveClear();
  // Overwrites and removes the values of its secret attributes (keys, pass
  // phrases): a deleted object keeps none of them.
  void clearSecrets();
  void markChanged();

  const DIZEntityDescription* entity_;
  DIZManagedObjectID objectID_;
  platform::Value::Map values_;
  // One relationship's targets in their order, with the set of them, so that a
  // to-many relationship of thousands of records grows in linear time.
  struct Targets {
    std::vector<Ptr> list;
    std::unordered_set<const DIZManagedObject*> members;
    static Targets of(const Ptr& target) { return {{target}, {target.get()}}; }
  };
  std::map<std::string, Targets> relations_;
  DIZManagedObjectContext* context_ = nullptr;
  bool deleted_ = false;
};
