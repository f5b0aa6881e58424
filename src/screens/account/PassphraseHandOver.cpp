#include "screens/account/PassphraseHandOver.hpp"

#if __has_include("connectivity/PassphraseParameters.hpp")
#include "connectivity/PassphraseParameters.hpp"
#include "connectivity/PassphraseUtil.hpp"
#include "mesh/app/DIZDevicesManager.hpp"

void handOverPassphraseParameters(long position, const std::string& salt, const std::string& hashSalt) {
  PassphraseParameters::store(position, salt, hashSalt);
  DIZDevicesManager::sharedInstance().setNetworkPassPhrase(PassphraseUtil::makeNetworkPassphrase());
}
#else
#include "platform/Keychain.hpp"

// Until the connectivity layer's accessor is in the tree: the same keychain
// items it reads.
void handOverPassphraseParameters(long position, const std::string& salt, const std::string& hashSalt) {
  auto& keychain = platform::Keychain::shared();
  keychain.set("passphraseRandomPos", std::to_string(position));
  keychain.set("passphraseSalt", salt);
  keychain.set("passphraseHashSalt", hashSalt);
}
#endif
