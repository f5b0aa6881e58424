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

// Stores a newly made item and makes sure it is on disk before anything is
// enciphered with it (a batch of writes may be open): a key that never
// reached the file would leave the cache unreadable at the next launch. When
// it cannot be written, the item is taken out again.
template <typename Store>
bool keepDurably(platform::Keychain& keychain, const std::string& item, const Store& store) {
  if (!store()) return false;
  if (keychain.flush()) return true;
  keychain.remove(item);
  return false;
}

}  // namespace

std::optional<std::string> CacheKeys::ivText(const std::string& item) {
  auto& keychain = platform::Keychain::shared();
  if (auto stored = keychain.string(item)) return stored;
  std::string made = newUuidHex();
  if (!keepDurably(keychain, item, [&] { return keychain.set(item, made); })) return std::nullopt;
  return made;
}

std::optional<platform::Bytes> CacheKeys::userKey(const std::string& item) {
  auto& keychain = platform::Keychain::shared();
  if (auto stored = keychain.data(item)) return stored;
  platform::Bytes made = platform::crypto::randomBytes(kUserKeyBytes);
  if (!keepDurably(keychain, item, [&] { return keychain.setData(item, made); })) return std::nullopt;
  return made;
}
