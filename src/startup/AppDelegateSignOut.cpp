// Signing out and the session-expired alert.
//
// The sign-out is one whole (screens/common/SignOutWipe.hpp): once it is
// done nothing of the user is left on the phone (no credentials, tokens,
// place identifiers, mesh pass-phrase values or cache key of theirs in the
// keychain; no view type, set-up flags, place identifiers or user id in the
// user defaults; no place in the mesh store; no row in the cache) and the
// login screen shows. One that could not be stored, or could not finish, is
// said to have failed over the screen in front, which stays: the person can
// try again, and a sign-out cut short is finished by the next start.
#include <functional>

#include "startup/AppDelegate.hpp"
#include "startup/FirstScreen.hpp"
#include "startup/StartupConnectivity.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Window.hpp"
#include "screens/common/SignOutWipe.hpp"

namespace {

constexpr ConnectionError kSignedOutStatus = ConnectionError::configuredAndConnected;
constexpr DeviceIdentifier kSignedOutStatusKind = DeviceIdentifier::wifi;

}  // namespace

// The login screen shows once the cache is emptied, so a late wipe cannot
// remove what the next user's sign-in writes.
void AppDelegate::signOut(std::function<void(bool signedOut)> ended) {
  local_data::signOut(platform::whileAlive(this, [ended = std::move(ended)](AppDelegate& self,
                                                                            local_data::SignOutEnd end) {
    const bool signedOut = end == local_data::SignOutEnd::done;
    if (signedOut) {
      self.showLogin();
    } else {
      self.showSignOutFailed();
    }
    if (ended) ended(signedOut);
  }));
}

void AppDelegate::showSignOutFailed() {
  auto alert = std::make_shared<platform::ui::AlertController>("Logout failed", local_data::kSignOutFailedMessage,
                                                               platform::ui::AlertController::Style::Alert);
  alert->addAction(std::make_shared<platform::ui::AlertAction>("OK", platform::ui::AlertAction::Style::Default));
  presentOnRoot(alert, true);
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
