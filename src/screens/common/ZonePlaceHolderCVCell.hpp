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

  std::shared_ptr<platform::ui::ImageView> deviceIconImageView;
  std::shared_ptr<platform::ui::Label> decpLabel;
  std::shared_ptr<platform::ui::Button> addDeviceButton;

  // The add button: corner radius 5, the shadow style, clipped.
  void awakeFromNib() override;
  // The smart-device empty state (the smart-device list).
  void configureForDevice();
  // The smart-switch empty state (a floor page without rooms).
  void configureForSwitch();
};
