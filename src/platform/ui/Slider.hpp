#pragma once
// A slider between a minimum and a maximum. slide() is a person's drag to a
// value: touch down, the clamped value with ValueChanged, touch up inside.
#include <map>
#include <optional>

#include "platform/ui/Control.hpp"
#include "platform/ui/Image.hpp"

namespace platform::ui {

class Slider : public Control {
 public:
  using Control::Control;
  const char* kind() const override { return "Slider"; }

  float value() const { return value_; }
  // Clamped to [minimumValue, maximumValue].
  void setValue(float value, bool animated = false);
  float minimumValue = 0;
  float maximumValue = 1;
  bool isContinuous = true;
  std::optional<Color> minimumTrackTintColor, maximumTrackTintColor, thumbTintColor;
  void setThumbImage(ImagePtr image, ControlState state = StateNormal) { thumbImages_[state] = std::move(image); }
  ImagePtr thumbImage(ControlState state) const;

  // Virtual so that a control drawn another way (a row of bars) can take the
  // drag through its own gestures.
  virtual bool slide(float to);

 private:
  float value_ = 0;
  std::map<unsigned, ImagePtr> thumbImages_;
};

}  // namespace platform::ui
