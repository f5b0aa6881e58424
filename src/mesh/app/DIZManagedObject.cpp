/*
 * Holds one stored object's attribute values, checked against its entity description, and its
 * relationship targets, and reports every change to the owning context through markChanged. The
 * public relationship setters go through link and unlink, which edit both this side and the
 * inverse via primitiveAdd and primitiveRemove; the primitives alone touch one side. Values of
 * secret attributes are overwritten with the platform clear functions before they are let go.
 * Object ids convert to and from their URI string.
 */
#include "mesh/app/DIZManagedObject.hpp"

#include <algorithm>
#include <charconv>

#include "mesh/app/DIZManagedObjectContext.hpp"
#include "mesh/app/DIZManagedObjectModel.hpp"
#include "platform/SecureClear.hpp"

namespace {

constexpr std::string_view kUriScheme = "x-coredata://";

// A lasting empty list, so toMany can return a reference for a key that has no targets.
const std::vector<DIZManagedObject::Ptr>& noObjects() {
  static const std::vector<DIZManagedObject::Ptr> empty;
  return empty;
}

void clearValue(platform::Value& value) {
  if (auto* bytes = value.asBytes()) platform::clearBytes(*bytes);
  if (auto* text = value.asString()) platform::clearText(*text);
}

bool fitsKind(DIZAttributeKind kind, const platform::Value& v) {
  switch (kind) {
    case DIZAttributeKind::Number:
      return v.isNumber() || v.isBool();
    case DIZAttributeKind::Bytes:
      return v.isBytes();
    case DIZAttributeKind::Text:
      return v.isString();
    case DIZAttributeKind::Date:
      // Dates are kept as numbers; booleans are accepted only for Number.
      return v.isNumber();
  }
  return false;
}

}  // namespace

std::string DIZManagedObjectID::URIRepresentation() const {
  return std::string(kUriScheme) + storeIdentifier + "/" + entityName + "/p" + std::to_string(primaryKey);
}

std::optional<DIZManagedObjectID> DIZManagedObjectID::fromURI(const std::string& uri) {
  if (!uri.starts_with(kUriScheme)) return std::nullopt;
  const std::string rest = uri.substr(kUriScheme.size());
  const auto first = rest.find('/');
  const auto second = first == std::string::npos ? first : rest.find('/', first + 1);
  if (second == std::string::npos || first == 0 || second == first + 1) return std::nullopt;
  const std::string key = rest.substr(second + 1);
  if (key.size() < 2 || key[0] != 'p') return std::nullopt;
  int64_t pk = 0;
  const auto [end, ec] = std::from_chars(key.data() + 1, key.data() + key.size(), pk);
  if (ec != std::errc() || end != key.data() + key.size() || pk <= 0) return std::nullopt;
  return DIZManagedObjectID{rest.substr(0, first), rest.substr(first + 1, second - first - 1), pk};
}

DIZManagedObject::DIZManagedObject(const DIZEntityDescription& entity, DIZManagedObjectID objectID)
    : entity_(&entity), objectID_(std::move(objectID)) {}

const platform::Value& DIZManagedObject::valueForKey(const std::string& key) const {
  // The shared null keeps the returned reference valid for an absent key.
  static const platform::Value null;
  auto it = values_.find(key);
  return it == values_.end() ? null : it->second;
}

bool DIZManagedObject::setValue(const std::string& key, platform::Value value) {
  const auto* attribute = entity_->attribute(key);
  if (!attribute) return false;
  // A secret's copy that is not kept, and the value it replaces, go cleared.
  const bool secret = attribute->secret;
  // The guard runs on every return; on the kept path the value has already been moved into the
  // map, so it sees only what the move left behind.
  const platform::ClearedOnExit cleared{[&value, secret] {
    if (secret) clearValue(value);
  }};
  auto it = values_.find(key);
  if (value.isNull()) {
    // Removing an absent value is no change and marks nothing.
    if (it == values_.end()) return true;
    if (secret) clearValue(it->second);
    values_.erase(it);
    markChanged();
    return true;
  }
  if (!fitsKind(attribute->kind, value)) return false;
  // Normalising first makes true equal a stored 1, so it counts as unchanged.
  if (value.isBool()) value = platform::Value(*value.asBool() ? 1 : 0);
  if (it != values_.end() && it->second == value) return true;
  if (it == values_.end()) {
    values_.emplace(key, std::move(value));
  } else {
    if (secret) clearValue(it->second);
    it->second = std::move(value);
  }
  markChanged();
  return true;
}

