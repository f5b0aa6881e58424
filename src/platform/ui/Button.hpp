#pragma once
// A button: title, attributed title, title colour, image and background
// image per control state (a state without its own value shows the normal
// one), a title label whose text follows the current title, and the
// target-actions of Control.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/AttributedString.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Image.hpp"

namespace platform::ui {

class Label;
class ImageView;

enum class ButtonType { Custom, System, DetailDisclosure, InfoLight, ContactAdd, Close };

class Button : public Control {
 public:
  explicit Button(ButtonType type = ButtonType::Custom);
  explicit Button(const Rect& frame);
  const char* kind() const override { return "Button"; }

  ButtonType buttonType() const { return type_; }

  void setTitle(std::optional<std::string> title, ControlState state = StateNormal);
  std::optional<std::string> title(ControlState state) const;
  std::optional<std::string> currentTitle() const;

  void setAttributedTitle(std::optional<AttributedString> title, ControlState state = StateNormal);
  std::optional<AttributedString> attributedTitle(ControlState state) const;
  std::optional<AttributedString> currentAttributedTitle() const;

  void setTitleColor(std::optional<Color> color, ControlState state = StateNormal);
  std::optional<Color> titleColor(ControlState state) const;

  void setImage(ImagePtr image, ControlState state = StateNormal);
  ImagePtr image(ControlState state) const;
  ImagePtr currentImage() const;

  void setBackgroundImage(ImagePtr image, ControlState state = StateNormal);
  ImagePtr backgroundImage(ControlState state) const;

  // The label that shows the current title (attributed title first).
  const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ImageView>& imageView() const { return imageView_; }

  EdgeInsets contentEdgeInsets, titleEdgeInsets, imageEdgeInsets;

  void setEnabled(bool enabled) override;
  void setSelected(bool selected) override;
  void setHighlighted(bool highlighted) override;

 private:
  template <typename T>
  static std::optional<T> lookup(const std::map<unsigned, T>& values, ControlState state);
  void refresh();

  ButtonType type_;
  std::map<unsigned, std::string> titles_;
  std::map<unsigned, AttributedString> attributedTitles_;
  std::map<unsigned, Color> titleColors_;
  std::map<unsigned, ImagePtr> images_;
  std::map<unsigned, ImagePtr> backgroundImages_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<ImageView> imageView_;
};

}  // namespace platform::ui
