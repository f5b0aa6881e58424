/*
 * Keeps one process-wide, mutex-guarded map from nib names to view factories. Registering a null
 * factory removes the name, and instantiating copies the factory under the lock, then runs it.
 */
#include "platform/ui/Nib.hpp"

#include <map>
#include <mutex>

#include "platform/ui/View.hpp"

namespace platform::ui {
namespace {

struct NibRegistry {
  std::mutex mutex;
  std::map<std::string, Nib::Factory> nibs;
};

NibRegistry& nibRegistry() {
  static NibRegistry r;
  return r;
}

}  // namespace

void Nib::registerNib(const std::string& name, Factory factory) {
  auto& r = nibRegistry();
  std::lock_guard lock(r.mutex);
  if (factory) {
    r.nibs[name] = std::move(factory);
  } else {
    r.nibs.erase(name);
  }
}

void Nib::unregisterNib(const std::string& name) { registerNib(name, nullptr); }

bool Nib::exists(const std::string& name) {
  auto& r = nibRegistry();
  std::lock_guard lock(r.mutex);
  return r.nibs.count(name) > 0;
}

// The factory runs after the lock is released, so it may itself register or instantiate nibs
// without deadlocking on the non-recursive mutex.
std::shared_ptr<View> Nib::instantiate(const std::string& name) {
  Factory factory;
  {
    auto& r = nibRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.nibs.find(name);
    if (it == r.nibs.end()) return nullptr;
    factory = it->second;
  }
  auto view = factory();
  if (view) view->awakeFromNib();
  return view;
}

}  // namespace platform::ui
