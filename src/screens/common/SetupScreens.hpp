#pragma once
// The set-up layer's screens that the screens below it open, each with every
// input it needs, in the one form `open(opener, inputs..., delegate)`. The
// Wi-Fi set-up implements SetupScreensHook and the mesh set-up
// InstallerScreensHook, each registered (platform::Seam) from that library's
// scene registration at start-up; openers call the functions of
// `setup_screens`, which return the opened screen, or null (and say so in the
// log) when the screen could not be opened. Main thread.
#include <memory>

#include <string>
#include <vector>

#include "app/model/GatewayDevice.hpp"
#include "app/model/PlaceAuthConfig.hpp"
#include "app/model/WifiFan.hpp"
#include "platform/Seam.hpp"
#include "platform/ui/ViewController.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/common/FanDisconnectDelegate.hpp"

// Hears the new name of a Wi-Fi fan or the gateway from the naming screen.
class EditFanDelegate {
 public:
  virtual ~EditFanDelegate() = default;
  virtual void didUpdateName(const std::string& name) = 0;
};

class SetupScreensHook {
 public:
  virtual ~SetupScreensHook() = default;
  using ScreenPtr = platform::ui::ViewControllerPtr;
  // The add-device screen pushed on the opener's navigation; its Back returns
  // to the settings' configuration screen when `fromSettings`, else home.
  virtual ScreenPtr openAddDevice(platform::ui::ViewController& opener, bool fromSettings) = 0;
  // The access-point set-up of `gateway`, pushed on the opener's navigation.
  virtual ScreenPtr openGatewayWifiSetup(platform::ui::ViewController& opener,
                                         std::shared_ptr<GatewayDevice> gateway) = 0;
  // The naming of `gateway`, pushed; `delegate` hears the new name.
  virtual ScreenPtr openGatewayNaming(platform::ui::ViewController& opener, std::shared_ptr<GatewayDevice> gateway,
                                      std::weak_ptr<EditFanDelegate> delegate) = 0;
  // The control screen of the Wi-Fi fan `fan`, pushed.
  virtual ScreenPtr openWifiFanControl(platform::ui::ViewController& opener, std::shared_ptr<WifiFan> fan) = 0;
  // The disconnected-fan card over the opener; `delegate` gets its tab bar
  // back when the card closes.
  virtual ScreenPtr openFanDisconnected(platform::ui::ViewController& opener, std::shared_ptr<WifiFan> fan,
                                        std::weak_ptr<FanDisconnectDelegate> delegate) = 0;
  // The access-point set-up of a Wi-Fi device not yet known, pushed.
  virtual ScreenPtr openNewWifiDevice(platform::ui::ViewController& opener) = 0;
};
using SetupScreensSeam = platform::Seam<SetupScreensHook>;

// The installer flow's screens, registered by the mesh set-up in the same way.
class InstallerScreensHook {
 public:
  virtual ~InstallerScreensHook() = default;
  using ScreenPtr = platform::ui::ViewControllerPtr;
  // The installer's configuration of the place `config` names, shown as `how`.
  virtual ScreenPtr openInstallerConfiguration(platform::ui::ViewController& opener, PlaceAuthConfig config,
                                               ShowAs how) = 0;
  // The installer's one-time password (one character each) for `config`.
  virtual ScreenPtr openInstallerOtp(platform::ui::ViewController& opener, PlaceAuthConfig config,
                                     std::vector<std::string> otpArray, ShowAs how) = 0;
  // The installer flow's introduction, pushed on the opener's navigation.
  virtual ScreenPtr openInstallerProceed(platform::ui::ViewController& opener) = 0;
};
using InstallerScreensSeam = platform::Seam<InstallerScreensHook>;

namespace setup_screens {

using ScreenPtr = platform::ui::ViewControllerPtr;
ScreenPtr openAddDevice(platform::ui::ViewController& opener, bool fromSettings);
ScreenPtr openGatewayWifiSetup(platform::ui::ViewController& opener, std::shared_ptr<GatewayDevice> gateway);
ScreenPtr openGatewayNaming(platform::ui::ViewController& opener, std::shared_ptr<GatewayDevice> gateway,
                            std::weak_ptr<EditFanDelegate> delegate);
ScreenPtr openWifiFanControl(platform::ui::ViewController& opener, std::shared_ptr<WifiFan> fan);
ScreenPtr openFanDisconnected(platform::ui::ViewController& opener, std::shared_ptr<WifiFan> fan,
                              std::weak_ptr<FanDisconnectDelegate> delegate);
ScreenPtr openInstallerConfiguration(platform::ui::ViewController& opener, PlaceAuthConfig config, ShowAs how);
ScreenPtr openNewWifiDevice(platform::ui::ViewController& opener);
ScreenPtr openInstallerOtp(platform::ui::ViewController& opener, PlaceAuthConfig config,
                           std::vector<std::string> otpArray, ShowAs how);
ScreenPtr openInstallerProceed(platform::ui::ViewController& opener);

}  // namespace setup_screens
