#include "connectivity/PassphraseParameters.hpp"

#include <charconv>

#include "platform/Keychain.hpp"

void PassphraseParameters::store(long position, const std::string& salt, const std::string& hashSalt) {
  auto& keychain = platform::Keychain::shared();
  keychain.set(kPositionItem, std::to_string(position));
  keychain.set(kSaltItem, salt);
  keychain.set(kHashSaltItem, hashSalt);
}

std::optional<PassphraseParameters> PassphraseParameters::load() {
  const auto& keychain = platform::Keychain::shared();
  auto positionText = keychain.string(kPositionItem);
  auto salt = keychain.string(kSaltItem);
  auto hashSalt = keychain.string(kHashSaltItem);
  if (!positionText || !salt || !hashSalt) return std::nullopt;
  long position = 0;
  const char* end = positionText->data() + positionText->size();
  auto [stop, error] = std::from_chars(positionText->data(), end, position);
  if (error != std::errc() || stop != end || position < 0) return std::nullopt;
  return PassphraseParameters{position, *salt, *hashSalt};
}

void PassphraseParameters::clear() {
  platform::Keychain::shared().removeItems({kPositionItem, kSaltItem, kHashSaltItem});
}
