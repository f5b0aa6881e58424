// A sign-in's cache rows and key while the sign-in is under way. The mark
// (keychain_item::kCacheSignInUnderway, the user's id) reaches the keychain
// file before the sign-in makes the user's key, so every row written under
// that key is the sign-in's; it goes in the settings write that stores the
// sign-in's next screen. A sign-in that ends without that write (a kill, a
// status update refused) leaves the mark, and whatever comes next (the next
// sign-in of any road, a place kept for another user, the next start)
// deletes the rows, the key, the mark and that user's id first: no other
// user's cipher then finds rows that it cannot read, and no key is left that
// nobody uses. Only a home that another user finished since (its key made,
// its next screen stored) keeps its rows: it was written after them.
//
//   no mark -> marked (the user's key still to be made)        keepPlaceOfSignIn
//   marked -> no mark, rows and key kept                        signInFinished
//   marked, a sign-in begins -> rows, key, mark, id gone        deleteWhatAnUnfinishedSignInLeft
//   marked, another user's place kept -> rows, key, mark gone   keepPlace
//   marked at a start -> rows (unless another user's home),
//                        key, mark, id (with the place's ids
//                        and pass-phrase values) gone           deleteWhatAnUnfinishedSignInLeft
//   marked, the sign-in refused or its status update refused
//     -> rows, key and mark gone, its settings put back        StoredBeforeSignIn::putBack
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// Whether the rows are those of a home that another user than `marked`
// finished since the mark was left: that user holds a key (nothing else
// writes rows) and stored the next screen of a finished sign-in.
bool anotherUsersHomeSince(const std::string& marked) {
  const auto user = signedInUser();
  const auto viewType = platform::UserDefaults::standard().stringIfPresent(user_default::kViewType);
  return user && *user != marked && keychain().contains(keyItemOf(*user)) && viewType && !viewType->empty();
}

// The stored session is the unfinished sign-in's own: what it stored of its
// user (the user id, the place's identifiers, the pass-phrase values) goes
// with its rows and key, so the login screen that follows holds nothing of
// that user.
void forgetSessionOfTheSignIn() {
  std::vector<std::string> items(std::begin(keychain_item::kSignInSession), std::end(keychain_item::kSignInSession));
  keychain().removeItems(items);
  std::vector<std::pair<std::string, std::optional<platform::Value>>> removed;
  for (const char* key : user_default::kSignInSession) removed.emplace_back(key, std::nullopt);
  platform::UserDefaults::standard().apply(removed);
}

}  // namespace

bool CacheManager::signInLeftUnfinished() { return userOfSignInUnderway().has_value(); }

void CacheManager::keepPlaceOfSignIn(std::shared_ptr<Place> place, std::function<void(bool)> completion) {
  const auto user = signedInUser();
  auto connection = openFileAgainIfClosed();
  if (!user || !connection || !deleteAnotherUsersUnfinishedSignIn() || !markSignInUnderway(*user))
    return completion(false);
  keepPlace(std::move(place), std::move(completion));
}

// A mark of this same user stays: its rows are readable by this sign-in, and
// the write that finishes it removes the mark.
bool CacheManager::markSignInUnderway(const std::string& user) {
  if (keychain().contains(keyItemOf(user))) return true;
  return keychain().setDurably(keychain_item::kCacheSignInUnderway, user);
}

void CacheManager::signInFinished() {
  const auto user = signedInUser();
  if (user && userOfSignInUnderway() == user) keychain().remove(keychain_item::kCacheSignInUnderway);
}

bool CacheManager::deleteWhatAnUnfinishedSignInLeft() {
  const auto user = userOfSignInUnderway();
  if (!user) return true;
  return forgetUnfinishedSignIn(*user, !anotherUsersHomeSince(*user));
}

// The place about to be kept replaces whatever the rows hold: an earlier
// sign-in's rows go whoever finished what since.
bool CacheManager::deleteAnotherUsersUnfinishedSignIn() {
  const auto user = userOfSignInUnderway();
  if (!user || *user == signedInUser()) return true;
  return forgetUnfinishedSignIn(*user, true);
}

bool CacheManager::forgetUnfinishedSignIn(const std::string& user, bool deleteRows) {
  auto connection = this->connection();
  if (deleteRows) {
    writeCacheLine("NWCache Store - a sign-in did not finish: deleting its rows and its key");
    if (connection && !deleteEveryRowNow(*connection)) {
      writeCacheLine(
          "NWCache Store - the rows of a sign-in that did not finish could not be deleted; kept with its key");
      return false;
    }
  } else {
    writeCacheLine("NWCache Store - a sign-in did not finish before another user's home: deleting its key");
  }
  const bool rowsAtNextOpen = deleteRows && !connection;
  const bool itsUserSignedIn = signedInUser() == user;
  const std::vector<std::string> items{keyItemOf(user), keychain_item::kCacheSignInUnderway};
  // Keychain items only: on disk at once, also inside a sign-in's settings
  // batch, before that sign-in makes a key of its own.
  if (!rowsAtNextOpen && !itsUserSignedIn) return keychain().removeItemsDurably(items);
  // With the user's id or the rows' deletion at the next open, in one write
  // (called so outside any settings batch: at a start, as a sign-in begins,
  // or as a place is kept outside a sign-in): the user's id never stays
  // without its key, nor the key without its rows.
  platform::StoreWriteBatch together;
  if (rowsAtNextOpen) deleteEveryRowAtNextOpen();
  keychain().removeItems(items);
  if (itsUserSignedIn) forgetSessionOfTheSignIn();
  return together.close();
}

bool CacheManager::deleteEveryRowNow(CacheConnection& connection) {
  bool deleted = false;
  queue_->sync([&] {
    deleted = NWCacheStore::deleteEveryRow(connection);
    cryptoSlot_->drop();
  });
  return deleted;
}
