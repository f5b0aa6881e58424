/*
 * Clamps values into the range and plays a drag as touch down, value change and touch up, with the
 * slider highlighted during the change.
 */
#include "platform/ui/Slider.hpp"

#include <algorithm>

namespace platform::ui {

// The upper bound is never below minimumValue, so a backwards range (min 5, max 1) pins the value
// at 5.
void Slider::setValue(float value, bool) { value_ = std::clamp(value, minimumValue, std::max(minimumValue, maximumValue)); }

ImagePtr Slider::thumbImage(ControlState state) const {
  auto it = thumbImages_.find(state);
  return it == thumbImages_.end() ? nullptr : it->second;
}

bool Slider::slide(float to) {
  if (!isInteractable()) return false;
  auto keep = weak_from_this().lock();
  setHighlighted(true);
  sendActions(TouchDown);
  setValue(to);
  sendActions(ValueChanged);
  setHighlighted(false);
  sendActions(TouchUpInside);
  return true;
}

}  // namespace platform::ui
