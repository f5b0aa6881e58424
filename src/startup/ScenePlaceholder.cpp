#include "startup/ScenePlaceholder.hpp"

#include <memory>

#include "platform/ui/Label.hpp"
#include "platform/ui/Storyboard.hpp"
#include "platform/ui/View.hpp"

ScenePlaceholderViewController::ScenePlaceholderViewController(std::string scene) : scene_(std::move(scene)) {
  setTitle(scene_);
}

void ScenePlaceholderViewController::loadView() {
  ViewController::loadView();
  auto label = std::make_shared<platform::ui::Label>(notice(scene_));
  label->numberOfLines = 0;
  view()->addSubview(label);
}

std::string ScenePlaceholderViewController::notice(const std::string& scene) {
  return "The screen " + scene + " is not part of this build yet.";
}

const std::vector<std::string>& mainStoryboardScenes() {
  static const std::vector<std::string> scenes{
      // Sign-in, registration and onboarding.
      "LoginViewController", "NewRegistrationViewController", "VerifyOTpViewController", "ForgotPassword",
      "SetNewPasswordViewController", "SuccessViewController", "UserProfileViewController",
      "PrivacyPolicyViewController", "OnboardViewController1", "OnboardViewController2", "OnboardViewController4",
      // Home, rooms and control.
      "HomeTabBarController", "ZoneViewController", "DeviceListViewController", "PlaceViewController",
      "FloorViewController", "RoomViewController", "SwitchPalateViewController", "WhitePalletViewController",
      "CustomSliderViewController", "FanViewController", "DropdownViewController",
      // Places, rooms, gateway status and Care.
      "HomeNameViewController", "RenameViewController", "DeviceTypeViewController", "GatewayStatusViewController",
      "CareRoomsViewController", "CareDevicesViewController",
      // Device association and installer configuration.
      "ElectricianVerifyViewController", "OtpVerificationViewController", "AccesGrantedViewController",
      "ConfigurationViewController", "ProceedConfigurationViewController", "AddDeviceViewController",
      "ScanViewController", "AssociateGatewayBLEViewController",
      // Wi-Fi devices.
      "AddWIFIDeviceViewController", "AddNewWiFiDeviceViewController", "ConfigureWifiDeviceViewController",
      "EditWifiDeviceViewController", "ApModeStatusViewController", "ApModeProgressViewController",
      "WifiFanViewController", "WifiFanDisconnectedViewController",
      // Usage, settings and help.
      "UsageViewController", "UsageMonitorViewController", "UsageMonitorDetailsViewController",
      "UsageDetailsViewController", "RoomUsageViewController", "RoomUsageDetailsViewController",
      "UsageSummuryViewController",
      "SettingsViewController", "SettingsConfigViewController", "SoftWareUpdateViewController", "HelpViewController",
      "FAQViewController", "AlexaLinkingViewController", "AlertViewController"};
  return scenes;
}

void registerScenePlaceholders() {
  const auto main = platform::ui::Storyboard::main();
  for (const auto& scene : mainStoryboardScenes()) {
    if (main.hasScene(scene)) continue;
    platform::ui::Storyboard::registerScene(main.name(), scene, [scene]() -> platform::ui::ViewControllerPtr {
      return std::make_shared<ScenePlaceholderViewController>(scene);
    });
  }
}
