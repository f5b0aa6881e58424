/*
 * Puts every screen of this library into storyboard "Main" by calling registerMainScene once for
 * each screen type. Each call looks only at its own type's kSceneIdentifier and skips the type
 * when that name is already taken. Calling registerScreenScenes again therefore leaves the
 * existing scenes as they are, and so does calling it after a test has registered a screen under
 * one of these names. The calls share no state beyond the storyboard, and no screen needs another
 * to be registered first.
 */
#include "screens/ScreenScenes.hpp"

#include "screens/account/ForgotPassword.hpp"
#include "screens/account/LoginViewController.hpp"
#include "screens/account/NewRegistrationViewController.hpp"
#include "screens/account/PrivacyPolicyViewController.hpp"
#include "screens/account/SetNewPasswordViewController.hpp"
#include "screens/account/UserProfileViewController.hpp"
#include "screens/account/VerifyOTpViewController.hpp"
#include "screens/common/SuccessViewController.hpp"
#include "screens/home/CustomSliderViewController.hpp"
#include "screens/home/DeviceListViewController.hpp"
#include "screens/home/FanViewController.hpp"
#include "screens/home/HomeTabBarController.hpp"
#include "screens/home/PlaceViewController.hpp"
#include "screens/home/RoomViewController.hpp"
#include "screens/home/SelectionAlertViewController.hpp"
#include "screens/home/SwitchPalateViewController.hpp"
#include "screens/home/WhitePalletViewController.hpp"
#include "screens/home/ZoneViewController.hpp"
#include "screens/places/CareDevicesViewController.hpp"
#include "screens/places/CareRoomsViewController.hpp"
#include "screens/places/CareViewController.hpp"
#include "screens/places/DeviceTypeViewController.hpp"
#include "screens/places/FloorViewController.hpp"
#include "screens/places/GatewayStatusViewController.hpp"
#include "screens/places/HomeNameViewController.hpp"
#include "screens/places/RenameViewController.hpp"
#include "screens/settings/AboutKastrelViewController.hpp"
#include "screens/settings/AlexaLinkingViewController.hpp"
#include "screens/settings/AlexaViewController.hpp"
#include "screens/settings/DropdownViewController.hpp"
#include "screens/settings/FAQViewController.hpp"
#include "screens/settings/HelpViewController.hpp"
#include "screens/settings/PopOverViewController.hpp"
#include "screens/settings/SettingsConfigViewController.hpp"
#include "screens/settings/SettingsViewController.hpp"
#include "screens/settings/SoftWareUpdateViewController.hpp"
#include "screens/usage/RoomUsageDetailsViewController.hpp"
#include "screens/usage/RoomUsageViewController.hpp"
#include "screens/usage/UsageDetailsViewController.hpp"
#include "screens/usage/UsageMonitorDetailsViewController.hpp"
#include "screens/usage/UsageMonitorViewController.hpp"
#include "screens/usage/UsageSummuryViewController.hpp"
#include "screens/usage/UsageViewController.hpp"

// The order matters only when two types give the same kSceneIdentifier: the first one listed keeps
// that name, and the later call does nothing.
void registerScreenScenes() {
  // A registered type must be default-constructible, since its scene's factory makes it with
  // std::make_shared and no arguments.
  registerMainScene<ForgotPassword>();
  registerMainScene<LoginViewController>();
  registerMainScene<NewRegistrationViewController>();
  registerMainScene<PrivacyPolicyViewController>();
  registerMainScene<SetNewPasswordViewController>();
  registerMainScene<UserProfileViewController>();
  registerMainScene<VerifyOTpViewController>();
  // The home and places screens follow. CareDevicesViewController, from places, sits among the
  // home ones, which changes nothing because each call stands alone.
  registerMainScene<CareDevicesViewController>();
  registerMainScene<CustomSliderViewController>();
  registerMainScene<DeviceListViewController>();
  registerMainScene<FanViewController>();
  registerMainScene<HomeTabBarController>();
  registerMainScene<PlaceViewController>();
  registerMainScene<RoomViewController>();
  registerMainScene<SelectionAlertViewController>();
  registerMainScene<SwitchPalateViewController>();
  registerMainScene<WhitePalletViewController>();
  registerMainScene<ZoneViewController>();
  registerMainScene<CareRoomsViewController>();
  registerMainScene<CareViewController>();
  registerMainScene<DeviceTypeViewController>();
  registerMainScene<FloorViewController>();
  registerMainScene<GatewayStatusViewController>();
  registerMainScene<HomeNameViewController>();
  registerMainScene<RenameViewController>();
  // Each call of a scene's factory makes a new screen; no screen is kept here.
  registerMainScene<AboutKastrelViewController>();
  registerMainScene<AlexaLinkingViewController>();
  registerMainScene<AlexaViewController>();
  registerMainScene<DropdownViewController>();
  registerMainScene<FAQViewController>();
  registerMainScene<HelpViewController>();
  registerMainScene<PopOverViewController>();
  registerMainScene<SettingsConfigViewController>();
  registerMainScene<SettingsViewController>();
  registerMainScene<SoftWareUpdateViewController>();
  // SuccessViewController comes from screens/common, yet it is registered here with the rest.
  registerMainScene<SuccessViewController>();
  registerMainScene<RoomUsageDetailsViewController>();
  registerMainScene<RoomUsageViewController>();
  registerMainScene<UsageDetailsViewController>();
  registerMainScene<UsageMonitorDetailsViewController>();
  registerMainScene<UsageMonitorViewController>();
  registerMainScene<UsageSummuryViewController>();
  registerMainScene<UsageViewController>();
  // The onboarding pages the privacy screen's road shows.
  registerMainScene<OnboardPageViewController2>();
  // Each page gets a scene of its own, so each can be instantiated from "Main" by its own
  // kSceneIdentifier.
  registerMainScene<OnboardPageViewController3>();
}
