#pragma once
// A button that shows a ripple spreading from the touch when tapped. Each tap
// adds the ripple animation (key "ripple") to the button's layer and counts it.
#include "platform/ui/Button.hpp"

namespace platform::ui {

class RippleButton : public Button {
 public:
  using Button::Button;
  const char* kind() const override { return "RippleButton"; }

  Color rippleColor = Color::white(0.9);
  Color rippleBackgroundColor = Color::white(0.95);
  double ripplePercent = 0.8;
  bool rippleOverBounds = false;
  bool shadowRippleEnable = true;
  bool trackTouchLocation = false;
  double touchUpAnimationTime = 0.6;

  int rippleCount() const { return ripples_; }
  bool tap() override;
  bool tapAt(Point location);
  Point lastRippleLocation() const { return lastRipple_; }

 private:
  int ripples_ = 0;
  Point lastRipple_;
};

}  // namespace platform::ui
