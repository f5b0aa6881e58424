/*
 * Turns a stored view type into a storyboard scene plus whether it sits inside a navigation
 * controller, and installs that choice as the window's root.
 */
#include "startup/FirstScreen.hpp"

#include <array>
#include <utility>

#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Storyboard.hpp"
#include "platform/ui/Window.hpp"

namespace {

struct Row {
  const char* viewType;
  const char* scene;
  bool insideNavigation;
};

constexpr std::array<Row, 5> kRows{{
    {"electrician", "ElectricianVerifyViewController", true},
    {"verify", "OtpVerificationViewController", true},
    {"configuration", "ConfigurationViewController", true},
    {"homeName", "HomeNameViewController", true},
    {"zone", FirstScreen::kHomeScene, false},
}};

}  // namespace

FirstScreen FirstScreen::forViewType(const std::string& viewType) {
  // Rows are compared by exact text in order; "Zone" matches none, since case differs, and gives
  // the login scene inside navigation.
  for (const auto& row : kRows) {
    if (viewType == row.viewType) return {row.scene, row.insideNavigation};
  }
  return {kLoginScene, true};
}

bool FirstScreen::install(platform::ui::Window& window) const {
  auto screen = platform::ui::Storyboard::main().instantiateViewController(scene);
  // A scene that cannot be made returns early: the old root stays and the window is not made key.
  if (!screen) return false;
  if (insideNavigation) {
    window.setRootViewController(std::make_shared<platform::ui::NavigationController>(std::move(screen)));
  } else {
    window.setRootViewController(std::move(screen));
  }
  window.makeKeyAndVisible();
  return true;
}
