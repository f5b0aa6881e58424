#include "connectivity/PassphraseParameters.hpp"

#include <charconv>

#include "app/model/StoredKeys.hpp"
#include "platform/Keychain.hpp"

void PassphraseParameters::store(long position, const std::string& salt, const std::string& hashSalt) {
  auto& keychain = platform::Keychain::shared();
  keychain.set(keychain_item::kPassphrasePosition, std::to_string(position));
  keychain.set(keychain_item::kPassphraseSalt, salt);
  keychain.set(keychain_item::kPassphraseHashSalt, hashSalt);
}

std::optional<PassphraseParameters> PassphraseParameters::load() {
  const auto& keychain = platform::Keychain::shared();
  auto positionText = keychain.string(keychain_item::kPassphrasePosition);
  auto salt = keychain.string(keychain_item::kPassphraseSalt);
  auto hashSalt = keychain.string(keychain_item::kPassphraseHashSalt);
  if (!positionText || !salt || !hashSalt) return std::nullopt;
  long position = 0;
  const char* end = positionText->data() + positionText->size();
  auto [stop, error] = std::from_chars(positionText->data(), end, position);
  if (error != std::errc() || stop != end || position < 0) return std::nullopt;
  return PassphraseParameters{position, *salt, *hashSalt};
}

void PassphraseParameters::clear() {
  platform::Keychain::shared().removeItems(
      {keychain_item::kPassphrasePosition, keychain_item::kPassphraseSalt, keychain_item::kPassphraseHashSalt});
}
