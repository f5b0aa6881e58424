#include "cache/CacheKeys.hpp"

#include "cache/CacheLog.hpp"
#include "cache/Cryptogrpahy.hpp"
#include "platform/Crypto.hpp"
#include "platform/Keychain.hpp"
#include "platform/SecureClear.hpp"

namespace {

// A fresh random (version 4) UUID's text, upper case, without its dashes.
std::string newUuidHex() {
  platform::Bytes uuid = platform::crypto::randomBytes(16);
  uuid[6] = static_cast<uint8_t>((uuid[6] & 0x0F) | 0x40);
  uuid[8] = static_cast<uint8_t>((uuid[8] & 0x3F) | 0x80);
  return platform::toHexUpper(uuid);
}

// Stored material the cipher cannot take counts as none: it is named on the
// log (by what it is and its length, never its value) and a new one is made
// in its place.
void reportUnusable(const std::string& what, size_t bytes, const char* needed) {
  writeCacheLine("NWCache - " + what + " in the keychain cannot be used (" + std::to_string(bytes) + " bytes, " +
                 needed + "): a new one is made");
}

}  // namespace

std::optional<std::string> CacheKeys::ivText(const std::string& item) {
  auto& keychain = platform::Keychain::shared();
  if (auto stored = keychain.string(item)) {
    if (Cryptogrpahy::isUsableIvSize(stored->size())) return stored;
    reportUnusable("the item " + item, stored->size(), "at least 16 needed");
  }
  std::string made = newUuidHex();
  // On disk before anything is enciphered with it, even while a batch of
  // writes is open: a key that never reached the file would leave the cache
  // unreadable at the next launch.
  if (!keychain.setDurably(item, made)) return std::nullopt;
  return made;
}

std::optional<platform::Bytes> CacheKeys::userKey(const std::string& item) {
  auto& keychain = platform::Keychain::shared();
  if (auto stored = keychain.data(item)) {
    if (Cryptogrpahy::isUsableKeySize(stored->size())) return stored;
    reportUnusable("the user's cache key", stored->size(), "16, 24 or 32 needed");
    platform::clearBytes(*stored);
  }
  platform::Bytes made = platform::crypto::randomBytes(kUserKeyBytes);
  if (!keychain.setDataDurably(item, made)) {
    platform::clearBytes(made);
    return std::nullopt;
  }
  return made;
}
