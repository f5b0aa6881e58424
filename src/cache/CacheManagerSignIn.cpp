// A sign-in's cache rows and key while the sign-in is under way. The mark
// (keychain_item::kCacheSignInUnderway, the user's id) reaches the keychain
// file before the sign-in makes the user's key, so every row written under
// that key is the sign-in's; it goes in the settings write that stores the
// sign-in's next screen. A kill in between leaves the mark, and the next
// start deletes the rows, the key and the mark: no other user's sign-in then
// finds rows that its key cannot read, and no key is left that nobody uses.
//
//   no mark -> marked (the user's key still to be made)     keepPlaceOfSignIn
//   marked -> no mark, rows and key kept                     signInFinished
//   marked, another user signs in -> rows and key gone       keepPlaceOfSignIn
//   marked at a start -> rows, key and mark gone              deleteWhatAnUnfinishedSignInLeft
//   marked, the sign-in refused -> rows, key and mark gone   StoredBeforeSignIn::putBack
#include <optional>
#include <string>

#include "app/model/StoredKeys.hpp"
#include "cache/CacheLog.hpp"
#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "platform/Keychain.hpp"
#include "platform/StoreWriteBatch.hpp"
#include "platform/UserDefaults.hpp"

namespace {

platform::Keychain& keychain() { return platform::Keychain::shared(); }

std::string keyItemOf(const std::string& user) { return keychain_item::kCacheKeyPrefix + user; }

std::optional<std::string> userOfSignInUnderway() { return keychain().string(keychain_item::kCacheSignInUnderway); }

// The user whose cipher the cache makes (getCrypto reads the same default).
std::optional<std::string> signedInUser() {
  auto user = platform::UserDefaults::standard().stringIfPresent(user_default::kUserUid);
  if (user && user->empty()) return std::nullopt;
  return user;
}

}  // namespace

void CacheManager::keepPlaceOfSignIn(std::shared_ptr<Place> place, std::function<void(bool)> completion) {
  const auto user = signedInUser();
  auto connection = openFileAgainIfClosed();
  if (!user || !connection || !markSignInUnderway(*connection, *user)) return completion(false);
  keepPlace(std::move(place), std::move(completion));
}

// An earlier mark of another user is a sign-in of this process that ended
// without finishing (a status update refused, say): its rows would be set
// aside by this user's cipher and its key kept for ever. Both go first, the
// key on disk at once, before this sign-in's mark takes its place. A mark of
// this same user stays: its rows are readable by this sign-in, and the write
// that finishes it removes the mark.
bool CacheManager::markSignInUnderway(CacheConnection& connection, const std::string& user) {
  const auto earlier = userOfSignInUnderway();
  if (earlier && *earlier != user) {
    writeCacheLine("NWCache Store - deleting the rows of another user's sign-in that did not finish");
    if (!deleteEveryRowNow(connection) ||
        !keychain().removeItemsDurably({keyItemOf(*earlier), keychain_item::kCacheSignInUnderway}))
      return false;
  }
  if (keychain().contains(keyItemOf(user))) return true;
  return keychain().setDurably(keychain_item::kCacheSignInUnderway, user);
}

void CacheManager::signInFinished() {
  const auto user = signedInUser();
  if (user && userOfSignInUnderway() == user) keychain().remove(keychain_item::kCacheSignInUnderway);
}

void CacheManager::deleteWhatAnUnfinishedSignInLeft() {
  const auto user = userOfSignInUnderway();
  if (!user) return;
  auto connection = this->connection();
  writeCacheLine("NWCache Store - a sign-in did not finish: deleting its rows and its key");
  if (connection && !deleteEveryRowNow(*connection)) {
    writeCacheLine("NWCache Store - the rows of a sign-in that did not finish could not be deleted; kept with its key");
    return;
  }
  platform::StoreWriteBatch together;
  if (!connection) deleteEveryRowAtNextOpen();
  keychain().removeItems({keyItemOf(*user), keychain_item::kCacheSignInUnderway});
  if (signedInUser() == user) platform::UserDefaults::standard().remove(user_default::kUserUid);
  together.close();
}

bool CacheManager::deleteEveryRowNow(CacheConnection& connection) {
  bool deleted = false;
  queue_->sync([&] {
    deleted = NWCacheStore::deleteEveryRow(connection);
    cryptoSlot_->drop();
  });
  return deleted;
}
