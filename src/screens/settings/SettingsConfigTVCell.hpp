#pragma once
// One row of the configuration menu: icon, title and, for a row that leads to
// another screen, a right arrow. Main thread only.
#include <memory>
#include <optional>

#include "platform/ui/Button.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableView.hpp"
#include "screens/settings/SettingsConfigPresenter.hpp"

class SettingsConfigTVCell : public platform::ui::TableViewCell {
 public:
  const char* kind() const override { return "SettingsConfigTVCell"; }
  SettingsConfigTVCell();
  void awakeFromNib() override;

  std::shared_ptr<platform::ui::ImageView> iconImageView;
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Button> rightArrowButton;
  std::optional<SettingsConfigModel> settingsConfig;

  // Shows `settingsConfig`: the arrow hides only for a row that leads nowhere.
  void redraw();
};
