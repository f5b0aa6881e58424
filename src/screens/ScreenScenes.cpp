#include "screens/ScreenScenes.hpp"

#include "screens/account/ForgotPassword.hpp"
#include "screens/account/LoginViewController.hpp"
#include "screens/account/NewRegistrationViewController.hpp"
#include "screens/account/PrivacyPolicyViewController.hpp"
#include "screens/account/SetNewPasswordViewController.hpp"
#include "screens/account/VerifyOTpViewController.hpp"
#include "screens/places/HomeNameViewController.hpp"
#include "screens/settings/AboutKastrelViewController.hpp"
#include "screens/settings/FAQViewController.hpp"
#include "screens/settings/HelpViewController.hpp"
#include "screens/settings/PopOverViewController.hpp"
#include "screens/settings/SettingsViewController.hpp"
#include "screens/settings/SoftWareUpdateViewController.hpp"
#include "screens/settings/SuccessViewController.hpp"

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
  keep(&SettingsViewController::instantiate, &HelpViewController::instantiate, &FAQViewController::instantiate);
}
