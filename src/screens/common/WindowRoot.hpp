#pragma once
// The application delegate's window, as the screens that restart a flow use
// it: they make a new root screen for it and make it key and visible. Main
// thread only.
#include <memory>

#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

// The application delegate's window, or null (no delegate, no window).
std::shared_ptr<platform::ui::Window> applicationWindow();

// Makes `root` the window's root screen and the window key and visible.
// False, changing nothing, when there is no root or no window.
bool makeWindowRoot(const std::shared_ptr<platform::ui::ViewController>& root);

// `screen` inside a new navigation controller, as the window's root.
bool makeWindowRootInNavigation(const std::shared_ptr<platform::ui::ViewController>& screen);
