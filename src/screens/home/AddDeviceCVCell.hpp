#pragma once
// One tile of the add-device grid: a device type's title and icon on a white
// card with a soft shadow. The add-device screen fills it on each dequeue with
// the entry's title and image name. Main thread.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/CollectionView.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"

class AddDeviceCVCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "AddDeviceCVCell";
  AddDeviceCVCell();
  const char* kind() const override { return "AddDeviceCVCell"; }

  std::weak_ptr<platform::ui::Label> titleLabel;
  std::weak_ptr<platform::ui::View> customView;
  std::weak_ptr<platform::ui::ImageView> iconImageView;

  // No title shows no text; no image name (or one the catalogue lacks) shows no image.
  void configure(const std::optional<std::string>& title, const std::optional<std::string>& imageName);

 private:
  std::shared_ptr<platform::ui::Label> title_;
  std::shared_ptr<platform::ui::View> card_;
  std::shared_ptr<platform::ui::ImageView> icon_;
};
