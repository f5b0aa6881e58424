// Every scene a screen opens is registered by the application's own start-up,
// with its real screen: none is left to a placeholder, and none depends on
// what else the program happens to link.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/Storyboard.hpp"
#include "startup/ScenePlaceholder.hpp"
#include "startup/StartupRegistration.hpp"
#include "support/AppTest.hpp"
#include "support/SourceScan.hpp"

namespace app_test {
namespace {

// The scene identifiers the application's sources name: scene constants and
// the identifiers handed to the storyboard.
std::set<std::string> scenesNamedInSources() {
  const std::regex named(
      R"re((?:kSceneIdentifier|k\w*Scene\w*)\s*=\s*"(\w+)"|instantiate(?:ViewController)?(?:<[\w:]+>)?\(\s*"(\w+)")re");
  std::set<std::string> scenes;
  razad_test::forEachSource(razad_test::sourcePath("src"), [&](const auto&, const std::string& content) {
    for (std::sregex_iterator it(content.begin(), content.end(), named), end; it != end; ++it)
      scenes.insert((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
  });
  return scenes;
}

// The identifiers of the storyboard "Main"'s screens, written out by hand.
// The scan above finds only the names the sources spell out where they open a
// scene; a scene opened by a name built elsewhere (a stored view type, a tab's
// page, the launcher's `open SCENE`) would be missed, and a name misspelled
// alike in a screen's constant and its registration would pass. This list is
// the storyboard as shipped: each name must open a real screen.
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

class SceneRegistrationTest : public razad_test::AppTest {};

TEST_F(SceneRegistrationTest, EveryOpenedSceneIsARealScreenAfterStartUp) {
  registerApplicationLayers();
  const auto main = platform::ui::Storyboard::main();
  const auto named = scenesNamedInSources();
  // The scan itself finds the screens of every layer.
  for (const char* known : {"LoginViewController", "RenameViewController", "AddNewWiFiDeviceViewController",
                            "ConfigurationViewController", "UsageDetailsViewController"})
    EXPECT_TRUE(named.count(known)) << known;
  for (const auto& scene : named) {
    auto screen = main.instantiateViewController(scene);
    ASSERT_TRUE(screen) << scene << " is not registered";
    EXPECT_FALSE(std::dynamic_pointer_cast<ScenePlaceholderViewController>(screen)) << scene << " is a placeholder";
  }
}

TEST_F(SceneRegistrationTest, TheStoryboardsScenesAreRealScreensAfterStartUp) {
  registerApplicationLayers();
  const auto main = platform::ui::Storyboard::main();
  for (const auto& scene : mainStoryboardScenes()) {
    auto screen = main.instantiateViewController(scene);
    ASSERT_TRUE(screen) << scene;
    EXPECT_FALSE(std::dynamic_pointer_cast<ScenePlaceholderViewController>(screen)) << scene << " is a placeholder";
  }
}

}  // namespace
}  // namespace app_test
