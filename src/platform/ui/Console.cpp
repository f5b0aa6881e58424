/*
 * Collects debug console lines behind one mutex on a resettable shared instance. print appends the
 * line and, when echo is set, also writes it to the log channel "console" while still holding the
 * lock.
 */
#include "platform/ui/Console.hpp"

#include "platform/Log.hpp"
#include "platform/Singletons.hpp"

namespace platform::ui {

Console& Console::shared() { return ResettableSingleton<Console>::get(); }

void Console::print(const std::string& line) {
  std::lock_guard lock(mutex_);
  lines_.push_back(line);
  if (echo_) Log::write("console", line);
}

std::vector<std::string> Console::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

void Console::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

void Console::setEcho(bool echo) {
  std::lock_guard lock(mutex_);
  echo_ = echo;
}

}  // namespace platform::ui
