/*
 * Connects the installer flow to the screens below this layer and registers the flow's scenes.
 * InstallerScreens routes each request from a lower screen to the matching installer screen's open
 * method. registerMeshSetupScenes installs that router through InstallerScreensSeam. It then
 * registers every installer and association scene, so storyboard "Main" can instantiate them.
 */
#include "setup/mesh/MeshSetupScenes.hpp"

#include "screens/ScreenScenes.hpp"
#include "screens/common/SetupScreens.hpp"
#include "setup/mesh/AccesGrantedViewController.hpp"
#include "setup/mesh/AddNewDeviceViewController.hpp"
#include "setup/mesh/AssociateGatewayBLEViewController.hpp"
#include "setup/mesh/ConfigurationViewController.hpp"
#include "setup/mesh/ElectricianVerifyViewController.hpp"
#include "setup/mesh/OtpVerificationViewController.hpp"
#include "setup/mesh/ProceedConfigurationViewController.hpp"
#include "setup/mesh/ScanViewController.hpp"

namespace {

// The installer flow's screens as the screens below this layer open them.
class InstallerScreens : public InstallerScreensHook {
 public:
  ScreenPtr openInstallerConfiguration(platform::ui::ViewController& opener, PlaceAuthConfig config,
                                       ShowAs how) override {
    return ConfigurationViewController::open(opener, std::move(config), how);
  }
  // The one-character OTP array goes through unchanged. The OTP screen falls back to the keychain
  // copy when the array has fewer than four entries.
  ScreenPtr openInstallerOtp(platform::ui::ViewController& opener, PlaceAuthConfig config,
                             std::vector<std::string> otpArray, ShowAs how) override {
    return OtpVerificationViewController::open(opener, std::move(config), std::move(otpArray), how);
  }
  ScreenPtr openInstallerProceed(platform::ui::ViewController& opener) override {
    // Passing false selects the switch-setup variant of the intro screen, which is also the
    // variant that logs its screen view.
    return ProceedConfigurationViewController::open(opener, false);
  }
};

}  // namespace

void registerMeshSetupScenes() {
  // A function-local static keeps the object alive for the whole program, so the seam's raw
  // pointer never dangles. Repeated calls reuse the same object.
  static InstallerScreens screens;
  InstallerScreensSeam::set(&screens);
  registerMainScene<AccesGrantedViewController>();
  registerMainScene<AddNewDeviceViewController>();
  registerMainScene<AssociateGatewayBLEViewController>();
  registerMainScene<ConfigurationViewController>();
  registerMainScene<ElectricianVerifyViewController>();
  registerMainScene<OtpVerificationViewController>();
  registerMainScene<ProceedConfigurationViewController>();
  registerMainScene<ScanViewController>();
}
