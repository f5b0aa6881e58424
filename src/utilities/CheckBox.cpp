/*
 * Builds check boxes from the two catalogue images and wires tap handling in awakeFromNib, which
 * fromLayout calls and make does not.
 */
#include "utilities/CheckBox.hpp"

using namespace platform::ui;

std::shared_ptr<CheckBox> CheckBox::make(const Rect& frame) {
  auto checked = Image::named(kCheckedImage);
  auto unchecked = Image::named(kUncheckedImage);
  // If either image is missing, the factory gives null rather than a box without a picture.
  if (!checked || !unchecked) return nullptr;
  return std::make_shared<CheckBox>(frame, std::move(checked), std::move(unchecked));
}

std::shared_ptr<CheckBox> CheckBox::fromLayout(const Rect& frame) {
  auto box = make(frame);
  if (box) box->awakeFromNib();
  return box;
}

CheckBox::CheckBox(const Rect& frame, ImagePtr checked, ImagePtr unchecked)
    : Button(frame), checkedImage(std::move(checked)), uncheckedImage(std::move(unchecked)) {}

void CheckBox::awakeFromNib() {
  Button::awakeFromNib();
  // This is the only place the tap target is added, so a box from make() never toggles.
  addTarget(this, [this](Control& sender) { buttonClicked(sender); }, TouchUpInside);
  isChecked = false;
  setImage(uncheckedImage, StateNormal);
}

void CheckBox::buttonClicked(const Control& sender) {
  // Taps forwarded from any other control are ignored.
  if (&sender != this) return;
  isChecked = !isChecked;
  setImage(isChecked ? checkedImage : uncheckedImage, StateNormal);
}
