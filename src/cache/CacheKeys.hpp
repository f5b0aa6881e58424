#pragma once
// The cache cipher's key material, kept in the keychain:
//  - the IV text, made once per phone: the 32 upper-case hexadecimal digits
//    of a random UUID, of which the cipher takes the first 16 characters;
//  - one random 256-bit key per user, made on the user's first use.
// Material that cannot be stored is not handed out: a cache written under it
// could never be read again. Stored material that the cipher cannot take (an
// IV text under 16 bytes, a key of other than 16, 24 or 32 bytes) counts as
// none: it is named on the log and replaced, and the rows written before
// then are found unreadable when the cipher is made (CacheManager).
// Values are never logged.
// Callers serialise their calls (the cache manager holds its cipher lock).
#include <optional>
#include <string>

#include "platform/Bytes.hpp"

namespace CacheKeys {

inline constexpr size_t kUserKeyBytes = 32;

// The stored IV text, made and stored first when there is none.
std::optional<std::string> ivText(const std::string& item);
// The user's stored key, made and stored first when there is none.
std::optional<platform::Bytes> userKey(const std::string& item);

}  // namespace CacheKeys
