#pragma once
// A Wi-Fi fan's "Configure Wifi" screen: gives the fan the phone's network and
// a password by SmartConfig, waits about 7 s under "Sending UUID..." once the
// fan answered, and records the fan in the cache ("Configured WiFi Fan
// Successfully"), or says so when the cache could not record it. Scene
// "AddWIFIDeviceViewController" of storyboard "Main"; the opener may set
// `macAddress` and `smartDevice`. A presenter lives from one appearance to the
// next disappearance. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "app/model/SmartDevice.hpp"
#include "setup/wifi/AddWifiDevicePresenter.hpp"
#include "setup/wifi/SmartConfigScreen.hpp"

class AddWIFIDeviceViewController : public SmartConfigScreen {
 public:
  static constexpr const char* kSceneIdentifier = "AddWIFIDeviceViewController";
  static std::shared_ptr<AddWIFIDeviceViewController> instantiate();
  const char* kind() const override { return "AddWIFIDeviceViewController"; }

  std::shared_ptr<AddWifiDevicePresenter> presenter;
  std::shared_ptr<SmartDevice> smartDevice;
  std::optional<std::string> macAddress;

  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void smartConfigSleepStarted(int resultCount) override;
  void smartConfigResultAdded(int resultCount, const std::optional<std::string>& bssid,
                              const std::string& ipAddress) override;

  // From the presenter, on the main queue.
  void showKnownFan();
  void reloadNetwork() { reloadTable(); }
  void showUuidFailedAlert(const std::string& title, const std::string& message);
  void handleAlertOk();
  void didConfigureFan();
  void didFailToRecordFan();

 protected:
  bool hasConfiguredNetwork() const override { return presenter && presenter->wifiFan; }
  void fillExistingCell(ExistingWifiConfigTVCell& cell) override;
  std::optional<std::string> currentSsid() const override { return presenter ? presenter->ssid : std::nullopt; }
  std::optional<std::string> currentBssid() const override { return presenter ? presenter->bssid : std::nullopt; }
  std::string screenTitle() const override { return "Configure Wifi"; }
  std::string resetAlert() const override;
  void appMovedToBackground() override {}
};
