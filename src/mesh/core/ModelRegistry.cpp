/*
 * Keeps models in a list in the order they were added. A map sends each claimed reply opcode to
 * that model's list index, and one optional index marks the default model. An opcode lookup goes
 * through the map and falls back to the default. Each model's instance is fetched through its
 * entry's function on every lookup, so nothing here holds a model object itself.
 */
#include "mesh/core/ModelRegistry.hpp"

#include <algorithm>
#include <stdexcept>

#include "mesh/core/ZUZozevApi.hpp"
#include "platform/Singletons.hpp"

ModelRegistry& ModelRegistry::sharedInstance() { return platform::ResettableSingleton<ModelRegistry>::get(); }

// Every rule is checked before anything changes, so a thrown error leaves the list and the opcode
// map as they were.
void ModelRegistry::addModel(const std::string& name, std::vector<uint16_t> replyOpcodes, Instance instance) {
  if (!instance) throw std::logic_error("model " + name + " added without an instance");
  if (hasModel(name)) throw std::logic_error("model " + name + " added twice");
  for (uint16_t opcode : replyOpcodes)
    if (byOpcode_.count(opcode)) throw std::logic_error("reply opcode claimed twice by " + name);
  // The opcode map stores this position in the list rather than a pointer to the entry.
  size_t index = entries_.size();
  entries_.push_back(Entry{name, std::move(instance)});
  for (uint16_t opcode : replyOpcodes) byOpcode_[opcode] = index;
}

void ModelRegistry::setDefaultModel(const std::string& name) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
  if (it == entries_.end()) throw std::logic_error("default model " + name + " was never added");
  // Only the position is kept, so setting a default does not create the model's instance.
  defaultEntry_ = static_cast<size_t>(it - entries_.begin());
}

ZUZozevApi* ModelRegistry::modelForOpcode(uint16_t opcode) const {
  auto it = byOpcode_.find(opcode);
  if (it != byOpcode_.end()) return &entries_[it->second].instance();
  // An opcode nobody claimed goes to the default model if one was set; with no default, any
  // unclaimed opcode gives null.
  if (defaultEntry_) return &entries_[*defaultEntry_].instance();
  return nullptr;
}

std::vector<ZUZozevApi*> ModelRegistry::models() const {
  std::vector<ZUZozevApi*> list;
  list.reserve(entries_.size());
  for (const auto& e : entries_) list.push_back(&e.instance());
  return list;
}

bool ModelRegistry::hasModel(const std::string& name) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
}
