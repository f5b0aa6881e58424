#pragma once
// Where the sign-in puts the three pass-phrase values of the cloud's reply:
// into the keychain behind the connectivity layer's one accessor, after which
// the mesh network pass phrase is built from them and handed to the mesh
// library. The pass phrase itself is never stored. The salts travel as secret
// texts (a plain text given is copied into one). Main thread.
#include "platform/SecureClear.hpp"

void handOverPassphraseParameters(long position, const platform::SecretText& salt,
                                  const platform::SecretText& hashSalt);
