#pragma once
// The access-point set-up's first screen: the user types the home network's
// name (filled with the network the phone was on at launch, when known) and
// its password, with an eye button that shows or hides the password. Proceed
// opens the progress screen with both, the device and the phone's position;
// while the name is empty (or white space alone) or the password empty it
// stays and says which is missing. Scene "ConfigureWifiDeviceViewController",
// opened with open(). Main thread only.
#include <memory>
#include <optional>

#include "app/model/SmartDeviceObject.hpp"
#include "platform/LocationManager.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/TextField.hpp"
#include "screens/common/BaseViewController.hpp"

class ConfigureWifiDeviceViewController : public BaseViewController {
 public:
  static constexpr const char* kSceneIdentifier = "ConfigureWifiDeviceViewController";
  static constexpr const char* kNoNetworkName = "Please enter WiFi name";
  static constexpr const char* kNoNetworkPassword = "Please enter WiFi password";
  // The set-up of `device` (a fan or a gateway), pushed on the opener's
  // navigation without animation. Nothing opens without a device.
  static std::shared_ptr<ConfigureWifiDeviceViewController> open(
      platform::ui::ViewController& opener, std::shared_ptr<SmartDeviceObject> device,
      std::optional<platform::LocationCoordinate> coordinate);
  const char* kind() const override { return "ConfigureWifiDeviceViewController"; }

  std::weak_ptr<platform::ui::TextField> ssidTextField;
  std::weak_ptr<platform::ui::TextField> passwordTextField;
  std::weak_ptr<platform::ui::Button> proceedButton;
  std::weak_ptr<platform::ui::View> decpView;
  std::shared_ptr<platform::ui::Button> showPaswrdButton;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void proceedButtonAction();
  void togglePasswordVisibility();
  void backButtonAction();

  // The fan or gateway it sets up, as it was opened.
  const std::shared_ptr<SmartDeviceObject>& device() const { return device_; }

 private:
  static std::shared_ptr<ConfigureWifiDeviceViewController> instantiate();

  std::shared_ptr<SmartDeviceObject> device_;
  std::optional<platform::LocationCoordinate> coordinate_;
};
