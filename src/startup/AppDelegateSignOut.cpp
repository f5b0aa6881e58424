// Signing out and the session-expired alert.
//
// After a sign-out nothing of the user is left on the phone: the keychain
// holds no credentials, tokens, place identifier, mesh pass-phrase values or
// cache key of theirs; the user defaults hold no view type, set-up flags
// (the MAC address of a Wi-Fi device being set up included), place
// identifiers or user id; the mesh store holds no place; and the local
// cache, when it is open, has been emptied (on its serial queue) before the
// login screen shows. The next launch shows the login screen.
#include <functional>

#include "app/model/StoredKeys.hpp"
#include "startup/AppDelegate.hpp"
#include "startup/FirstScreen.hpp"
#include "startup/StartupConnectivity.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Window.hpp"
#include "screens/common/LocalDataWipe.hpp"

namespace {

constexpr ConnectionError kSignedOutStatus = ConnectionError::configuredAndConnected;
constexpr DeviceIdentifier kSignedOutStatusKind = DeviceIdentifier::wifi;

// Nothing of the user is left: their credentials, tokens and place
// identifier in the keychain, the session's and places' defaults (with the
// MAC address of a Wi-Fi device still being set up), the mesh pass-phrase
// values and the cache key. The place's three defaults are named here as well
// as in wipePlace: here they go at once, in the session's one write, while
// wipePlace removes them again only once the cache is emptied.
const local_data::SessionWipe kSignedOut{
    .keychainItems = {keychain_item::kUserName, keychain_item::kPassword, keychain_item::kToken,
                      keychain_item::kRefreshToken, keychain_item::kCurrentPlaceUid},
    .defaults = {user_default::kIsConfigDone, user_default::kCurrentPlaceUid, user_default::kPlaceAuthUID,
                 user_default::kUserName, user_default::kPassword, user_default::kUserUid, user_default::kPlaceName,
                 user_default::kConfigMacAddress},
    .resetViewType = true,
    .clearPassphrase = true};

}  // namespace

// The login screen shows once the cache is emptied, so a late wipe cannot
// remove what the next user's sign-in writes.
void AppDelegate::signOut() {
  local_data::wipePlace({.onlyWithCurrentPlace = false, .forgetCacheKey = true},
                        platform::whileAlive(this, [](AppDelegate& self) { self.showLogin(); }));
  local_data::wipeSession(kSignedOut);
}

void AppDelegate::showLogin() {
  if (window) FirstScreen{FirstScreen::kLoginScene, true}.install(*window);
  reportConnectivityStatus(kSignedOutStatus, kSignedOutStatusKind);
}

void AppDelegate::gotoLogin() { showAuthenticationFailed(); }

void AppDelegate::showAuthenticationFailed() {
  if (!window) return;
  auto root = window->rootViewController();
  if (std::dynamic_pointer_cast<platform::ui::NavigationController>(root)) {
    auto top = topViewController(root);
    if (top && top->storyboardIdentifier == FirstScreen::kLoginScene) return;
  }
  auto alert = std::make_shared<platform::ui::AlertController>(
      "Alert!", "Authentication failed, Please relogin to continue", platform::ui::AlertController::Style::Alert);
  alert->addAction(std::make_shared<platform::ui::AlertAction>(
      "OK", platform::ui::AlertAction::Style::Default,
      platform::whileAlive(this, [](AppDelegate& self, platform::ui::AlertAction&) { self.signOut(); })));
  presentOnRoot(alert, false);
}
