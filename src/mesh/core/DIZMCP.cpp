/*
 * Seals and opens mesh control packets with a one-block AES keystream and a truncated HMAC-SHA256.
 * encryptMcpPayload builds a 16-byte nonce from the packet's clear header and the network IV,
 * encrypts it with the thread's AesBlockCipher, and XORs the result onto the bytes after the
 * header. decryptMtlPacket strips the trailer and runs that same XOR. isMcp recomputes the MAC
 * over the enciphered part with the thread's HmacSha256 and compares it with the received bytes.
 * Both contexts are thread_local and keep their last key until forgetKeys clears them on the
 * calling thread.
 */
#include "mesh/core/DIZMCP.hpp"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kBlock = 16;
constexpr size_t kDigest = 32;

// One AES-128-ECB context per thread, keyed once per key.
class AesBlockCipher {
 public:
  AesBlockCipher() : ctx_(EVP_CIPHER_CTX_new()) {}
  ~AesBlockCipher() { EVP_CIPHER_CTX_free(ctx_); }
  AesBlockCipher(const AesBlockCipher&) = delete;
  AesBlockCipher& operator=(const AesBlockCipher&) = delete;

  bool encrypt(platform::ByteView key, const uint8_t* in, uint8_t* out) {
    // Only a 16-byte key, matching the kept copy and AES-128, is accepted; any other length fails
    // without touching the context.
    if (!ctx_ || key.size() != key_.size()) return false;
    // The context is re-keyed only when the key differs from the last one. keyed_ is cleared
    // first, so a failed init leaves it unkeyed and the next call tries again.
    if (!keyed_ || !std::equal(key.begin(), key.end(), key_.begin())) {
      keyed_ = false;
      if (EVP_EncryptInit_ex(ctx_, EVP_aes_128_ecb(), nullptr, key.data(), nullptr) != 1) return false;
      // No padding, so exactly one 16-byte block in gives one block out.
      EVP_CIPHER_CTX_set_padding(ctx_, 0);
      std::copy(key.begin(), key.end(), key_.begin());
      keyed_ = true;
    }
    int length = 0;
    if (EVP_EncryptUpdate(ctx_, out, &length, in, static_cast<int>(kBlock)) != 1 || length != kBlock) {
      // After a failed update the context is treated as unkeyed, so the next call re-keys it.
      keyed_ = false;
      return false;
    }
    return true;
  }

  // The context lets its key schedule go, cleared, as does the kept copy.
  void forget() {
    if (ctx_) EVP_CIPHER_CTX_reset(ctx_);
    OPENSSL_cleanse(key_.data(), key_.size());
    keyed_ = false;
  }

 private:
  EVP_CIPHER_CTX* ctx_;
  std::array<uint8_t, 16> key_{};
  bool keyed_ = false;
};

// One HMAC-SHA256 context per thread. Re-initialising with the same key
// reuses the prepared inner and outer digests.
class HmacSha256 {
 public:
  // If fetching HMAC fails, ctx_ stays null and every compute returns false.
  HmacSha256() : mac_(EVP_MAC_fetch(nullptr, "HMAC", nullptr)), ctx_(mac_ ? EVP_MAC_CTX_new(mac_) : nullptr) {}
  ~HmacSha256() {
    if (!key_.empty()) OPENSSL_cleanse(key_.data(), key_.size());
    EVP_MAC_CTX_free(ctx_);
    EVP_MAC_free(mac_);
  }
  HmacSha256(const HmacSha256&) = delete;
  HmacSha256& operator=(const HmacSha256&) = delete;

  bool compute(platform::ByteView key, platform::ByteView first, platform::ByteView second, uint8_t* out) {
    // Feeding the two parts in order MACs first ‖ second without copying them together.
    if (!ctx_ || !init(key)) return false;
    if (EVP_MAC_update(ctx_, first.data(), first.size()) != 1) return false;
    if (EVP_MAC_update(ctx_, second.data(), second.size()) != 1) return false;
    size_t length = 0;
    return EVP_MAC_final(ctx_, out, &length, kDigest) == 1 && length == kDigest;
  }

  // A fresh context in place of the keyed one (which clears its key when
  // freed); the kept copy is cleared.
  void forget() {
    if (!key_.empty()) OPENSSL_cleanse(key_.data(), key_.size());
    key_.clear();
    keyed_ = false;
    EVP_MAC_CTX_free(ctx_);
    ctx_ = mac_ ? EVP_MAC_CTX_new(mac_) : nullptr;
  }

