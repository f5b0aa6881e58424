/*
 * Thin wrappers over the platform's layout constraints for pinning subviews and sizing form
 * content. Each helper adds its constraints to the view it is given and keeps nothing itself.
 */
#include "utilities/LayoutHelpers.hpp"

#include <array>

#include "utilities/DeviceNotch.hpp"

using namespace platform::ui;

std::shared_ptr<LayoutConstraint> makeLayoutConstraint(View* first, LayoutAttribute firstAttribute, View* second,
                                                       LayoutAttribute secondAttribute, double multiplier,
                                                       double constant) {
  // The relation is always Equal. With a null second view and NotAnAttribute, as
  // addHeightConstraint uses, the constraint reduces to "first.attribute = constant".
  return LayoutConstraint::make(first, firstAttribute, LayoutRelation::Equal, second, secondAttribute, multiplier,
                                constant);
}

void addPinnedSubview(View& view, const std::shared_ptr<View>& subview, bool pin, bool toMargins) {
  // A null subview adds nothing, not even the subview.
  if (!subview) return;
  view.addSubview(subview);
  if (!pin) return;
  // Each pair is the subview's attribute and the attribute of `view` it is tied to.
  const std::array<std::pair<LayoutAttribute, LayoutAttribute>, 4> edges = {{
      {LayoutAttribute::Top, toMargins ? LayoutAttribute::TopMargin : LayoutAttribute::Top},
      {LayoutAttribute::Bottom, toMargins ? LayoutAttribute::BottomMargin : LayoutAttribute::Bottom},
      {LayoutAttribute::Leading, toMargins ? LayoutAttribute::LeadingMargin : LayoutAttribute::Leading},
      {LayoutAttribute::Trailing, toMargins ? LayoutAttribute::TrailingMargin : LayoutAttribute::Trailing},
  }};
  // The constraints are added to the parent `view`, with multiplier 1 and constant 0, so the edges
  // coincide exactly.
  for (const auto& [own, other] : edges) view.addConstraint(makeLayoutConstraint(subview.get(), own, &view, other));
}

std::shared_ptr<LayoutConstraint> addHeightConstraint(View& view) {
  // The constant starts at 0, so the view is zero points tall until the screen changes the
  // returned constraint.
  auto height = makeLayoutConstraint(&view, LayoutAttribute::Height, nullptr, LayoutAttribute::NotAnAttribute);
  view.addConstraint(height);
  return height;
}

double formContentHeight(double viewHeight) {
  constexpr double kChrome = 75;       // points
  constexpr double kNotchChrome = 50;  // points, beside the notch
  // For example, a view 800 points tall gives 725 without a notch and 675 with one.
  return viewHeight - kChrome - (hasNotch() ? kNotchChrome : 0);
}
