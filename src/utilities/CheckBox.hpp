#pragma once
// A check box: a button that flips between the images "Checked" and
// "agreeTerms" when tapped. Only a check box loaded from a stored layout
// (fromLayout, which runs awakeFromNib) shows an image and reacts to taps; one
// made from a frame in code does neither. Owners read isChecked; nobody is
// told of a change. Both images must be in the image catalogue: without them
// no check box is made (the factories give null).
#include <memory>

#include "platform/ui/Button.hpp"

class CheckBox : public platform::ui::Button {
 public:
  static constexpr const char* kCheckedImage = "Checked";
  static constexpr const char* kUncheckedImage = "agreeTerms";

  static std::shared_ptr<CheckBox> make(const platform::ui::Rect& frame);
  static std::shared_ptr<CheckBox> fromLayout(const platform::ui::Rect& frame = {});

  CheckBox(const platform::ui::Rect& frame, platform::ui::ImagePtr checked, platform::ui::ImagePtr unchecked);
  const char* kind() const override { return "CheckBox"; }

  const platform::ui::ImagePtr checkedImage;
  const platform::ui::ImagePtr uncheckedImage;
  bool isChecked = false;

  void awakeFromNib() override;
  // Acts only when the sender is this check box.
  void buttonClicked(const platform::ui::Control& sender);
};
