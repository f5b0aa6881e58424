#pragma once
// Seals the secrets of the place store (network keys, pass phrases, DHM keys,
// tokens) before they reach the disk: AES-256-GCM under a random key that
// lives only in the keychain (item "DIZPlaceStoreKey"), made on first use.
// A sealed value is 1 version byte (1), a 12-byte random nonce, the
// ciphertext and the 16-byte tag; the associated data binds it to its entity,
// attribute and object, so a value copied into another row does not open.
// Stateless apart from the key, which it overwrites when it lets it go; main
// thread, like the store.
#include <optional>
#include <string>

#include "platform/Bytes.hpp"

class DIZSecretCipher {
 public:
  // Reads the key from the keychain, or makes and stores a new one. nullopt
  // when no key can be read or stored.
  static std::optional<DIZSecretCipher> fromKeychain();
  // Makes a new key and stores it in the keychain in place of the one there,
  // whose sealed values then open with no key the phone keeps. nullopt (the
  // old key kept) when no key can be made or stored.
  static std::optional<DIZSecretCipher> replaceInKeychain();
  explicit DIZSecretCipher(platform::Bytes key) : key_(std::move(key)) {}
  ~DIZSecretCipher();
  DIZSecretCipher(const DIZSecretCipher&) = default;
  DIZSecretCipher(DIZSecretCipher&&) noexcept = default;
  DIZSecretCipher& operator=(DIZSecretCipher other) noexcept;

  // Stores this key in the keychain again (in place of a replacement that
  // sealed nothing); false when it cannot be stored.
  bool storeInKeychain() const;

  std::optional<platform::Bytes> seal(platform::ByteView plain, const std::string& associatedData) const;
  // nullopt when the value was not sealed by this key for this associated data.
  std::optional<platform::Bytes> open(platform::ByteView sealed, const std::string& associatedData) const;

 private:
  platform::Bytes key_;
};
