/*
 * Builds the configuration row's three subviews in code, and redraw fills them from
 * settingsConfig, which the owning screen sets just before calling it.
 */
#include "screens/settings/SettingsConfigTVCell.hpp"

#include "platform/ui/Image.hpp"

using namespace platform::ui;

SettingsConfigTVCell::SettingsConfigTVCell()
    : iconImageView(std::make_shared<ImageView>()),
      titleLabel(std::make_shared<Label>()),
      rightArrowButton(std::make_shared<Button>()) {
  rightArrowButton->setTitle(std::string(">"));
  for (auto child : std::initializer_list<std::shared_ptr<View>>{iconImageView, titleLabel, rightArrowButton})
    contentView()->addSubview(child);
}

// Rows do not highlight when tapped; the screen's didSelectRowAt acts on the tap instead.
void SettingsConfigTVCell::awakeFromNib() { selectionStyle = CellSelectionStyle::None; }

void SettingsConfigTVCell::redraw() {
  // No model, or a model with no icon name, leaves the image empty.
  iconImageView->image = settingsConfig && settingsConfig->icon ? Image::named(*settingsConfig->icon) : nullptr;
  titleLabel->setText(settingsConfig ? settingsConfig->title : std::string());
  // With no model the arrow stays visible; it hides only when a model is set and its isExpandable
  // is false.
  rightArrowButton->setHidden(settingsConfig && !settingsConfig->isExpandable);
}
