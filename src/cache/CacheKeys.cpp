#include "cache/CacheKeys.hpp"

#include "platform/Crypto.hpp"
#include "platform/Keychain.hpp"

namespace {

// A fresh random (version 4) UUID's text, upper case, without its dashes.
std::string newUuidHex() {
  platform::Bytes uuid = platform::crypto::randomBytes(16);
  uuid[6] = static_cast<uint8_t>((uuid[6] & 0x0F) | 0x40);
  uuid[8] = static_cast<uint8_t>((uuid[8] & 0x3F) | 0x80);
  return platform::toHexUpper(uuid);
}

}  // namespace

std::optional<std::string> CacheKeys::ivText(const std::string& item) {
  auto& keychain = platform::Keychain::shared();
  if (auto stored = keychain.string(item)) return stored;
  std::string made = newUuidHex();
  // On disk before anything is enciphered with it, even while a batch of
  // writes is open: a key that never reached the file would leave the cache
  // unreadable at the next launch.
  if (!keychain.setDurably(item, made)) return std::nullopt;
  return made;
}

std::optional<platform::Bytes> CacheKeys::userKey(const std::string& item) {
  auto& keychain = platform::Keychain::shared();
  if (auto stored = keychain.data(item)) return stored;
  platform::Bytes made = platform::crypto::randomBytes(kUserKeyBytes);
  if (!keychain.setDataDurably(item, made)) return std::nullopt;
  return made;
}
