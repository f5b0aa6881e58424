/*
 * Records where each ripple starts, counts it and adds a scale animation to the layer before
 * handing the tap to Button.
 */
#include "platform/ui/RippleButton.hpp"

namespace platform::ui {

bool RippleButton::tap() { return tapAt({bounds().midX(), bounds().midY()}); }

bool RippleButton::tapAt(Point location) {
  // A button that cannot be reached gets no ripple and no count.
  if (!isInteractable()) return false;
  lastRipple_ = trackTouchLocation ? location : Point{bounds().midX(), bounds().midY()};
  ++ripples_;
  BasicAnimation ripple("transform.scale");
  ripple.fromValue = 0.5;
  ripple.toValue = 1.0;
  ripple.duration = touchUpAnimationTime;
  layer().add(ripple, "ripple");
  return Button::tap();
}

}  // namespace platform::ui
