#include "screens/account/StoredBeforeSignIn.hpp"

#include "app/model/StoredKeys.hpp"
#include "platform/SecureClear.hpp"
#include "platform/UserDefaults.hpp"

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

StoredBeforeSignIn::~StoredBeforeSignIn() {
  if (!passphrase_) return;
  platform::clearText(passphrase_->salt);
  platform::clearText(passphrase_->hashSalt);
}

void StoredBeforeSignIn::putBack() const {
  platform::UserDefaults::standard().apply(defaults_);
  if (passphrase_) {
    PassphraseParameters::store(passphrase_->position, passphrase_->salt, passphrase_->hashSalt);
  } else {
    PassphraseParameters::clear();
  }
}
