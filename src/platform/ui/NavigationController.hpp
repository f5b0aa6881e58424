#pragma once
// A navigation stack: push and pop (with the animated flag recorded), pop to
// a screen or to the root, replace the stack, and the navigation bar, hidden
// or shown. The top screen is the one in view; the bar shows its navigation
// item. The stack is the controller's children, bottom first.
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/AttributedString.hpp"
#include "platform/ui/ViewController.hpp"

namespace platform::ui {

class NavigationBar : public View {
 public:
  NavigationBar() : View(Rect{0, 0, 375, 44}) {}
  const char* kind() const override { return "NavigationBar"; }
  std::optional<Color> barTintColor;
  TextAttributes titleTextAttributes;
  bool isTranslucent = true;
  bool prefersLargeTitles = false;
  ImagePtr backgroundImage, shadowImage;
};

class NavigationController : public ViewController {
 public:
  NavigationController();
  explicit NavigationController(ViewControllerPtr root);
  const char* kind() const override { return "NavigationController"; }

  const std::vector<ViewControllerPtr>& viewControllers() const { return children(); }
  ViewControllerPtr topViewController() const;
  // The top screen, or what it (or this controller) presents.
  ViewControllerPtr visibleViewController() const;

  // Pushing a screen that is already on a stack is refused (console message).
  void pushViewController(ViewControllerPtr controller, bool animated);
  // Pops the top screen unless it is the root; returns it.
  ViewControllerPtr popViewController(bool animated);
  // Pops the screens above `controller` (which must be on the stack); returns them.
  std::vector<ViewControllerPtr> popToViewController(const ViewController* controller, bool animated);
  std::vector<ViewControllerPtr> popToRootViewController(bool animated);
  void setViewControllers(std::vector<ViewControllerPtr> controllers, bool animated);
  // Whether the last push, pop or stack change was animated.
  bool lastTransitionAnimated() const { return lastAnimated_; }

  NavigationBar& navigationBar() { return *bar_; }
  const std::shared_ptr<NavigationBar>& navigationBarView() const { return bar_; }
  bool isNavigationBarHidden() const { return bar_->isHidden(); }
  void setNavigationBarHidden(bool hidden, bool animated = false);
  bool interactivePopGestureEnabled = true;
  // The swipe from the screen's left edge a phone offers on every stack, also
  // where the bar (and so its back button) is hidden: pops the top screen,
  // animated. Nothing happens, and false comes back, when the gesture is off,
  // the top screen is the root or its item hides the back button.
  bool canSwipeFromEdge() const;
  bool swipeFromEdge();

  void loadView() override;
  std::vector<ViewController*> appearanceChildren() const override;

 private:
  // Replaces the stack, moving the old top out of view and the new top in.
  void changeStack(std::vector<ViewControllerPtr> stack, bool animated);

  std::shared_ptr<NavigationBar> bar_;
  bool lastAnimated_ = false;
};

}  // namespace platform::ui
