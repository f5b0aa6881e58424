/*
 * Holds one AES-256-GCM key and seals and opens values with it through OpenSSL. fromKeychain
 * reuses a stored key of the right length and makes a new one only when the keychain has no such
 * item. replaceInKeychain makes a random key and stores it durably before handing it out. seal
 * writes the version byte, a fresh nonce, the ciphertext and the tag into one buffer. open checks
 * the version and length, splits the same layout apart and leaves it to the final decrypt step to
 * verify the tag.
 */
#include "mesh/app/DIZSecretCipher.hpp"

#include <openssl/evp.h>

#include <memory>

#include "app/model/StoredKeys.hpp"
#include "platform/Crypto.hpp"
#include "platform/Keychain.hpp"
#include "platform/SecureClear.hpp"

namespace {

constexpr uint8_t kFormatVersion = 1;
constexpr size_t kKeyLength = 32;    // AES-256
constexpr size_t kNonceLength = 12;  // the GCM standard nonce
constexpr size_t kTagLength = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext newContext() { return CipherContext(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free); }

}  // namespace

std::optional<DIZSecretCipher> DIZSecretCipher::fromKeychain() {
  auto& keychain = platform::Keychain::shared();
  auto key = keychain.data(keychain_item::kPlaceStoreKey);
  if (key && key->size() == kKeyLength) return DIZSecretCipher(std::move(*key));
  if (key) platform::clearBytes(*key);
  // A stored item that cannot be read or is not 32 bytes long gives nullopt, so a new key is made
  // only when there is no item at all.
  if (keychain.contains(keychain_item::kPlaceStoreKey)) return std::nullopt;  // never overwrite a key that sealed data
  return replaceInKeychain();
}

std::optional<DIZSecretCipher> DIZSecretCipher::replaceInKeychain() {
  std::optional<DIZSecretCipher> made;
  try {
    made.emplace(platform::crypto::randomBytes(kKeyLength));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // When storing fails, the new key is dropped and cleared by the destructor, and the keychain
  // keeps what it had.
  if (!made->storeInKeychain()) return std::nullopt;
  return made;
}

DIZSecretCipher::~DIZSecretCipher() { platform::clearBytes(key_); }

// The argument is taken by value, so copy and move assignment both swap keys with a temporary.
DIZSecretCipher& DIZSecretCipher::operator=(DIZSecretCipher other) noexcept {
  key_.swap(other.key_);  // the key let go goes with `other`, cleared
  return *this;
}

bool DIZSecretCipher::storeInKeychain() const {
  // On disk before anything is sealed with it, even inside a batch of writes.
  return platform::Keychain::shared().setDataDurably(keychain_item::kPlaceStoreKey, key_);
}

std::optional<platform::Bytes> DIZSecretCipher::seal(platform::ByteView plain,
                                                     const std::string& associatedData) const {
  platform::Bytes nonce;
  try {
    nonce = platform::crypto::randomBytes(kNonceLength);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  auto ctx = newContext();
  int len = 0;
  // Example: 5 plain bytes give 1 + 12 + 5 + 16 = 34 bytes.
  platform::Bytes out(1 + kNonceLength + plain.size() + kTagLength);
  out[0] = kFormatVersion;
  std::copy(nonce.begin(), nonce.end(), out.begin() + 1);
  uint8_t* body = out.data() + 1 + kNonceLength;
  // The associated data goes in with no output buffer, so it is authenticated but not enciphered;
  // the tag lands right after the ciphertext, at body + plain.size().
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key_.data(), nonce.data()) != 1 ||
      EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const uint8_t*>(associatedData.data()),
                        static_cast<int>(associatedData.size())) != 1 ||
      EVP_EncryptUpdate(ctx.get(), body, &len, plain.data(), static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), body + len, &len) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagLength, body + plain.size()) != 1)
    return std::nullopt;
  return out;
}

std::optional<platform::Bytes> DIZSecretCipher::open(platform::ByteView sealed,
                                                     const std::string& associatedData) const {
  // A sealed value has at least 29 bytes; a 34-byte value leaves a body of 5.
  if (sealed.size() < 1 + kNonceLength + kTagLength || sealed[0] != kFormatVersion) return std::nullopt;
  const uint8_t* nonce = sealed.data() + 1;
  const uint8_t* body = nonce + kNonceLength;
  const size_t bodyLength = sealed.size() - 1 - kNonceLength - kTagLength;
  platform::Bytes tag(body + bodyLength, body + bodyLength + kTagLength);
  platform::Bytes plain(bodyLength);
  auto ctx = newContext();
  int len = 0;
  // The expected tag must be set before the final step, and that step fails when the tag, key,
  // nonce or associated data does not match.
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key_.data(), nonce) != 1 ||
      EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const uint8_t*>(associatedData.data()),
                        static_cast<int>(associatedData.size())) != 1 ||
      EVP_DecryptUpdate(ctx.get(), plain.data(), &len, body, static_cast<int>(bodyLength)) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagLength, tag.data()) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), plain.data() + len, &len) != 1) {
    platform::clearBytes(plain);  // what a wrong tag deciphered all the same
    return std::nullopt;
  }
  return plain;
}
