#pragma once
// The tile of one load or gateway on the room screen: the type icon
// (type without blanks, lower case, "_on"/"_off"), the name, "On"/"Off" or
// "Connected"/"Disconnected", and the menu button whose tag the room screen
// sets. Main thread.
#include <memory>
#include <string>

#include "app/model/BleDevice.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CollectionView.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"

class GatewayDevice;

class RoomViewCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "roomViewCell";
  RoomViewCell();
  const char* kind() const override { return "RoomViewCell"; }

  std::shared_ptr<platform::ui::ImageView> imageView;
  std::shared_ptr<platform::ui::Label> textLabel;
  std::weak_ptr<platform::ui::View> statusView;
  std::weak_ptr<platform::ui::Label> statusLabel;
  std::weak_ptr<platform::ui::Button> menuButton;
  double statusViewWidthConstraints = 3.0;
  double statusLabelLeadingConstraints = 7.0;

  // The icon of a load type in a state: "Table Lamp", on -> "tablelamp_on".
  static std::string iconName(const std::string& type, bool on);

  void configure(const BleDevice& item);
  void configureGateway(const GatewayDevice& gateway);
  void configureLoad(const std::string& imageName, const std::string& name, int64_t status);
  void addStatusGradient();
  void removeStatusGradient();
  void prepareForReuse() override;
};
