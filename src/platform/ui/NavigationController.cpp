/*
 * Keeps the navigation stack as this container's children, with the last child on top, and routes
 * every push, pop and replacement through changeStack. changeStack compares the old and new stacks
 * and adds incoming children before any appearance callback. It orders leaving children beneath
 * the new stack and runs appearance transitions only when this controller is visible and the top
 * changes. It then swaps the top's view into this view and removes leaving children last. Only the
 * top child takes part in appearance forwarding.
 */
#include "platform/ui/NavigationController.hpp"

#include <algorithm>

#include "platform/ui/Console.hpp"
#include "platform/ui/Screen.hpp"

namespace platform::ui {

NavigationController::NavigationController() : bar_(std::make_shared<NavigationBar>()) {}

NavigationController::NavigationController(ViewControllerPtr root) : NavigationController() {
  if (root) {
    addChild(root);
    // The root joins the stack at once, with didMove and no appearance transition.
    root->didMove(this);
  }
}

void NavigationController::loadView() {
  setView(std::make_shared<View>(Screen::main().bounds()));
  viewIfLoaded()->addSubview(bar_);
  // Only the top's view is installed; lower screens keep their views out of the hierarchy.
  if (auto top = topViewController()) installChildView(*top);
}

ViewControllerPtr NavigationController::topViewController() const {
  return children().empty() ? nullptr : children().back();
}

ViewControllerPtr NavigationController::visibleViewController() const {
  // A controller presented over this one counts as the visible one.
  if (auto presented = presentedViewController()) return presented;
  return topViewController();
}

std::vector<ViewController*> NavigationController::appearanceChildren() const {
  if (auto top = topViewController()) return {top.get()};
  return {};
}

void NavigationController::changeStack(std::vector<ViewControllerPtr> stack, bool animated) {
  // Keeps this controller alive through the callbacks below; null when no shared_ptr owns it.
  auto keep = weak_from_this().lock();
  lastAnimated_ = animated;
  ViewControllerPtr oldTop = topViewController();
  ViewControllerPtr newTop = stack.empty() ? nullptr : stack.back();
  // A copy, because setChildOrder changes children() below.
  const std::vector<ViewControllerPtr> old = children();

  // Removed screens leave the containment; added ones join it.
  std::vector<ViewControllerPtr> removed;
  for (const auto& c : old) {
    if (std::find(stack.begin(), stack.end(), c) == stack.end()) removed.push_back(c);
  }
  std::vector<ViewControllerPtr> added;
  for (const auto& c : stack) {
    if (std::find(old.begin(), old.end(), c) == old.end()) added.push_back(c);
  }

  // Incoming screens join the containment first, so they find their navigation and tab bar controllers while
  // they load and hear of the transition; leaving ones stay children until the transition has ended.
  for (const auto& c : added) addChild(c);
  for (const auto& c : removed) c->willMove(nullptr);
  // The new stack is in force at once; the leaving screens sit below it until they go.
  std::vector<ViewControllerPtr> order = removed;
  order.insert(order.end(), stack.begin(), stack.end());
  setChildOrder(order);

  const bool visible = isVisible();
  // The new top's view is loaded before its transition begins.
  if (visible && newTop) newTop->loadViewIfNeeded();
  if (visible && oldTop != newTop) {
    if (oldTop) {
      // The flag is true only when the old top leaves the stack, not when a push merely covers it.
      oldTop->movingFromParent_ = std::find(removed.begin(), removed.end(), oldTop) != removed.end();
      oldTop->beginAppearanceTransition(false, animated);
    }
    if (newTop) {
      newTop->movingToParent_ = std::find(added.begin(), added.end(), newTop) != added.end();
      newTop->beginAppearanceTransition(true, animated);
    }
  }

  if (isViewLoaded()) {
    if (oldTop && oldTop != newTop) {
      // The old top's view is removed only while it is still a direct subview of this view.
      if (auto v = oldTop->viewIfLoaded(); v && v->superview() == viewIfLoaded().get()) v->removeFromSuperview();
    }
    if (newTop) installChildView(*newTop);
  }
  for (const auto& c : added) c->didMove(this);
  if (visible && oldTop != newTop) {
    if (oldTop) oldTop->endAppearanceTransition();
    if (newTop) newTop->endAppearanceTransition();
    if (oldTop) oldTop->movingFromParent_ = false;
    if (newTop) newTop->movingToParent_ = false;
  }
  // Leaving screens leave the containment only after the transitions have ended.
  for (const auto& c : removed) c->removeFromParent();
}

void NavigationController::pushViewController(ViewControllerPtr controller, bool animated) {
  if (!controller) return;
  // A controller already inside a container, or presented, is refused with a console message.
  if (controller->parent() || controller->presentingViewController()) {
    Console::shared().print(std::string("Pushing a ") + controller->kind() + " that is already shown is not supported");
    return;
  }
  std::vector<ViewControllerPtr> stack = children();
  stack.push_back(std::move(controller));
  changeStack(std::move(stack), animated);
}

ViewControllerPtr NavigationController::popViewController(bool animated) {
  // The root is never popped; a stack of fewer than two returns null and stays unchanged.
  if (children().size() < 2) return nullptr;
  std::vector<ViewControllerPtr> stack = children();
  ViewControllerPtr top = stack.back();
  stack.pop_back();
  changeStack(std::move(stack), animated);
  return top;
}

bool NavigationController::canSwipeFromEdge() const {
  // There is no swipe on the root screen, or when the top screen hides its back button.
  return interactivePopGestureEnabled && children().size() >= 2 && !children().back()->navigationItem().hidesBackButton;
}

bool NavigationController::swipeFromEdge() { return canSwipeFromEdge() && popViewController(true) != nullptr; }

std::vector<ViewControllerPtr> NavigationController::popToViewController(const ViewController* controller,
                                                                         bool animated) {
  const std::vector<ViewControllerPtr> stack = children();
  auto it = std::find_if(stack.begin(), stack.end(), [&](const auto& c) { return c.get() == controller; });
  if (it == stack.end()) return {};
  std::vector<ViewControllerPtr> popped(it + 1, stack.end());
  // Popping to the current top returns an empty list and changes nothing.
  if (popped.empty()) return {};
  changeStack(std::vector<ViewControllerPtr>(stack.begin(), it + 1), animated);
  return popped;
}

std::vector<ViewControllerPtr> NavigationController::popToRootViewController(bool animated) {
  if (children().empty()) return {};
  return popToViewController(children().front().get(), animated);
}

void NavigationController::setViewControllers(std::vector<ViewControllerPtr> controllers, bool animated) {
  std::vector<ViewControllerPtr> stack;
  for (auto& c : controllers) {
    // Nulls and repeats are dropped, keeping the first occurrence, and controllers held by another
    // container or presented are skipped without a message.
    if (!c || std::find(stack.begin(), stack.end(), c) != stack.end()) continue;
    if ((c->parent() && c->parent() != this) || c->presentingViewController()) continue;
    stack.push_back(c);
  }
  changeStack(std::move(stack), animated);
}

// Shows or hides the bar at once, whatever the animated flag says.
void NavigationController::setNavigationBarHidden(bool hidden, bool) { bar_->setHidden(hidden); }

}  // namespace platform::ui
