/*
 * Wraps OpenSSL's EVP and HMAC calls for digests, HMAC-SHA256, AES in ECB, CBC and CCM modes, and
 * random bytes. Each cipher call checks its key, IV or nonce sizes first and uses a fresh context
 * that unique_ptr frees. Any OpenSSL failure becomes nullopt, while digests and HMAC return empty
 * bytes instead. CCM follows OpenSSL's required order: nonce length and tag, then key and nonce,
 * then total message length, AAD, data and final.
 */
#include "platform/Crypto.hpp"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace platform::crypto {
namespace {

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;
CipherCtx newCipherCtx() { return CipherCtx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free); }

Bytes digest(const EVP_MD* md, ByteView data) {
  Bytes out(EVP_MAX_MD_SIZE);
  unsigned int len = 0;
  // A failed digest yields empty bytes; on success the buffer shrinks to the algorithm's size,
  // e.g. 32 for SHA-256.
  if (EVP_Digest(data.data(), data.size(), out.data(), &len, md, nullptr) != 1) return {};
  out.resize(len);
  return out;
}

std::optional<Bytes> ecbBlock(ByteView key, ByteView block, bool encrypt) {
  // Exactly one 16-byte block with a 16-byte key; anything else is refused.
  if (key.size() != 16 || block.size() != 16) return std::nullopt;
  auto ctx = newCipherCtx();
  if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0) != 1)
    return std::nullopt;
  // With padding off the result is exactly 16 bytes; the 32-byte buffer leaves room for whatever
  // the final call writes.
  EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
  Bytes out(32);
  int len = 0, tail = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &len, block.data(), 16) != 1) return std::nullopt;
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + len, &tail) != 1) return std::nullopt;
  out.resize(static_cast<size_t>(len + tail));
  return out;
}

// The key length picks AES-128, -192 or -256; any other length gets nullptr, which cbc refuses.
const EVP_CIPHER* cbcFor(size_t keySize) {
  switch (keySize) {
    case 16: return EVP_aes_128_cbc();
    case 24: return EVP_aes_192_cbc();
    case 32: return EVP_aes_256_cbc();
    default: return nullptr;
  }
}

std::optional<Bytes> cbc(ByteView key, ByteView iv, ByteView input, bool encrypt) {
  const EVP_CIPHER* cipher = cbcFor(key.size());
  if (!cipher || iv.size() != 16) return std::nullopt;
  // Decryption needs a non-empty multiple of 16 bytes. Encryption keeps the default PKCS#7
  // padding, so 20 plain bytes become 32 and empty input becomes one 16-byte block.
  if (!encrypt && (input.empty() || input.size() % 16 != 0)) return std::nullopt;
  auto ctx = newCipherCtx();
  if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
    return std::nullopt;
  // Input plus one block covers the padding the final call may add.
  Bytes out(input.size() + 16);
  int len = 0, tail = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &len, input.data(), static_cast<int>(input.size())) != 1)
    return std::nullopt;
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + len, &tail) != 1) return std::nullopt;
  out.resize(static_cast<size_t>(len + tail));
  return out;
}

// CCM limits: a 16-byte key, a nonce of 7 to 13 bytes, and an even tag of 4 to 16 bytes.
bool ccmParamsValid(ByteView key, ByteView nonce, size_t tagLength) {
  return key.size() == 16 && nonce.size() >= 7 && nonce.size() <= 13 && tagLength >= 4 && tagLength <= 16 &&
         tagLength % 2 == 0;
}

}  // namespace

Bytes sha1(ByteView data) { return digest(EVP_sha1(), data); }
Bytes sha256(ByteView data) { return digest(EVP_sha256(), data); }
Bytes sha512(ByteView data) { return digest(EVP_sha512(), data); }
Bytes md5(ByteView data) { return digest(EVP_md5(), data); }

Bytes hmacSha256(ByteView key, ByteView data) {
  Bytes out(EVP_MAX_MD_SIZE);
  unsigned int len = 0;
  static const uint8_t kEmpty = 0;
  // An empty key's data() may be null, so a pointer to a static byte is passed with length 0.
  const uint8_t* keyData = key.empty() ? &kEmpty : key.data();
  if (!HMAC(EVP_sha256(), keyData, static_cast<int>(key.size()), data.data(), data.size(), out.data(), &len))
    return {};
  out.resize(len);
  return out;
}

