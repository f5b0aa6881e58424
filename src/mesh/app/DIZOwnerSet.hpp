#pragma once
// Owners that each want something switched on (the radio's scan, the mesh
// library's discovery reports): the thing is on while at least one owner
// wants it, and each owner counts once however often it asks. Main thread.
#include <optional>
#include <set>

class DIZOwnerSet {
 public:
  // Adds (`want`) or removes `owner`. The set's new wish when it changed
  // between empty and not empty; nothing otherwise.
  std::optional<bool> update(bool want, const void* owner) {
    const bool wasEmpty = owners_.empty();
    if (want)
      owners_.insert(owner);
    else
      owners_.erase(owner);
    if (wasEmpty == owners_.empty()) return std::nullopt;
    return !owners_.empty();
  }
  bool empty() const { return owners_.empty(); }
  size_t size() const { return owners_.size(); }
  size_t count(const void* owner) const { return owners_.count(owner); }

 private:
  std::set<const void*> owners_;
};
