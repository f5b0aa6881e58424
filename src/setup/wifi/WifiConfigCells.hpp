#pragma once
// The two rows of the SmartConfig screens: the network a device is already
// configured with (with a "Change" button), and the form that shows the
// phone's current network and takes the password. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/TextField.hpp"

class GatewayDevice;
class WifiFan;

class ExistingWifiConfigTVCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "ExistingWifiConfigTVCell";
  ExistingWifiConfigTVCell();
  const char* kind() const override { return "ExistingWifiConfigTVCell"; }

  std::weak_ptr<platform::ui::Label> ssidLabel;
  std::weak_ptr<platform::ui::Label> bssidLabel;
  std::weak_ptr<platform::ui::View> customView;
  std::weak_ptr<platform::ui::Button> chnageButton;

  void configureWithGateway(const std::shared_ptr<GatewayDevice>& gateway);
  void configureWithFan(const std::shared_ptr<WifiFan>& fan);

 private:
  void show(const std::optional<std::string>& ssid, const std::optional<std::string>& bssid);
};

class ConfigWifiTVCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "ConfigWifiTVCell";
  ConfigWifiTVCell();
  const char* kind() const override { return "ConfigWifiTVCell"; }

  std::weak_ptr<platform::ui::Label> ssidLabel;
  std::weak_ptr<platform::ui::Label> bssidLabel;
  std::weak_ptr<platform::ui::View> customView;
  std::weak_ptr<platform::ui::Button> configButton;
  std::weak_ptr<platform::ui::TextField> passwordTextFld;
  std::optional<std::string> ssid;
  std::optional<std::string> bssid;

  // Shows the network (no text for a missing value).
  void showNetwork(const std::optional<std::string>& ssid, const std::optional<std::string>& bssid);
};
