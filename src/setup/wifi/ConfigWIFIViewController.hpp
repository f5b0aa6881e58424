#pragma once
// The gateway's "Configure WiFi" screen: shows the network the cached gateway
// is configured with (when its status is 1) and gives it the phone's network
// and a password by SmartConfig. The first device answer ends the run; no
// answer in the sending window shows "Connection Timeout". Scene
// "ConfigWIFIViewController" of storyboard "Main"; the opener may set
// `gatewayDevice`. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "app/model/GatewayDevice.hpp"
#include "setup/wifi/SmartConfigScreen.hpp"

class ConfigWIFIViewController : public SmartConfigScreen {
 public:
  static constexpr const char* kSceneIdentifier = "ConfigWIFIViewController";
  static std::shared_ptr<ConfigWIFIViewController> instantiate();
  const char* kind() const override { return "ConfigWIFIViewController"; }

  std::shared_ptr<GatewayDevice> gatewayDevice;
  std::optional<std::string> ssid;
  std::optional<std::string> bssid;

  void viewWillAppear(bool animated) override;
  // Reads the gateway from the cache; a record found replaces `gatewayDevice`.
  void loadGateway();
  void refreshWifiInfo();

  void smartConfigSleepStarted(int resultCount) override;
  void smartConfigResultAdded(int resultCount, const std::optional<std::string>& bssid,
                              const std::string& ipAddress) override;

 protected:
  bool hasConfiguredNetwork() const override;
  void fillExistingCell(ExistingWifiConfigTVCell& cell) override;
  std::optional<std::string> currentSsid() const override { return ssid; }
  std::optional<std::string> currentBssid() const override { return bssid; }
  std::string screenTitle() const override { return "Configure WiFi"; }
  std::string resetAlert() const override;
  void appMovedToBackground() override { refreshWifiInfo(); }
};
