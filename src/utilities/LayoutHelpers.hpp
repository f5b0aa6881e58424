#pragma once
// Navigation, constraint and layout helpers. Main thread only.
#include <memory>

#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/View.hpp"

// Pops to the screen nearest the top of the stack that is a `Screen` (or
// derives from it), animated as asked; nothing when there is none.
template <typename Screen>
void popToViewController(platform::ui::NavigationController& navigation, bool animated) {
  const auto stack = navigation.viewControllers();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    if (dynamic_cast<Screen*>(it->get())) {
      navigation.popToViewController(it->get(), animated);
      return;
    }
  }
}

// "first.attribute = second.attribute * multiplier + constant".
std::shared_ptr<platform::ui::LayoutConstraint> makeLayoutConstraint(platform::ui::View* first,
                                                                     platform::ui::LayoutAttribute firstAttribute,
                                                                     platform::ui::View* second,
                                                                     platform::ui::LayoutAttribute secondAttribute,
                                                                     double multiplier = 1, double constant = 0);

// Adds `subview`; with `pin`, adds to `view` four constraints making the
// subview's top, bottom, leading and trailing equal to the view's (or, with
// `toMargins`, to its margins).
void addPinnedSubview(platform::ui::View& view, const std::shared_ptr<platform::ui::View>& subview, bool pin,
                      bool toMargins);

// Adds to `view` a constraint of its own height (constant 0 until the screen
// sets it) and returns it, for a screen to keep as an outlet.
std::shared_ptr<platform::ui::LayoutConstraint> addHeightConstraint(platform::ui::View& view);

// The height in points of a form's scrolling content (the sign-in and
// one-time-password screens) in a view `viewHeight` points tall: 75 points
// less, and a further 50 less on a phone with a notch (hasNotch()).
double formContentHeight(double viewHeight);
