#pragma once
// The mesh network pass phrase, built afresh whenever it is needed: the
// Base64 form of the installation's base text, split at the stored position
// with the salt put in between and the hash salt put after, and hashed with
// SHA-1 into 40 lower-case hex digits. Every phone and device of one
// installation must compute it the same way, so the derivation never
// changes; the base text is the setting "mesh.passphrase.baseText".
//
// Also the two text operations by user-perceived character.
//
// Pure functions; any thread. The pass phrase is a key: it is never logged,
// and it travels as a secret text, whose every copy is cleared when let go.
#include <string>
#include <string_view>

#include "platform/Bytes.hpp"
#include "platform/SecureClear.hpp"

class PassphraseUtil {
 public:
  static constexpr const char* kBaseTextSetting = "mesh.passphrase.baseText";

  // The pass phrase of the signed-in user, or the empty text when the
  // sign-in values are not stored (callers then send nothing).
  static platform::SecretText makeNetworkPassphrase();
  // Lower-case hex of the SHA-1 digest of the text's UTF-8 bytes.
  static std::string sha1Hex(std::string_view text);
  // Standard Base64 with padding; no encoding options are defined.
  static std::string base64Encode(platform::ByteView bytes, int options = 0);
  // The assembly itself, for a base text and the three sign-in values.
  static platform::SecretText assemble(std::string_view baseText, long position, std::string_view salt,
                                       std::string_view hashSalt);
};

// The first `n` characters of `text` (all of it when shorter); a negative
// count counts as 0.
std::string stringPrefix(long n, std::string_view text);
// `text` without its first `n` characters (empty when it has n or fewer).
std::string stringDropFirst(long n, std::string_view text);
