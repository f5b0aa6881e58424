/*
 * Keeps one map per property, keyed by control state, and pushes the values for the current state
 * into the title label and the image view. Every title, colour and image setter stores or erases
 * its entry and then calls refresh(), as do the enabled, selected and highlighted overrides. The
 * label therefore follows both value changes and state changes. Lookups for the current state fall
 * back to the normal-state entry. Background images are only stored; refresh does not read them.
 */
#include "platform/ui/Button.hpp"

#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"

namespace platform::ui {

// System buttons start with the system blue as their normal title colour; this goes through
// setTitleColor, so refresh already runs in the constructor.
Button::Button(ButtonType type)
    : type_(type), titleLabel_(std::make_shared<Label>()), imageView_(std::make_shared<ImageView>()) {
  titleLabel_->font = Font::systemFont(15);
  if (type == ButtonType::System) setTitleColor(Color::systemBlue());
}

Button::Button(const Rect& frame) : Button(ButtonType::Custom) { setFrame(frame); }

// Tries the exact state first, then StateNormal: a selected button with only a normal title shows
// that title.
template <typename T>
std::optional<T> Button::lookup(const std::map<unsigned, T>& values, ControlState state) {
  if (auto it = values.find(state); it != values.end()) return it->second;
  if (auto it = values.find(StateNormal); it != values.end()) return it->second;
  return std::nullopt;
}

void Button::setTitle(std::optional<std::string> title, ControlState state) {
  if (title) {
    titles_[state] = *title;
  } else {
    titles_.erase(state);
  }
  refresh();
}

// Gives only the entry stored for exactly this state, with no fallback to normal, unlike
// currentTitle.
std::optional<std::string> Button::title(ControlState state) const {
  auto it = titles_.find(state);
  return it == titles_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<std::string> Button::currentTitle() const { return lookup(titles_, state()); }

void Button::setAttributedTitle(std::optional<AttributedString> title, ControlState state) {
  if (title) {
    attributedTitles_[state] = *title;
  } else {
    attributedTitles_.erase(state);
  }
  refresh();
}

std::optional<AttributedString> Button::attributedTitle(ControlState state) const {
  auto it = attributedTitles_.find(state);
  return it == attributedTitles_.end() ? std::nullopt : std::optional<AttributedString>(it->second);
}

std::optional<AttributedString> Button::currentAttributedTitle() const { return lookup(attributedTitles_, state()); }

void Button::setTitleColor(std::optional<Color> color, ControlState state) {
  if (color) {
    titleColors_[state] = *color;
  } else {
    titleColors_.erase(state);
  }
  refresh();
}

std::optional<Color> Button::titleColor(ControlState state) const {
  auto it = titleColors_.find(state);
  return it == titleColors_.end() ? std::nullopt : std::optional<Color>(it->second);
}

void Button::setImage(ImagePtr image, ControlState state) {
  if (image) {
    images_[state] = std::move(image);
  } else {
    images_.erase(state);
  }
  refresh();
}

ImagePtr Button::image(ControlState state) const {
  auto it = images_.find(state);
  return it == images_.end() ? nullptr : it->second;
}

// setImage erases on null, so no stored entry is null; no entry for the state or normal gives
// null.
ImagePtr Button::currentImage() const { return lookup(images_, state()).value_or(nullptr); }

void Button::setBackgroundImage(ImagePtr image, ControlState state) {
  if (image) {
    backgroundImages_[state] = std::move(image);
  } else {
    backgroundImages_.erase(state);
  }
}

ImagePtr Button::backgroundImage(ControlState state) const {
  auto it = backgroundImages_.find(state);
  return it == backgroundImages_.end() ? nullptr : it->second;
}

void Button::setEnabled(bool enabled) {
  Control::setEnabled(enabled);
  refresh();
}

void Button::setSelected(bool selected) {
  Control::setSelected(selected);
  refresh();
}

void Button::setHighlighted(bool highlighted) {
  Control::setHighlighted(highlighted);
  refresh();
}

// An attributed title wins over the plain one. With no title colour for the state or for normal,
// the label keeps whatever textColor it last had.
void Button::refresh() {
  if (auto attributed = currentAttributedTitle()) {
    titleLabel_->setAttributedText(*attributed);
  } else {
    titleLabel_->setText(currentTitle());
  }
  if (auto color = lookup(titleColors_, state())) titleLabel_->textColor = *color;
  imageView_->image = currentImage();
}

}  // namespace platform::ui
