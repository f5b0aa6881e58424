/*
 * Keeps a list of named reset callbacks. resetAll copies them newest first under the lock and then
 * runs them unlocked, so later-registered singletons are reset before earlier ones. Registration
 * always returns true.
 */
#include "platform/Singletons.hpp"

#include <mutex>
#include <vector>

namespace platform {
namespace {
struct Registry {
  std::mutex mutex;
  std::vector<std::pair<std::string, std::function<void()>>> resets;
};
Registry& registry() {
  static Registry r;
  return r;
}
}  // namespace

bool Singletons::registerReset(const std::string& name, std::function<void()> reset) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.resets.emplace_back(name, std::move(reset));
  return true;
}

void Singletons::resetAll() {
  std::vector<std::function<void()>> resets;
  {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // Only the callbacks are copied; the names are not used here.
    for (auto it = r.resets.rbegin(); it != r.resets.rend(); ++it) resets.push_back(it->second);
  }
  // Run outside the lock: a destructor may touch another singleton.
  for (auto& reset : resets) reset();
}

}  // namespace platform
