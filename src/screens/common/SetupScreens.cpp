/*
 * Each open function forwards its arguments to the matching method of the hook registered in a
 * seam. They all go through one helper, which logs when no hook is registered or when the hook
 * returns null. The set-up screens use SetupScreensSeam and the installer screens use
 * InstallerScreensSeam, which the helper's template argument selects.
 */
#include "screens/common/SetupScreens.hpp"

#include <string>
#include <utility>

#include "platform/Log.hpp"

namespace setup_screens {
namespace {

// Calls `open` on the hook registered in `Seam`; a missing hook or screen is logged.
template <typename Seam = SetupScreensSeam, typename Open>
ScreenPtr through(const char* what, Open open) {
  // A null pointer means nothing is registered; `open` is then never called and the result is
  // null.
  auto* hook = Seam::get();
  ScreenPtr screen = hook ? open(*hook) : nullptr;
  // A missing hook and a null screen give the same line, for example "could not open the
  // add-device screen".
  if (!screen) platform::Log::write("screens", std::string("could not open ") + what);
  return screen;
}

}  // namespace

ScreenPtr openAddDevice(platform::ui::ViewController& opener, bool fromSettings) {
  // The lambda captures by reference, which holds because through calls it before returning.
  return through("the add-device screen",
                 [&](SetupScreensHook& hook) { return hook.openAddDevice(opener, fromSettings); });
}

ScreenPtr openGatewayWifiSetup(platform::ui::ViewController& opener, std::shared_ptr<GatewayDevice> gateway) {
  // The shared pointer is moved into the hook, since the lambda runs at most once.
  return through("the gateway's Wi-Fi set-up",
                 [&](SetupScreensHook& hook) { return hook.openGatewayWifiSetup(opener, std::move(gateway)); });
}

ScreenPtr openGatewayNaming(platform::ui::ViewController& opener, std::shared_ptr<GatewayDevice> gateway,
                            std::weak_ptr<EditFanDelegate> delegate) {
  // The weak delegate is moved as well, so the opened screen never keeps the delegate alive
  // through this call.
  return through("the gateway's naming", [&](SetupScreensHook& hook) {
    return hook.openGatewayNaming(opener, std::move(gateway), std::move(delegate));
  });
}

ScreenPtr openWifiFanControl(platform::ui::ViewController& opener, std::shared_ptr<WifiFan> fan) {
  return through("the Wi-Fi fan's control screen",
                 [&](SetupScreensHook& hook) { return hook.openWifiFanControl(opener, std::move(fan)); });
}

ScreenPtr openFanDisconnected(platform::ui::ViewController& opener, std::shared_ptr<WifiFan> fan,
                              std::weak_ptr<FanDisconnectDelegate> delegate) {
  return through("the disconnected-fan card", [&](SetupScreensHook& hook) {
    return hook.openFanDisconnected(opener, std::move(fan), std::move(delegate));
  });
}

ScreenPtr openNewWifiDevice(platform::ui::ViewController& opener) {
  return through("the new Wi-Fi device's set-up", [&](SetupScreensHook& hook) { return hook.openNewWifiDevice(opener); });
}

ScreenPtr openInstallerConfiguration(platform::ui::ViewController& opener, PlaceAuthConfig config, ShowAs how) {
  // The explicit seam type must match the hook type the lambda takes; otherwise it does not
  // compile.
  return through<InstallerScreensSeam>("the installer's configuration", [&](InstallerScreensHook& hook) {
    return hook.openInstallerConfiguration(opener, std::move(config), how);
  });
}

ScreenPtr openInstallerOtp(platform::ui::ViewController& opener, PlaceAuthConfig config,
                           std::vector<std::string> otpArray, ShowAs how) {
  return through<InstallerScreensSeam>("the installer's one-time password", [&](InstallerScreensHook& hook) {
    // The one-time password characters are moved into the hook, not copied.
    return hook.openInstallerOtp(opener, std::move(config), std::move(otpArray), how);
  });
}

ScreenPtr openInstallerProceed(platform::ui::ViewController& opener) {
  // Only the opener is passed, so the hook decides how the introduction is shown.
  return through<InstallerScreensSeam>("the installer flow's introduction",
                                       [&](InstallerScreensHook& hook) { return hook.openInstallerProceed(opener); });
}

}  // namespace setup_screens
