// The settings screen's sign-out questions and the mode alerts. Signing out
// itself is the application's own sign-out (SignOutSeam): it removes
// everything of the user and shows the login screen once that is done, or
// says that it could not.
#include "platform/WhileAlive.hpp"
#include "platform/ui/AlertController.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "screens/places/PlaceCloudSync.hpp"
#include "screens/settings/SettingsSeams.hpp"
#include "screens/settings/SettingsViewController.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/StoredPlace.hpp"
#include "utilities/ViewControllerExtensions.hpp"

using namespace platform::ui;
using platform::whileAlive;

namespace {

std::shared_ptr<AlertAction> action(const char* title, AlertAction::Style style, std::function<void()> then = {}) {
  return std::make_shared<AlertAction>(title, style, [then = std::move(then)](AlertAction&) {
    if (then) then();
  });
}

}  // namespace

void SettingsViewController::askSaveConfigurationBeforeLogout() {
  auto alert = std::make_shared<AlertController>("Save Configuration",
                                                 "Do you want to save the configuration before logout.",
                                                 AlertController::Style::Alert);
  const auto on = [this](void (SettingsViewController::*step)()) {
    return whileAlive(this, [step](SettingsViewController& self) { (self.*step)(); });
  };
  alert->addAction(action("Yes", AlertAction::Style::Default, on(&SettingsViewController::saveConfigurationAndLogout)));
  alert->addAction(action("No", AlertAction::Style::Cancel, on(&SettingsViewController::confirmLogout)));
  present(alert, false);
}

void SettingsViewController::saveConfigurationAndLogout() {
  if (!Reachability::isConnectedToNetwork()) return showConnectionUnsuccessfulAlert(*this);
  saveConfigurationToCloud(whileAlive(this, [](SettingsViewController& self, bool saved) {
    if (saved) self.logout();
  }));
}

void SettingsViewController::confirmLogout() {
  auto alert = std::make_shared<AlertController>("Logout", "Do you wish to Logout", AlertController::Style::Alert);
  alert->addAction(action("YES", AlertAction::Style::Default,
                          whileAlive(this, [](SettingsViewController& self) { self.logout(); })));
  alert->addAction(action("NO", AlertAction::Style::Cancel));
  present(alert, true);
}

// The sign-out's first write takes the set-up flags and the profile picture
// with the rest of the session. The tab bar goes, and the usage event is
// recorded, only once the person is signed out: a sign-out that failed leaves
// this screen usable to try again. The event does not wait for this screen
// to live: the login screen that follows lets it go.
void SettingsViewController::logout() {
  auto* hook = SignOutSeam::get();
  if (!hook) return;
  hook->signOut([screen = weakAs<SettingsViewController>()](bool signedOut) {
    if (!signedOut) return;
    if (auto self = screen.lock()) setTabBarHidden(*self, true);
    AnalyticsManager::shared().logEvent("logout");
  });
}

void SettingsViewController::showModeAlert(const char* message, bool gatewayFlag) {
  auto alert = std::make_shared<AlertController>("Mode", message, AlertController::Style::Alert);
  alert->addAction(action("OK", AlertAction::Style::Default, [gatewayFlag] { updateCurrentPlaceFlag(gatewayFlag); }));
  present(alert, false);
}

void SettingsViewController::showZoneOnlyAlert() {
  showModeAlert("Please go to Zone to use this feature and make sure you have GW working", true);
}

void SettingsViewController::showBluetoothOnlyAlert() { showModeAlert("Only Bluetooth function is enabled", false); }
