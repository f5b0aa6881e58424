#pragma once
// The rows of the new Wi-Fi device entry: a hint (icon and text) and the
// re-configuration card of a known device (image, title, description).
// Main thread only.
#include <memory>
#include <optional>

#include "app/model/DecpStruct.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "setup/wifi/ApModeProgress.hpp"

class AddNewWifiDeviceTVCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "AddNewWifiDeviceTVCell";
  AddNewWifiDeviceTVCell();
  const char* kind() const override { return "AddNewWifiDeviceTVCell"; }

  std::weak_ptr<platform::ui::ImageView> iconImageView;
  std::weak_ptr<platform::ui::Label> decpLabel;
  void configure(const DecpStruct& hint);
};

class EditApModeTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "EditApModeTableViewCell";
  EditApModeTableViewCell();
  const char* kind() const override { return "EditApModeTableViewCell"; }

  std::weak_ptr<platform::ui::ImageView> statusImageView;
  std::weak_ptr<platform::ui::Label> titleLabel;
  std::weak_ptr<platform::ui::Label> descriptionLabel;
  void configure(const std::optional<ApModeProgress>& item);
};
