/*
 * Keeps a list of observers, each with a token, a name filter and a callback, and calls the
 * matching ones when a name is posted. Every member locks the one mutex in Impl; post copies the
 * matching callbacks under it and calls them after releasing it, so a callback may add, remove or
 * post in turn.
 */
#include "platform/NotificationCenter.hpp"

#include <memory>
#include <mutex>
#include <vector>

#include "platform/Singletons.hpp"

namespace platform {

struct NotificationCenter::Impl {
  struct Entry {
    Token token;
    std::string name;  // empty: every notification
    std::shared_ptr<const Observer> observer;
  };
  mutable std::mutex mutex;
  std::vector<Entry> entries;  // in the order observers were added
  Token nextToken = 1;
};

NotificationCenter::NotificationCenter() : impl_(new Impl) {}
NotificationCenter::~NotificationCenter() { delete impl_; }

NotificationCenter& NotificationCenter::defaultCenter() { return ResettableSingleton<NotificationCenter>::get(); }

NotificationCenter::Token NotificationCenter::addObserver(const std::string& name, Observer observer) {
  // Held through a shared pointer so that post can keep a callback alive and call it even if it is
  // removed while post runs.
  auto shared = std::make_shared<const Observer>(std::move(observer));
  std::lock_guard lock(impl_->mutex);
  Token token = impl_->nextToken++;
  impl_->entries.push_back({token, name, std::move(shared)});
  return token;
}

// An unknown or already removed token leaves the list unchanged.
void NotificationCenter::removeObserver(Token token) {
  std::shared_ptr<const Observer> dropped;  // destroyed after the lock
  std::lock_guard lock(impl_->mutex);
  for (auto it = impl_->entries.begin(); it != impl_->entries.end(); ++it) {
    if (it->token == token) {
      dropped = std::move(it->observer);
      impl_->entries.erase(it);
      return;
    }
  }
}

void NotificationCenter::post(const std::string& name, Value::Map userInfo, const void* object) {
  // Observers run without the lock: they may add, remove or post.
  std::vector<std::shared_ptr<const Observer>> targets;
  {
    std::lock_guard lock(impl_->mutex);
    for (const auto& e : impl_->entries)
      if (e.name.empty() || e.name == name) targets.push_back(e.observer);
  }
  if (targets.empty()) return;
  const Notification note{name, std::move(userInfo), object};
  for (const auto& observer : targets)
    if (*observer) (*observer)(note);
}

// Counts exact name matches only: an observer added with an empty name is counted by
// observerCount("") and under no other name.
size_t NotificationCenter::observerCount(const std::string& name) const {
  std::lock_guard lock(impl_->mutex);
  size_t count = 0;
  for (const auto& e : impl_->entries)
    if (e.name == name) ++count;
  return count;
}

}  // namespace platform
