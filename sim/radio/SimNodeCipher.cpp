/*
 * Seals and opens packets with an AES keystream and a truncated HMAC built on OpenSSL. seal
 * enciphers first and MACs the enciphered bytes. open checks the MAC over the received body before
 * deciphering, so a packet under another key is refused undeciphered. Both directions use the same
 * XOR, since applying the keystream twice restores the bytes.
 */
#include "sim/radio/SimNodeCipher.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <memory>

namespace sim {
namespace {

constexpr size_t kClear = 5;        // sequence number and source stay in clear
constexpr size_t kEnciphered = 16;  // bytes 5 to 20
constexpr size_t kMac = 8;
constexpr size_t kTrailer = kMac + 1;

}  // namespace

std::optional<SimNodeCipher> SimNodeCipher::make(platform::ByteView key, platform::ByteView iv) {
  if (key.size() != 16 || iv.size() != 8) return std::nullopt;
  SimNodeCipher cipher;
  std::copy(key.begin(), key.end(), cipher.key_.begin());
  std::copy(iv.begin(), iv.end(), cipher.iv_.begin());
  return cipher;
}

std::optional<std::array<uint8_t, 16>> SimNodeCipher::keystream(platform::ByteView packet) const {
  std::array<uint8_t, 16> nonce{};
  // The nonce takes the sequence and source from bytes 0 to 4, which stay in clear, so open
  // rebuilds the same nonce from the enciphered packet.
  std::copy_n(packet.begin(), 3, nonce.begin());
  std::copy_n(packet.begin() + 3, 2, nonce.begin() + 4);
  std::copy(iv_.begin(), iv_.end(), nonce.begin() + 6);
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  std::array<uint8_t, 32> out{};
  int length = 0;
  // One block under ECB with padding off gives exactly 16 keystream bytes; any other length counts
  // as failure.
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, key_.data(), nullptr) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1 ||
      EVP_EncryptUpdate(ctx.get(), out.data(), &length, nonce.data(), 16) != 1 || length != 16)
    return std::nullopt;
  std::array<uint8_t, 16> stream{};
  std::copy_n(out.begin(), 16, stream.begin());
  return stream;
}

bool SimNodeCipher::applyKeystream(platform::Bytes& packet) const {
  if (packet.size() < kClear) return false;
  auto stream = keystream(packet);
  if (!stream) return false;
  // XORs only bytes 5 to 20; a shorter packet is XORed as far as it goes, and bytes after 20 stay
  // clear.
  for (size_t i = kClear; i < packet.size() && i < kClear + kEnciphered; ++i) packet[i] ^= (*stream)[i - kClear];
  return true;
}

std::optional<std::array<uint8_t, 8>> SimNodeCipher::mac(platform::ByteView enciphered) const {
  platform::Bytes data(iv_.begin(), iv_.end());
  data.insert(data.end(), enciphered.begin(), enciphered.end());
  std::array<uint8_t, 32> digest{};
  unsigned length = 0;
  if (!HMAC(EVP_sha256(), key_.data(), static_cast<int>(key_.size()), data.data(), data.size(), digest.data(), &length) ||
      length != digest.size())
    return std::nullopt;
  std::array<uint8_t, 8> tag{};
  // Takes digest bytes 24 to 31 and writes them last first.
  std::reverse_copy(digest.end() - kMac, digest.end(), tag.begin());
  return tag;
}

std::optional<platform::Bytes> SimNodeCipher::seal(platform::ByteView packet, uint8_t ttl) const {
  platform::Bytes out(packet.begin(), packet.end());
  if (!applyKeystream(out)) return std::nullopt;
  auto tag = mac(out);
  if (!tag) return std::nullopt;
  out.insert(out.end(), tag->begin(), tag->end());
  out.push_back(ttl);
  return out;
}

std::optional<platform::Bytes> SimNodeCipher::open(platform::ByteView received) const {
  if (received.size() < kTrailer + kClear) return std::nullopt;
  const size_t body = received.size() - kTrailer;
  auto tag = mac(received.first(body));
  // Compares the 8 tag bytes in constant time. The TTL byte after them is outside the MAC, so a
  // relay may lower it.
  if (!tag || CRYPTO_memcmp(tag->data(), received.data() + body, kMac) != 0) return std::nullopt;
  platform::Bytes out(received.begin(), received.begin() + static_cast<std::ptrdiff_t>(body));
  if (!applyKeystream(out)) return std::nullopt;
  return out;
}

}  // namespace sim
