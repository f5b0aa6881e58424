#include "apps/razad/ApplicationEntry.hpp"

#include "apps/razad/DemoApp.hpp"

namespace razad {

std::shared_ptr<platform::ui::ApplicationDelegate> makeApplicationDelegate() {
  return std::make_shared<DemoAppDelegate>();
}

}  // namespace razad
