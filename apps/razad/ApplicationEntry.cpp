#include "apps/razad/ApplicationEntry.hpp"

#include "app/AppDelegate.hpp"

namespace razad {

std::shared_ptr<platform::ui::ApplicationDelegate> makeApplicationDelegate() {
  return std::make_shared<AppDelegate>();
}

}  // namespace razad
