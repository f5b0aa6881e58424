/*
 * Keeps the three pass-phrase values in the keychain: the position as decimal text and the two
 * salts as their texts. load gives values only when all three items are present and the position
 * parses in full as a non-negative number.
 */
#include "connectivity/PassphraseParameters.hpp"

#include <charconv>

#include "app/model/StoredKeys.hpp"
#include "platform/Keychain.hpp"

namespace {

// The keychain's item as a secret text; the plain copy read is cleared.
std::optional<platform::SecretText> secretItem(const char* item) {
  auto text = platform::Keychain::shared().string(item);
  if (!text) return std::nullopt;
  platform::SecretText secret(std::move(*text));
  platform::clearText(*text);  // a short text's bytes stay in the one moved from
  return secret;
}

}  // namespace

void PassphraseParameters::store(long position, const platform::SecretText& salt,
                                 const platform::SecretText& hashSalt) {
  auto& keychain = platform::Keychain::shared();
  // The position is stored as decimal text, which load parses back with from_chars.
  keychain.set(keychain_item::kPassphrasePosition, std::to_string(position));
  keychain.set(keychain_item::kPassphraseSalt, salt.text());
  keychain.set(keychain_item::kPassphraseHashSalt, hashSalt.text());
}

std::optional<PassphraseParameters> PassphraseParameters::load() {
  auto positionText = platform::Keychain::shared().string(keychain_item::kPassphrasePosition);
  auto salt = secretItem(keychain_item::kPassphraseSalt);
  auto hashSalt = secretItem(keychain_item::kPassphraseHashSalt);
  // Any missing item gives no parameters, even when the other two are present.
  if (!positionText || !salt || !hashSalt) return std::nullopt;
  long position = 0;
  const char* end = positionText->data() + positionText->size();
  auto [stop, error] = std::from_chars(positionText->data(), end, position);
  // The whole text must be a number: "12a" stops before the end and "-3" is negative, so both give
  // no parameters.
  if (error != std::errc() || stop != end || position < 0) return std::nullopt;
  return PassphraseParameters{position, std::move(*salt), std::move(*hashSalt)};
}

void PassphraseParameters::clear() {
  // All three items are removed in one call, so a later load finds none of them.
  platform::Keychain::shared().removeItems(
      {keychain_item::kPassphrasePosition, keychain_item::kPassphraseSalt, keychain_item::kPassphraseHashSalt});
}
