/*
 * Finds the application delegate's window and installs a new root screen on it: either the given
 * controller, or that controller wrapped in a fresh navigation controller.
 */
#include "screens/common/WindowRoot.hpp"

#include "platform/ui/Application.hpp"
#include "platform/ui/NavigationController.hpp"

using namespace platform::ui;

std::shared_ptr<Window> applicationWindow() {
  auto delegate = Application::shared().delegate();
  return delegate ? delegate->window : nullptr;
}

bool makeWindowRoot(const std::shared_ptr<ViewController>& root) {
  auto window = applicationWindow();
  // Both are checked before anything is set, so a failure leaves the current root untouched.
  if (!root || !window) return false;
  window->setRootViewController(root);
  window->makeKeyAndVisible();
  return true;
}

bool makeWindowRootInNavigation(const std::shared_ptr<ViewController>& screen) {
  if (!screen) return false;
  return makeWindowRoot(std::make_shared<NavigationController>(screen));
}
