#pragma once
// The add-device screen's cells: a row of the device-kind list (black text on
// a white card when selected, grey on the grouped background otherwise) and
// a tile of the device grid (title and icon). Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/CollectionView.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableViewCell.hpp"

class AddDeviceTVCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "AddDeviceTVCell";
  AddDeviceTVCell();
  const char* kind() const override { return "AddDeviceTVCell"; }

  std::weak_ptr<platform::ui::Label> titleLabel;
  std::weak_ptr<platform::ui::View> cardView;
  void configure(const std::string& title, bool selected);
};

class AddDeviceCVCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "AddDeviceCVCell";
  AddDeviceCVCell();
  const char* kind() const override { return "AddDeviceCVCell"; }

  std::weak_ptr<platform::ui::Label> titleLabel;
  std::weak_ptr<platform::ui::ImageView> iconImageView;
  void configure(const std::optional<std::string>& name, const std::optional<std::string>& icon);
};
