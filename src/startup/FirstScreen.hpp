#pragma once
// The first screen of a launch with a stored user, chosen by the user default
// "view.type" (compared as exact text) from the storyboard "Main":
//
//   view.type        scene                               installed as
//   "electrician"    ElectricianVerifyViewController     root of a navigation controller
//   "verify"         OtpVerificationViewController       root of a navigation controller
//   "configuration"  ConfigurationViewController         root of a navigation controller
//   "homeName"       HomeNameViewController              root of a navigation controller
//   "zone"           HomeTabBarController                the window's root itself
//   anything else    LoginViewController                 root of a navigation controller
//
// A launch without a stored user always shows the login screen; the home
// shows only with its place in the cache (AppDelegate::showFirstScreen).
#include <memory>
#include <string>

#include "platform/ui/ViewController.hpp"

namespace platform::ui {
class Window;
}

struct FirstScreen {
  static constexpr const char* kLoginScene = "LoginViewController";
  static constexpr const char* kHomeScene = "HomeTabBarController";

  std::string scene;
  bool insideNavigation = true;

  // The table's row for a view.type value.
  static FirstScreen forViewType(const std::string& viewType);

  // Makes the scene from the storyboard "Main" and installs it as the row
  // says, then makes the window key and visible; when the scene cannot be
  // made nothing is installed and the window keeps what it had. Returns
  // whether a screen was installed.
  bool install(platform::ui::Window& window) const;
};
