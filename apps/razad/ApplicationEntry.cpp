/*
 * Builds the application's delegate: a fresh AppDelegate behind a shared pointer.
 */
#include "apps/razad/ApplicationEntry.hpp"

#include "startup/AppDelegate.hpp"

namespace razad {

std::shared_ptr<platform::ui::ApplicationDelegate> makeApplicationDelegate() {
  return std::make_shared<AppDelegate>();
}

}  // namespace razad
