#include "screens/common/SignOutWipe.hpp"

#include <future>
#include <optional>
#include <string>
#include <utility>

#include "app/model/StoredKeys.hpp"
#include "cache/CacheManager.hpp"
#include "mesh/app/DIZDevicesManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/Keychain.hpp"
#include "platform/Log.hpp"
#include "platform/StoreWriteBatch.hpp"
#include "screens/common/LocalDataWipe.hpp"
#include "utilities/CurrentUser.hpp"
#include "utilities/StoredPlace.hpp"

namespace local_data {

namespace {

// What the first write removes: everything that lets anyone act as the user
// or read their place (credentials, tokens, the place's identifiers, the
// installer's code, the mesh pass-phrase values) and the session's and
// places' defaults, the user id and first name among them, with the MAC
// address of a Wi-Fi device still being set up.
const SessionWipe kSignedOut{
    .keychainItems = {keychain_item::kUserName, keychain_item::kPassword, keychain_item::kToken,
                      keychain_item::kRefreshToken, keychain_item::kCurrentPlaceUid, keychain_item::kInstallerOtp},
    .defaults = {user_default::kIsConfigDone, user_default::kCurrentPlaceUid, user_default::kPlaceAuthUID,
                 user_default::kUserName, user_default::kPassword, user_default::kUserUid, user_default::kName,
                 user_default::kPlaceName, user_default::kProfilePicture, user_default::kConfigMacAddress,
                 user_default::kStatus, user_default::kInstallerPlaceUid, user_default::kOtpFirstName,
                 user_default::kOtpLastName, user_default::kOtpPhoneNumber},
    .resetViewType = true,
    .clearPassphrase = true};

platform::Keychain& keychain() { return platform::Keychain::shared(); }

std::optional<std::string> markedUser() { return keychain().string(keychain_item::kSignOutUnderway); }

// The mark and the session's removal, in one write of both stores: all of
// it is stored, or none. No older mark stands here (signOut finished it).
bool storeFirstWrite() {
  platform::StoreWriteBatch first;
  keychain().set(keychain_item::kSignOutUnderway, currentUserUid().value_or(""));
  removeSessionSettings(kSignedOut);
  if (first.close()) return true;
  platform::Log::write("SignOut", "the sign-out could not be stored; the user stays signed in");
  return false;
}

// The last write: the user's cache key, once nothing is left that it reads
// (the rows gone, or marked to go at the cache's next open, in this same
// write), and the mark once the mesh store's places are gone too.
bool storeLastWrite(const std::string& user, bool placesGone, bool rowsAtNextOpen) {
  platform::StoreWriteBatch last;
  if (rowsAtNextOpen) CacheManager::shared().deleteEveryRowAtNextOpen();
  if (!user.empty()) keychain().remove(keychain_item::kCacheKeyPrefix + user);
  if (placesGone) keychain().remove(keychain_item::kSignOutUnderway);
  return last.close() && placesGone;
}

// What the mark stands for, once the first write is stored: the mesh
// places, then the cache's rows (on its queue; with the cache closed they are
// marked to go at its next open), then the last write. `finished` learns
// whether all of it went, on the cache queue, or at once when the cache is
// closed.
void removeWhatTheMarkNames(const std::string& user, std::function<void(bool)> finished) {
  const bool placesGone = deleteAllMeshPlaces();
  auto& cache = CacheManager::shared();
  const bool closed = !cache.connection();
  // Rows that could not be deleted keep the key that reads them, and the
  // mark: the next try deletes them.
  cache.deleteAllBeforeForgettingKey([user, placesGone, closed, finished = std::move(finished)](bool emptied) {
    finished((emptied || closed) && storeLastWrite(user, placesGone, closed));
  });
}

}  // namespace

bool signOutUnderway() { return keychain().contains(keychain_item::kSignOutUnderway); }

// An older mark is finished first: the first write names the one user whose
// key it leaves, and a mark that cannot be finished yet holds this sign-out
// back (nothing stored, nothing stopped). The connections to the devices
// stop once the first write is stored: a refused one leaves the home live.
void signOut(std::function<void(SignOutEnd)> ended) {
  if (!finishUnfinishedSignOut()) {
    platform::Log::write("SignOut", "an earlier sign-out cannot be finished yet; this one is not begun");
    return ended(SignOutEnd::held);
  }
  if (!storeFirstWrite()) return ended(SignOutEnd::notBegun);
  stopDeviceConnections();
  DIZDevicesManager::sharedInstance().forgetNetworkPassPhrase();
  removeWhatTheMarkNames(markedUser().value_or(""), [ended = std::move(ended)](bool finished) {
    platform::DispatchQueue::main().async(
        [ended, finished] { ended(finished ? SignOutEnd::done : SignOutEnd::unfinished); });
  });
}

// Waits for the cache queue: never called on it.
bool finishUnfinishedSignOut() {
  const auto user = markedUser();
  if (!user) return true;
  platform::Log::write("SignOut", "a sign-out did not finish: removing what it left");
  std::promise<bool> finished;
  removeWhatTheMarkNames(*user, [&finished](bool all) { finished.set_value(all); });
  return finished.get_future().get();
}

}  // namespace local_data
