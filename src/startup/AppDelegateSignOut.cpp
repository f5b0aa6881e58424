// Signing out and the session-expired alert.
//
// After a sign-out nothing of the user is left on the phone: the keychain
// holds no credentials, tokens, place identifier, mesh pass-phrase values or
// cache key of theirs; the user defaults hold no view type, set-up flags,
// place identifiers or user id; the mesh store holds no place; and the local
// cache, when it is open, has been emptied (on its serial queue) before the
// login screen shows. The next launch shows the login screen.
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/model/StoredKeys.hpp"
#include "startup/AppDelegate.hpp"
#include "startup/FirstScreen.hpp"
#include "startup/StartupConnectivity.hpp"
#include "app/model/CurrentPlace.hpp"
#include "cache/CacheManager.hpp"
#include "connectivity/PassphraseParameters.hpp"
#include "platform/Dispatch.hpp"
#include "platform/Keychain.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Window.hpp"
#include "utilities/CurrentUser.hpp"
#include "utilities/StoredPlace.hpp"

namespace {

constexpr ConnectionError kSignedOutStatus = ConnectionError::configuredAndConnected;
constexpr DeviceIdentifier kSignedOutStatusKind = DeviceIdentifier::wifi;

// Set-up flags, set false.
constexpr const char* kFalseFlags[] = {user_default::kIsBleDeviceExist, user_default::kIsGatewayExist,
                                       user_default::kIsWifiDevice, user_default::kConfigProcess};
// User defaults of the user's session and places, removed.
constexpr const char* kUserDefaults[] = {
    user_default::kIsConfigDone, user_default::kCurrentPlaceUid, user_default::kPlaceAuthUID, user_default::kUserName,
    user_default::kPassword,     user_default::kUserUid,         user_default::kPlaceName};
// Keychain items of the user, removed.
constexpr const char* kUserKeychainItems[] = {keychain_item::kUserName, keychain_item::kPassword, keychain_item::kToken,
                                              keychain_item::kRefreshToken, keychain_item::kCurrentPlaceUid};

void clearPlaceDefaults() {
  platform::UserDefaults::standard().apply(
      {{user_default::kIsConfigDone, {}}, {user_default::kCurrentPlaceUid, {}}, {user_default::kPlaceAuthUID, {}}});
}

}  // namespace

// Empties the user's cache on the cache queue and drops its cipher, then
// forgets the user's cache key and the place defaults, and then runs `done` on the main queue; with no
// cache open, all of it at once. The cipher is taken before this returns, so
// the user id may go at once.
void AppDelegate::clearPlaceCache(std::function<void()> done) {
  auto& cache = CacheManager::shared();
  const auto user = currentUserUid();
  if (!cache.connection() || !user) {
    if (user) platform::Keychain::shared().remove(keychain_item::kCacheKeyPrefix + *user);
    cache.dropCrypto();
    clearPlaceDefaults();
    done();
    return;
  }
  // deleteAll drops the cipher and the texts it deciphered before the key goes.
  cache.deleteAll([user = *user, done = std::move(done)](bool emptied) {
    if (emptied) platform::Keychain::shared().remove(keychain_item::kCacheKeyPrefix + user);
    clearPlaceDefaults();
    platform::DispatchQueue::main().async(done);
  });
}

// Each store is written once (one durable write for all the keychain items,
// one for the defaults): what a crash leaves is either the whole session or
// none of it, store by store.
void AppDelegate::clearSession() {
  stopConnections();
  platform::Keychain::shared().removeItems({std::begin(kUserKeychainItems), std::end(kUserKeychainItems)});
  PassphraseParameters::clear();
  deleteAllMeshPlaces();
  std::vector<std::pair<std::string, std::optional<platform::Value>>> defaults{
      {user_default::kViewType, platform::Value(std::string())}};
  for (const char* flag : kFalseFlags) defaults.emplace_back(flag, platform::Value(false));
  for (const char* key : kUserDefaults) defaults.emplace_back(key, std::nullopt);
  platform::UserDefaults::standard().apply(defaults);
}

// The login screen shows once the cache is emptied, so a late wipe cannot
// remove what the next user's sign-in writes.
void AppDelegate::signOut() {
  clearPlaceCache(platform::whileAlive(this, [](AppDelegate& self) { self.showLogin(); }));
  clearSession();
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
