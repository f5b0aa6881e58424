#pragma once
// The tile of one smart device on the "Smart Device" page: the device's name,
// "On"/"Off" with its set speed, a green dot while it is on, the cloud
// connection mark, and the power and menu buttons, which report the tile's
// index to the list screen. Main thread.
#include <memory>
#include <optional>

#include "app/model/SmartDeviceObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CollectionView.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"

class WifiFan;

class SmartDeviceOperationDelegate {
 public:
  virtual ~SmartDeviceOperationDelegate() = default;
  virtual void didTapMenu(size_t index) = 0;
  virtual void didTapPower(size_t index) = 0;
};

class SmartDeviceCVCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "SmartDeviceCVCell";
  SmartDeviceCVCell();
  const char* kind() const override { return "SmartDeviceCVCell"; }

  std::shared_ptr<platform::ui::ImageView> deviceIconImageView;
  std::shared_ptr<platform::ui::Label> roomNameLabel;
  std::shared_ptr<platform::ui::Label> deviceStatusLabel;
  std::shared_ptr<platform::ui::Button> menuActionButton;
  std::shared_ptr<platform::ui::View> gradientLineView;
  std::shared_ptr<platform::ui::View> bridgeStatusView;
  std::shared_ptr<platform::ui::ImageView> bridgeStatusImageView;
  std::shared_ptr<platform::ui::Button> powerButton;
  std::weak_ptr<SmartDeviceOperationDelegate> delegate;
  std::optional<size_t> index;

  // "On - Speed 3": on while the speed is 1 or more, then the set speed.
  static std::string statusText(const WifiFan& fan);

  void configure(const SmartDeviceObject* item, size_t itemIndex);
  void configureWifiFan(const WifiFan& fan);
  void didTapOnMenu();
  void powerButtonAction();
};
