#pragma once
// Two card rows of the settings family with an icon, a description, a date
// and an action button drawn with a blue gradient: SettingsCell (whose button
// width follows the row, with rounded bottom corners) and SettingsTVCell (a
// button as wide as the screen less 20 points). Made from the nibs of the same
// names. The button's action does nothing. Main thread.
#include <memory>

#include "platform/ui/Button.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/ViewController.hpp"

// The fields and the card both rows share.
class SettingsActionCardCell : public platform::ui::TableViewCell {
 public:
  std::shared_ptr<platform::ui::View> cellView;
  std::shared_ptr<platform::ui::ImageView> iconImage;
  std::shared_ptr<platform::ui::Label> descriptionLabel;
  std::shared_ptr<platform::ui::Label> dateTimeLabel;
  std::shared_ptr<platform::ui::Button> buttonTitle;
  // The owning screen; never set.
  std::weak_ptr<platform::ui::ViewController> settingsControllerParent;

  // The action of `buttonTitle`.
  void buttonSelected() {}

 protected:
  SettingsActionCardCell();
  // The white card and the button's gradient layer, `gradientWidth` wide.
  void styleCard(double gradientWidth);
};

class SettingsCell : public SettingsActionCardCell {
 public:
  static constexpr const char* kNibName = "SettingsCell";
  SettingsCell();
  const char* kind() const override { return "SettingsCell"; }

  std::shared_ptr<platform::ui::LayoutConstraint> widthCnstrnt;

  void awakeFromNib() override;
  // Rounds the button's bottom corners (radius 3).
  void layoutSubviews() override;
};

class SettingsTVCell : public SettingsActionCardCell {
 public:
  static constexpr const char* kNibName = "SettingsTVCell";
  SettingsTVCell() = default;
  const char* kind() const override { return "SettingsTVCell"; }

  void awakeFromNib() override;
};
