// Signing out and the session-expired alert.
//
// The sign-out is one whole (screens/common/SignOutWipe.hpp): once it is
// done nothing of the user is left on the phone (no credentials, tokens,
// place identifiers, mesh pass-phrase values or cache key of theirs in the
// keychain; no view type, set-up flags, place identifiers or user id in the
// user defaults; no place in the mesh store; no row in the cache) and the
// login screen shows. One whose first write was stored but that could not
// remove all its mark names has signed the person out all the same: the
// login screen shows and says that what is left goes at the next start or
// login. One that stored nothing is said to have failed over the screen in
// front, which stays, live: the person can try again.
#include <functional>
#include <utility>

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
// remove what the next user's sign-in writes. Every caller's `ended` runs
// first, while the screen that asked for the sign-out is still in the window.
// One sign-out runs at a time: a caller while it runs waits for its ending.
void AppDelegate::signOut(std::function<void(bool signedOut)> ended) {
  const bool underway = !signOutWaiting_.empty();
  signOutWaiting_.push_back(std::move(ended));
  if (underway) return;
  local_data::signOut(platform::whileAlive(this, [](AppDelegate& self, local_data::SignOutEnd end) {
    const auto waiting = std::exchange(self.signOutWaiting_, {});
    const bool signedOut = end == local_data::SignOutEnd::done || end == local_data::SignOutEnd::unfinished;
    for (const auto& caller : waiting)
      if (caller) caller(signedOut);
    if (!signedOut) {
      const char* message =
          end == local_data::SignOutEnd::held ? local_data::kSignOutHeldMessage : local_data::kSignOutFailedMessage;
      return self.presentOnRoot(signOutAlert(kSignOutFailedTitle, message), true);
    }
    self.showLogin();
    if (end == local_data::SignOutEnd::unfinished)
      self.presentOnRoot(signOutAlert(kSignOutUnfinishedTitle, local_data::kSignOutUnfinishedMessage), false);
  }));
}

std::shared_ptr<platform::ui::AlertController> AppDelegate::signOutAlert(const char* title, const char* message) {
  auto alert =
      std::make_shared<platform::ui::AlertController>(title, message, platform::ui::AlertController::Style::Alert);
  alert->addAction(std::make_shared<platform::ui::AlertAction>("OK", platform::ui::AlertAction::Style::Default));
  return alert;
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