std::optional<Bytes> aes128EcbEncryptBlock(ByteView key, ByteView block) { return ecbBlock(key, block, true); }
std::optional<Bytes> aes128EcbDecryptBlock(ByteView key, ByteView block) { return ecbBlock(key, block, false); }

std::optional<Bytes> aesCbcEncrypt(ByteView key, ByteView iv, ByteView plain) { return cbc(key, iv, plain, true); }
std::optional<Bytes> aesCbcDecrypt(ByteView key, ByteView iv, ByteView cipher) { return cbc(key, iv, cipher, false); }

std::optional<Bytes> aes128CcmSeal(ByteView key, ByteView nonce, ByteView aad, ByteView plain, size_t tagLength) {
  if (!ccmParamsValid(key, nonce, tagLength)) return std::nullopt;
  auto ctx = newCipherCtx();
  int len = 0;
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_ccm(), nullptr, nullptr, nullptr) != 1) return std::nullopt;
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_CCM_SET_IVLEN, static_cast<int>(nonce.size()), nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_CCM_SET_TAG, static_cast<int>(tagLength), nullptr) != 1 ||
      EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce.data()) != 1)
    return std::nullopt;
  // CCM needs the total plaintext length before any AAD, given with null input and output.
  if (EVP_EncryptUpdate(ctx.get(), nullptr, &len, nullptr, static_cast<int>(plain.size())) != 1) return std::nullopt;
  if (!aad.empty() && EVP_EncryptUpdate(ctx.get(), nullptr, &len, aad.data(), static_cast<int>(aad.size())) != 1)
    return std::nullopt;
  Bytes out(plain.size() + tagLength);
  static const uint8_t kEmpty = 0;
  // The same pointer rule covers empty plaintext, since the data update must still run.
  if (EVP_EncryptUpdate(ctx.get(), out.data(), &len, plain.empty() ? &kEmpty : plain.data(),
                        static_cast<int>(plain.size())) != 1)
    return std::nullopt;
  int tail = 0;
  if (EVP_EncryptFinal_ex(ctx.get(), out.data() + len, &tail) != 1) return std::nullopt;
  // The tag is read after the final call and written just past the ciphertext. Out is therefore
  // ciphertext then tag, plain.size() + tagLength bytes.
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_CCM_GET_TAG, static_cast<int>(tagLength), out.data() + plain.size()) != 1)
    return std::nullopt;
  return out;
}

std::optional<Bytes> aes128CcmOpen(ByteView key, ByteView nonce, ByteView aad, ByteView sealed, size_t tagLength) {
  // The sealed input must hold at least the tag, which is split off from its last tagLength bytes.
  if (!ccmParamsValid(key, nonce, tagLength) || sealed.size() < tagLength) return std::nullopt;
  const size_t plainSize = sealed.size() - tagLength;
  Bytes tag(sealed.begin() + static_cast<long>(plainSize), sealed.end());
  auto ctx = newCipherCtx();
  int len = 0;
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_ccm(), nullptr, nullptr, nullptr) != 1) return std::nullopt;
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_CCM_SET_IVLEN, static_cast<int>(nonce.size()), nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_CCM_SET_TAG, static_cast<int>(tagLength), tag.data()) != 1 ||
      EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce.data()) != 1)
    return std::nullopt;
  if (EVP_DecryptUpdate(ctx.get(), nullptr, &len, nullptr, static_cast<int>(plainSize)) != 1) return std::nullopt;
  if (!aad.empty() && EVP_DecryptUpdate(ctx.get(), nullptr, &len, aad.data(), static_cast<int>(aad.size())) != 1)
    return std::nullopt;
  // One spare byte keeps out.data() non-null for an empty plaintext; the resize drops it.
  Bytes out(plainSize + 1);
  // In CCM mode the tag is checked by this update: it fails on a mismatch.
  if (EVP_DecryptUpdate(ctx.get(), out.data(), &len, sealed.data(), static_cast<int>(plainSize)) != 1)
    return std::nullopt;
  out.resize(plainSize);
  return out;
}

Bytes randomBytes(size_t count) {
  Bytes out(count);
  // A count of zero skips the call and returns empty bytes; a failing random source throws rather
  // than returning bytes.
  if (count && RAND_bytes(out.data(), static_cast<int>(count)) != 1)
    throw std::runtime_error("the secure random source failed");
  return out;
}

}  // namespace platform::crypto
