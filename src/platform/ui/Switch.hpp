#pragma once
// An on/off switch. toggle() is a person's flip: it sends ValueChanged.
#include <optional>

#include "platform/ui/Control.hpp"

namespace platform::ui {

class Switch : public Control {
 public:
  using Control::Control;
  const char* kind() const override { return "Switch"; }

  bool isOn() const { return on_; }
  void setOn(bool on, bool animated = false);
  std::optional<Color> onTintColor;
  std::optional<Color> thumbTintColor;

  bool toggle();
  bool tap() override { return toggle(); }

 private:
  bool on_ = false;
};

}  // namespace platform::ui
