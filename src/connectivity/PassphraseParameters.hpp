#pragma once
// The three values of the mesh pass phrase that the cloud hands over at
// sign-in (a character position, a salt and a hash salt). They are secrets
// of the user's mesh network, so they live in the keychain and are never
// logged; this is the one place that reads or writes them. Sign-in stores
// them, sign-out clears them, the pass-phrase builder loads them.
//
// The salts are held as secret texts: with the base text built into the
// application they rebuild the pass phrase.
//
// Thread: any (the keychain serialises its own file).
#include <optional>

#include "platform/SecureClear.hpp"

struct PassphraseParameters {
  static void store(long position, const platform::SecretText& salt, const platform::SecretText& hashSalt);
  // Nothing unless all three are stored and the position is a whole number,
  // 0 or more (a negative position cannot name a character).
  static std::optional<PassphraseParameters> load();
  static void clear();

  long position;
  platform::SecretText salt;
  platform::SecretText hashSalt;
};
