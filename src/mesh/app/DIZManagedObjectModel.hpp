#pragma once
// The entity model of the mesh place store ("ZUZozev"): each entity's
// attributes with their kind, and its relationships with their target,
// cardinality, inverse and delete rule. The store's tables, the object
// graph's inverse bookkeeping and the enciphering of secrets all read this
// one description. Immutable after construction; any thread may read it.
#include <optional>
#include <string>
#include <vector>

enum class DIZAttributeKind { Number, Bytes, Text, Date };

struct DIZAttributeDescription {
  std::string name;
  DIZAttributeKind kind;
  // Kept enciphered on disk (keys and pass phrases); clear in memory.
  bool secret = false;
};

enum class DIZDeleteRule { Nullify, Cascade };

struct DIZRelationshipDescription {
  std::string name;
  std::string destination;
  bool toMany = false;
  std::string inverse;  // empty: no inverse
  DIZDeleteRule deleteRule = DIZDeleteRule::Nullify;
};

struct DIZEntityDescription {
  std::string name;
  std::vector<DIZAttributeDescription> attributes;
  std::vector<DIZRelationshipDescription> relationships;

  const DIZAttributeDescription* attribute(const std::string& key) const;
  const DIZRelationshipDescription* relationship(const std::string& key) const;
};

class DIZManagedObjectModel {
 public:
  // The mesh place model: places, areas, devices, gateways, settings, users,
  // controllers, events and device events.
  static const DIZManagedObjectModel& zuzozev();

  explicit DIZManagedObjectModel(std::string version, std::vector<DIZEntityDescription> entities);
  const std::string& version() const { return version_; }
  const std::vector<DIZEntityDescription>& entities() const { return entities_; }
  const DIZEntityDescription* entity(const std::string& name) const;
  // The description of `relationship`'s inverse, when it has one.
  const DIZRelationshipDescription* inverseOf(const DIZRelationshipDescription& relationship) const;

 private:
  std::string version_;
  std::vector<DIZEntityDescription> entities_;
};
