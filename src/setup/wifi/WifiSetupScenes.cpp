/*
 * Connects the Wi-Fi set-up screens to the layers below them. A hook class answers each open
 * request from those layers by opening the matching controller with the inputs it was given.
 * registerWifiSetup installs one static instance of that hook on SetupScreensSeam, then registers
 * each Wi-Fi set-up controller as a scene of storyboard "Main".
 */
#include "setup/wifi/WifiSetupScenes.hpp"

#include "screens/ScreenScenes.hpp"
#include "screens/common/SetupScreens.hpp"
#include "setup/wifi/AddDeviceViewController.hpp"
#include "setup/wifi/AddNewWiFiDeviceViewController.hpp"
#include "setup/wifi/AddWIFIDeviceViewController.hpp"
#include "setup/wifi/ApModeProgressViewController.hpp"
#include "setup/wifi/ApModeStatusViewController.hpp"
#include "setup/wifi/ConfigWIFIViewController.hpp"
#include "setup/wifi/ConfigureWifiDeviceViewController.hpp"
#include "setup/wifi/EditWifiDeviceViewController.hpp"
#include "setup/wifi/ModeSelectionViewController.hpp"
#include "setup/wifi/WifiFanDisconnectedViewController.hpp"
#include "setup/wifi/WifiFanViewController.hpp"

namespace {

// The Wi-Fi set-up's screens as the screens below this layer open them.
class WifiSetupScreens : public SetupScreensHook {
 public:
  ScreenPtr openAddDevice(platform::ui::ViewController& opener, bool fromSettings) override {
    return AddDeviceViewController::open(opener, fromSettings);
  }
  ScreenPtr openGatewayWifiSetup(platform::ui::ViewController& opener,
                                 std::shared_ptr<GatewayDevice> gateway) override {
    // A gateway's Wi-Fi set-up and a new device (openNewWifiDevice) open the same controller: this
    // call passes the gateway and false, the other passes neither.
    return AddNewWiFiDeviceViewController::open(opener, std::move(gateway), false);
  }
  ScreenPtr openGatewayNaming(platform::ui::ViewController& opener, std::shared_ptr<GatewayDevice> gateway,
                              std::weak_ptr<EditFanDelegate> delegate) override {
    // The delegate is handed on as a weak reference, so the naming screen never keeps it alive.
    return EditWifiDeviceViewController::open(opener, std::move(gateway), std::move(delegate));
  }
  ScreenPtr openWifiFanControl(platform::ui::ViewController& opener, std::shared_ptr<WifiFan> fan) override {
    return WifiFanViewController::open(opener, std::move(fan));
  }
  ScreenPtr openFanDisconnected(platform::ui::ViewController& opener, std::shared_ptr<WifiFan> fan,
                                std::weak_ptr<FanDisconnectDelegate> delegate) override {
    return WifiFanDisconnectedViewController::open(opener, std::move(fan), std::move(delegate));
  }
  ScreenPtr openNewWifiDevice(platform::ui::ViewController& opener) override {
    return AddNewWiFiDeviceViewController::open(opener);
  }
};

}  // namespace

void registerWifiSetup() {
  // A function-local static, made once: a later call reuses the same object, and it lives to the
  // program's end, past every screen opened through it.
  static WifiSetupScreens screens;
  // Only the address is handed to the seam; it stays valid because screens is static.
  SetupScreensSeam::set(&screens);
  // One call per controller: a Wi-Fi set-up controller is registered as a scene only by having its
  // own line here.
  registerMainScene<AddDeviceViewController>();
  registerMainScene<AddNewWiFiDeviceViewController>();
  registerMainScene<AddWIFIDeviceViewController>();
  registerMainScene<ApModeProgressViewController>();
  registerMainScene<ApModeStatusViewController>();
  registerMainScene<ConfigWIFIViewController>();
  registerMainScene<ConfigureWifiDeviceViewController>();
  registerMainScene<EditWifiDeviceViewController>();
  registerMainScene<ModeSelectionViewController>();
  registerMainScene<WifiFanDisconnectedViewController>();
  registerMainScene<WifiFanViewController>();
}