 private:
  bool init(platform::ByteView key) {
    // EVP_MAC_init with a null key and no parameters restarts the MAC under the key already set.
    if (keyed_ && key.size() == key_.size() && std::equal(key.begin(), key.end(), key_.begin()))
      return EVP_MAC_init(ctx_, nullptr, 0, nullptr) == 1;
    keyed_ = false;
    char digest[] = "SHA256";
    OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                           OSSL_PARAM_construct_end()};
    // kNoKey supplies a non-null pointer when the key is empty.
    static const uint8_t kNoKey = 0;
    if (EVP_MAC_init(ctx_, key.empty() ? &kNoKey : key.data(), key.size(), params) != 1) return false;
    // The old copy is cleansed before it is replaced.
    if (!key_.empty()) OPENSSL_cleanse(key_.data(), key_.size());
    key_.assign(key.begin(), key.end());
    keyed_ = true;
    return true;
  }

  EVP_MAC* mac_;
  EVP_MAC_CTX* ctx_;
  platform::Bytes key_;
  bool keyed_ = false;
};

AesBlockCipher& cipher() {
  // Each thread has its own instance, so packets sealed on different threads share no context, and
  // forgetKeys reaches only the calling thread's instances.
  thread_local AesBlockCipher instance;
  return instance;
}

HmacSha256& hmac() {
  thread_local HmacSha256 instance;
  return instance;
}

}  // namespace

MCPKeys::~MCPKeys() { OPENSSL_cleanse(key_.data(), key_.size()); }

std::optional<MCPKeys> MCPKeys::make(platform::ByteView reverseNetworkKey, platform::ByteView networkIv) {
  if (reverseNetworkKey.size() != kKeyLength || networkIv.size() != kIvLength) return std::nullopt;
  MCPKeys keys;
  std::copy(reverseNetworkKey.begin(), reverseNetworkKey.end(), keys.key_.begin());
  std::copy(networkIv.begin(), networkIv.end(), keys.iv_.begin());
  return keys;
}

std::optional<platform::Bytes> DIZMCP::encryptMcpPayload(platform::ByteView packet, const MCPKeys& keys) {
  if (packet.size() < kClearHeaderLength) return std::nullopt;
  // Nonce: sequence number · 0x00 · source id · network IV · 0x00 0x00.
  uint8_t nonce[kBlock] = {};
  // With header s0 s1 s2 d0 d1 and IV i0..i7, the nonce is s0 s1 s2 00 d0 d1 i0..i7 00 00.
  std::memcpy(nonce, packet.data(), 3);
  std::memcpy(nonce + 4, packet.data() + 3, 2);
  std::memcpy(nonce + 6, keys.iv().data(), MCPKeys::kIvLength);
  uint8_t keystream[kBlock];
  if (!cipher().encrypt(keys.key(), nonce, keystream)) return std::nullopt;
  platform::Bytes out(packet.begin(), packet.end());
  // At most one block is enciphered. A 30-byte packet has bytes 5–20 XORed and bytes 21–29 left as
  // they are, and a 5-byte packet gets none.
  const size_t body = std::min(packet.size() - kClearHeaderLength, kBlock);
  for (size_t i = 0; i < body; ++i) out[kClearHeaderLength + i] ^= keystream[i];
  return out;
}

std::optional<platform::Bytes> DIZMCP::decryptMtlPacket(platform::ByteView received, const MCPKeys& keys) {
  if (received.size() < kClearHeaderLength + kTrailerLength) return std::nullopt;
  // Opening reuses the sealing function on the packet without its 9-byte trailer, because the
  // keystream XOR undoes itself.
  return encryptMcpPayload(received.first(received.size() - kTrailerLength), keys);
}

std::optional<platform::Bytes> DIZMCP::computeMac(platform::ByteView data, platform::ByteView key,
                                                  platform::ByteView networkIv) {
  if (networkIv.size() != MCPKeys::kIvLength) return std::nullopt;
  uint8_t digest[kDigest];
  if (!hmac().compute(key, networkIv, data, digest)) return std::nullopt;
  // Reading the 32-byte digest backwards for 8 bytes gives digest bytes 31 down to 24.
  return platform::Bytes(std::rbegin(digest), std::rbegin(digest) + kMacLength);
}

std::optional<platform::Bytes> DIZMCP::createMacForMCP(platform::ByteView enciphered, const MCPKeys& keys) {
  return computeMac(enciphered, keys.key(), keys.iv());
}

void DIZMCP::forgetKeys() {
  cipher().forget();
  hmac().forget();
}

bool DIZMCP::isMcp(platform::ByteView received, const MCPKeys& keys) {
  // At least one packet byte besides the 9-byte trailer is needed.
  if (received.size() <= kTrailerLength) return false;
  const size_t macAt = received.size() - kTrailerLength;
  auto mac = createMacForMCP(received.first(macAt), keys);
  // Only the 8 MAC bytes are compared; the TTL byte after them is not covered by the MAC.
  return mac && CRYPTO_memcmp(mac->data(), received.data() + macAt, kMacLength) == 0;
}