const DIZRelationshipDescription* DIZManagedObject::relation(const std::string& key, bool toMany) const {
  const auto* r = entity_->relationship(key);
  return r && r->toMany == toMany ? r : nullptr;
}

DIZManagedObject::Ptr DIZManagedObject::toOne(const std::string& key) const {
  auto it = relations_.find(key);
  return it == relations_.end() || it->second.list.empty() ? nullptr : it->second.list.front();
}

const std::vector<DIZManagedObject::Ptr>& DIZManagedObject::toMany(const std::string& key) const {
  auto it = relations_.find(key);
  return it == relations_.end() ? noObjects() : it->second.list;
}

void DIZManagedObject::setToOne(const std::string& key, const Ptr& target) {
  const auto* r = relation(key, false);
  // A target of the wrong entity is ignored; a null target only unlinks the old one.
  if (!r || (target && target->entityName() != r->destination)) return;
  Ptr old = toOne(key);
  if (old == target) return;
  if (old) unlink(*r, old);
  if (target) link(*r, target);
}

void DIZManagedObject::addObject(const std::string& key, const Ptr& target) {
  const auto* r = relation(key, true);
  if (!r || !target || target->entityName() != r->destination) return;
  link(*r, target);
}

void DIZManagedObject::removeObject(const std::string& key, const Ptr& target) {
  const auto* r = relation(key, true);
  if (!r || !target) return;
  unlink(*r, target);
}

void DIZManagedObject::setToMany(const std::string& key, const std::vector<Ptr>& targets) {
  const auto* r = relation(key, true);
  if (!r) return;
  // A copy, because unlink edits the list this walks.
  const std::vector<Ptr> current = toMany(key);
  for (const auto& old : current)
    if (std::find(targets.begin(), targets.end(), old) == targets.end()) unlink(*r, old);
  for (const auto& target : targets)
    if (target && target->entityName() == r->destination) link(*r, target);
}

void DIZManagedObject::link(const DIZRelationshipDescription& r, const Ptr& target) {
  if (!r.toMany) {
    // A to-one side is emptied before the new target is added, so primitiveAdd then always
    // succeeds for it.
    relations_[r.name] = {};
    markChanged();
  }
  if (!primitiveAdd(r.name, target) && r.toMany) return;
  const auto* inverse = target->entity_->relationship(r.inverse);
  if (!inverse) return;
  if (!inverse->toMany) {
    // The target leaves its previous owner on this side.
    if (Ptr previous = target->toOne(inverse->name); previous && previous.get() != this)
      previous->primitiveRemove(r.name, target.get());
    target->relations_[inverse->name] = {};
  }
  target->primitiveAdd(inverse->name, shared_from_this());
}

void DIZManagedObject::unlink(const DIZRelationshipDescription& r, const Ptr& target) {
  // The inverse is only touched when this side actually held the target.
  if (!primitiveRemove(r.name, target.get())) return;
  if (target->entity_->relationship(r.inverse)) target->primitiveRemove(r.inverse, this);
}

bool DIZManagedObject::primitiveAdd(const std::string& key, const Ptr& target) {
  auto& targets = relations_[key];
  // The member set spares a search of the list for the duplicate check.
  if (!targets.members.insert(target.get()).second) return false;
  targets.list.push_back(target);
  markChanged();
  return true;
}

bool DIZManagedObject::primitiveRemove(const std::string& key, const DIZManagedObject* target) {
  auto it = relations_.find(key);
  if (it == relations_.end()) return false;
  if (!it->second.members.erase(target)) return false;
  auto& list = it->second.list;
  // members and list hold the same targets, so this search finds it.
  list.erase(std::find_if(list.begin(), list.end(), [target](const Ptr& p) { return p.get() == target; }));
  markChanged();
  return true;
}

// Drops every target on this side only, without marking a change or touching any inverse.
void DIZManagedObject::primitiveClear() { relations_.clear(); }

void DIZManagedObject::clearSecrets() { clearSecretValues(*entity_, values_); }

void DIZManagedObject::clearSecretValues(const DIZEntityDescription& entity, platform::Value::Map& values) {
  for (const auto& attribute : entity.attributes) {
    auto it = attribute.secret ? values.find(attribute.name) : values.end();
    if (it == values.end()) continue;
    clearValue(it->second);
    values.erase(it);
  }
}

void DIZManagedObject::markChanged() {
  if (context_) context_->objectDidChange(this);
}
