#include "screens/ScreenScenes.hpp"

#include "screens/account/ForgotPassword.hpp"
#include "screens/account/LoginViewController.hpp"
#include "screens/account/NewRegistrationViewController.hpp"
#include "screens/account/PrivacyPolicyViewController.hpp"
#include "screens/account/SetNewPasswordViewController.hpp"
#include "screens/account/VerifyOTpViewController.hpp"
#include "screens/home/CareDevicesViewController.hpp"
#include "screens/home/DeviceListViewController.hpp"
#include "screens/home/FanViewController.hpp"
#include "screens/home/HomeTabBarController.hpp"
#include "screens/home/PlaceViewController.hpp"
#include "screens/home/SelectionAlertViewController.hpp"
#include "screens/home/ZoneViewController.hpp"
#include "screens/places/CareRoomsViewController.hpp"
#include "screens/places/CareViewController.hpp"
#include "screens/places/FloorViewController.hpp"
#include "screens/home/CustomSliderViewController.hpp"
#include "screens/home/RoomViewController.hpp"
#include "screens/home/SwitchPalateViewController.hpp"
#include "screens/home/WhitePalletViewController.hpp"
#include "screens/places/DeviceTypeViewController.hpp"
#include "screens/places/GatewayStatusViewController.hpp"
#include "screens/places/HomeNameViewController.hpp"
#include "screens/places/RenameViewController.hpp"
#include "screens/settings/AboutKastrelViewController.hpp"
#include "screens/settings/FAQViewController.hpp"
#include "screens/settings/HelpViewController.hpp"
#include "screens/settings/PopOverViewController.hpp"
#include "screens/settings/SettingsViewController.hpp"
#include "screens/settings/SoftWareUpdateViewController.hpp"
#include "screens/settings/SuccessViewController.hpp"
#include "screens/usage/UsageMonitorViewController.hpp"

namespace {

template <typename... Factories>
void keep(Factories... factories) {
  // Taking the factories' addresses is what keeps their files in the program.
  [[maybe_unused]] volatile const void* used[] = {reinterpret_cast<const void*>(factories)...};
}

}  // namespace

void linkScreenScenes() {
  keep(&ForgotPassword::instantiate, &LoginViewController::instantiate, &NewRegistrationViewController::instantiate,
       &PrivacyPolicyViewController::instantiate, &SetNewPasswordViewController::instantiate,
       &VerifyOTpViewController::instantiate, &HomeNameViewController::instantiate);
  keep(&AboutKastrelViewController::instantiate, &PopOverViewController::instantiate,
       &SoftWareUpdateViewController::instantiate, &SuccessViewController::instantiate);
  keep(&HomeTabBarController::instantiate, &ZoneViewController::instantiate, &PlaceViewController::instantiate,
       &FloorViewController::instantiate, &CareViewController::instantiate, &CareRoomsViewController::instantiate,
       &CareDevicesViewController::instantiate, &SelectionAlertViewController::instantiate);
  keep(&RoomViewController::instantiate, &SwitchPalateViewController::instantiate,
       &WhitePalletViewController::instantiate, &CustomSliderViewController::instantiate,
       &RenameViewController::instantiate, &DeviceTypeViewController::instantiate);
  keep(&GatewayStatusViewController::instantiate, &DeviceListViewController::instantiate,
       &FanViewController::instantiate);
  keep(&UsageMonitorViewController::instantiate);
  keep(&SettingsViewController::instantiate, &HelpViewController::instantiate, &FAQViewController::instantiate);
}
