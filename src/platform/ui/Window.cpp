/*
 * Keeps a window hidden until it is shown, and keeps its root controller's appearance calls in
 * step with that: setRootViewController and setHidden send them only around a change the window
 * actually shows. Showing a window adds it to the application's windows, and makeKey makes it the
 * application's key window; both need the window held by a shared_ptr.
 */
#include "platform/ui/Window.hpp"

#include "platform/ui/Application.hpp"
#include "platform/ui/Screen.hpp"

namespace platform::ui {

Window::Window() : Window(Screen::main().bounds()) {}

// View's own setHidden is called here, so a new window is neither added to the application nor
// sends any appearance calls.
Window::Window(const Rect& frame) : View(frame) { View::setHidden(true); }

Window::~Window() = default;

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
  if (controller == root_) return;
  auto old = root_;
  const bool visible = !isHidden();
  if (controller) controller->loadViewIfNeeded();
  if (visible && old) old->beginAppearanceTransition(false, false);
  if (visible && controller) controller->beginAppearanceTransition(true, false);
  if (old) {
    // The old root's view, and the views of what it presents, leave the window.
    for (auto c = old; c; c = c->presentedViewController()) {
      if (auto v = c->viewIfLoaded(); v && v->superview() == this) v->removeFromSuperview();
    }
  }
  root_ = controller;
  if (controller) {
    auto v = controller->view();
    v->setFrame(bounds());
    // Index 0 puts the root's view below whatever the window already holds.
    insertSubview(v, 0);
  }
  if (visible && old) old->endAppearanceTransition();
  if (visible && controller) controller->endAppearanceTransition();
}

void Window::makeKeyAndVisible() {
  makeKey();
  setHidden(false);
}

void Window::makeKey() {
  auto self = std::static_pointer_cast<Window>(shared_from_this());
  Application::shared().makeKeyWindow(self);
}

bool Window::isKeyWindow() const { return Application::shared().keyWindow().get() == this; }

void Window::setHidden(bool hidden) {
  if (hidden == isHidden()) return;
  View::setHidden(hidden);
  if (!hidden) Application::shared().addWindow(std::static_pointer_cast<Window>(shared_from_this()));
  if (root_) {
    root_->beginAppearanceTransition(!hidden, false);
    root_->endAppearanceTransition();
  }
}

std::shared_ptr<ViewController> Window::topPresentedController() const {
  auto top = root_;
  while (top) {
    auto next = top->presentedViewController();
    // A controller that lists itself as presented ends the walk instead of looping forever.
    if (!next || next == top) break;
    top = next;
  }
  return top;
}

}  // namespace platform::ui
