/*
 * Stores the position and both salts through PassphraseParameters first, then builds the network
 * pass phrase from them and hands it to the mesh devices manager.
 */
#include "screens/account/PassphraseHandOver.hpp"

#include "connectivity/PassphraseParameters.hpp"
#include "connectivity/PassphraseUtil.hpp"
#include "mesh/app/DIZDevicesManager.hpp"

void handOverPassphraseParameters(long position, const platform::SecretText& salt,
                                  const platform::SecretText& hashSalt) {
  PassphraseParameters::store(position, salt, hashSalt);
  DIZDevicesManager::sharedInstance().setNetworkPassPhrase(PassphraseUtil::makeNetworkPassphrase());
}
