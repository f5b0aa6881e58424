/*
 * Keeps weakly held screens in a stack keyed by address: hear moves a screen to the top, leave
 * removes it by address, and lock returns the topmost one still alive.
 */
#include "connectivity/StatusListeners.hpp"

#include <algorithm>

void StatusListeners::dropGone() {
  std::erase_if(screens_, [](const Entry& entry) { return entry.screen.expired(); });
}

void StatusListeners::hear(const std::weak_ptr<StatusMessageDelegate>& screen) {
  dropGone();
  auto shown = screen.lock();
  if (!shown) return;
  leave(shown.get());
  screens_.push_back({shown.get(), screen});
}

void StatusListeners::leave(const StatusMessageDelegate* screen) {
  dropGone();
  std::erase_if(screens_, [screen](const Entry& entry) { return entry.key == screen; });
}

std::shared_ptr<StatusMessageDelegate> StatusListeners::lock() const {
  for (auto entry = screens_.rbegin(); entry != screens_.rend(); ++entry)
    if (auto screen = entry->screen.lock()) return screen;
  return nullptr;
}
