#include "screens/account/StoredBeforeSignIn.hpp"

#include "app/model/CurrentPlace.hpp"
#include "app/model/StoredKeys.hpp"
#include "cache/CacheManager.hpp"
#include "mesh/app/DIZDevicesManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/UserDefaults.hpp"
#include "screens/account/PassphraseHandOver.hpp"
#include "utilities/StoredPlace.hpp"

std::unique_ptr<StoredBeforeSignIn> StoredBeforeSignIn::take() {
  auto before = std::make_unique<StoredBeforeSignIn>();
  auto& defaults = platform::UserDefaults::standard();
  for (const char* key : user_default::kSignInSession) before->defaults_.emplace_back(key, defaults.object(key));
  before->passphrase_ = PassphraseParameters::load();
  before->currentPlace_ = currentPlaceUidIfPresent();
  auto& keychain = platform::Keychain::shared();
  before->cacheIvExisted_ = keychain.contains(keychain_item::kCacheIv);
  before->sessionWasStored_ = defaults.stringIfPresent(user_default::kUserUid).has_value();
  if (auto user = defaults.stringIfPresent(user_default::kUserUid);
      user && keychain.contains(keychain_item::kCacheKeyPrefix + *user))
    before->userWithKey_ = user;
  return before;
}

void StoredBeforeSignIn::noteUser(const std::string& userUid) {
  if (user_) return;
  user_ = userUid;
  cacheKeyExisted_ = platform::Keychain::shared().contains(keychain_item::kCacheKeyPrefix + userUid);
}

// The salts taken are secret texts, cleared as they go.
StoredBeforeSignIn::~StoredBeforeSignIn() = default;

void StoredBeforeSignIn::putBack() const {
  auto& defaults = platform::UserDefaults::standard();
  defaults.apply(defaults_);
  setCurrentPlaceUid(currentPlace_);
  // A user whose key went meanwhile is a sign-in that never finished, whose
  // rows and key this one deleted before making its own: its id is not put
  // back without them.
  if (userWithKey_ && !platform::Keychain::shared().contains(keychain_item::kCacheKeyPrefix + *userWithKey_))
    defaults.remove(user_default::kUserUid);
  // The mesh library is handed the pass phrase of the values put back, or
  // lets go of the one the reply handed it.
  if (passphrase_) {
    handOverPassphraseParameters(passphrase_->position, passphrase_->salt, passphrase_->hashSalt);
  } else {
    PassphraseParameters::clear();
    DIZDevicesManager::sharedInstance().forgetNetworkPassPhrase();
  }
  // The mesh places it stored (with the pass phrase and network key they
  // seal) go: no next screen is stored once it ended without one.
  deleteMeshPlacesOfTheCloud();
  putBackCache();
}

// A key the sign-in made enciphers nothing but what the sign-in wrote (rows
// under another key were set aside when it was made): the rows go, then the
// key with the mark that named them the sign-in's, as a sign-out takes a
// user's. A deletion that fails keeps the key and the mark, so the rows stay
// readable by the same user until the next start deletes them. A mark of
// another user's sign-in is not this one's to remove.
void StoredBeforeSignIn::putBackCache() const {
  if (!user_ || cacheKeyExisted_) return;
  std::vector<std::string> items{keychain_item::kCacheKeyPrefix + *user_};
  if (!cacheIvExisted_) items.emplace_back(keychain_item::kCacheIv);
  const auto marked = platform::Keychain::shared().string(keychain_item::kCacheSignInUnderway);
  if (!marked || *marked == *user_) items.emplace_back(keychain_item::kCacheSignInUnderway);
  CacheManager::shared().deleteEveryRow([items = std::move(items)](bool emptied) {
    if (emptied) platform::Keychain::shared().removeItems(items);
  });
}
