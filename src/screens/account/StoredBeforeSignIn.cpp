#include "screens/account/StoredBeforeSignIn.hpp"

#include "app/model/StoredKeys.hpp"
#include "mesh/app/DIZDevicesManager.hpp"
#include "platform/UserDefaults.hpp"
#include "screens/account/PassphraseHandOver.hpp"

namespace {

// The defaults that SignInReplyHandler writes before its place is saved.
constexpr const char* kDefaultsBeforeThePlace[] = {user_default::kUserUid,         user_default::kName,
                                                   user_default::kCurrentPlaceUid,  user_default::kPlaceAuthUID,
                                                   user_default::kInstallerPlaceUid, user_default::kStatus};

}  // namespace

std::shared_ptr<const StoredBeforeSignIn> StoredBeforeSignIn::take() {
  auto before = std::make_shared<StoredBeforeSignIn>();
  auto& defaults = platform::UserDefaults::standard();
  for (const char* key : kDefaultsBeforeThePlace) before->defaults_.emplace_back(key, defaults.object(key));
  before->passphrase_ = PassphraseParameters::load();
  return before;
}

// The salts taken are secret texts, cleared as they go.
StoredBeforeSignIn::~StoredBeforeSignIn() = default;

void StoredBeforeSignIn::putBack() const {
  platform::UserDefaults::standard().apply(defaults_);
  // The mesh library is handed the pass phrase of the values put back, or
  // lets go of the one the reply handed it.
  if (passphrase_) {
    handOverPassphraseParameters(passphrase_->position, passphrase_->salt, passphrase_->hashSalt);
  } else {
    PassphraseParameters::clear();
    DIZDevicesManager::sharedInstance().forgetNetworkPassPhrase();
  }
}
