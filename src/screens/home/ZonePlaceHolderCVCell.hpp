#pragma once
// The empty-state tile of the home grids: a picture, a text and an add
// button whose action the grid attaches. Main thread.
#include <memory>

#include "platform/ui/Button.hpp"
#include "platform/ui/CollectionView.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"

class ZonePlaceHolderCVCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "ZonePlaceHolderCVCell";
  ZonePlaceHolderCVCell();
  const char* kind() const override { return "ZonePlaceHolderCVCell"; }

  std::shared_ptr<platform::ui::ImageView> placeHolderImageView;
  std::shared_ptr<platform::ui::Label> placeHolderLabel;
  std::shared_ptr<platform::ui::Button> addDeviceButton;

  // The smart-switch empty state.
  void configureForSwitch();
  // The smart-device empty state.
  void configureForDevice();
};
