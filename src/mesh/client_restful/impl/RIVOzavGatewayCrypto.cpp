/*
 * Builds the gateway handshake's values as HMAC-SHA256 over a label and its inputs, mostly cut to
 * 16 bytes. It also seals and opens session messages with AES-128-CCM. The challenge key from the
 * network key and a seed feeds the challenge and the expected gateway response. Session keys come
 * from the DHM key per diversifier, and the CE identity hash and exchange signature bind the
 * exchange request. The gateway signature checks the reply. Each label is read from setting
 * "rest.gateway.label<N>", falling back to a built-in default.
 */
#include "mesh/client_restful/impl/RIVOzavGatewayCrypto.hpp"

#include <openssl/crypto.h>

#include <cctype>
#include <string_view>

#include "platform/Bytes.hpp"
#include "platform/Crypto.hpp"
#include "platform/SecureClear.hpp"
#include "platform/Settings.hpp"

using platform::Bytes;
using platform::ByteView;

namespace rivozav_gateway {

namespace {

// Placeholders of the stated lengths: a deployment sets the texts its
// gateways share.
constexpr std::string_view kLabelDefaults[] = {
    "PLACEHOLD01",             // 11 bytes: session-key derivation
    "PLACEHOLDER-LABEL02-CK",   // 22 bytes: challenge-key derivation
    "PLACEHOLDER-L03-CH",       // 18 bytes: the challenge
    "PLACEHOLDER-L04-R",        // 17 bytes: the expected gateway response
    "PLACEHOLDER-L05-K",        // 17 bytes: key of the CE identity hash
    "PLACEHOLD-L06",            // 13 bytes: the CE identity hash
};
// Keeps each default at the length its comment states.
static_assert(kLabelDefaults[0].size() == 11 && kLabelDefaults[1].size() == 22 && kLabelDefaults[2].size() == 18 && kLabelDefaults[3].size() == 17 &&
              kLabelDefaults[4].size() == 17 && kLabelDefaults[5].size() == 13);

void append(Bytes& out, ByteView part) { out.insert(out.end(), part.begin(), part.end()); }
void append(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// These split a 32-byte HMAC into its halves. Callers pass only HMAC outputs, so the 16-byte
// offsets stay in range.
Bytes first16(const Bytes& h) { return Bytes(h.begin(), h.begin() + 16); }
Bytes last16(const Bytes& h) { return Bytes(h.end() - 16, h.end()); }

}  // namespace

// The index is 1-based: label(2) reads "rest.gateway.label2" and falls back to kLabelDefaults[1].
Bytes label(int index) {
  const std::string fallback(kLabelDefaults[index - 1]);
  return platform::bytesOf(platform::Settings::string("rest.gateway.label" + std::to_string(index), fallback));
}

// Here the seed comes before the label, and the full 32-byte HMAC is kept as the key.
Bytes challengeKey(ByteView networkKey, ByteView seed) {
  Bytes data(seed.begin(), seed.end());
  append(data, label(2));
  return platform::crypto::hmacSha256(networkKey, data);
}

Bytes sessionKey(ByteView dhmKey, ByteView diversifier) {
  Bytes data = label(1);
  append(data, diversifier);
  // The first 16 bytes are used, the size of the AES-128 key that seal and open require.
  return first16(platform::crypto::hmacSha256(dhmKey, data));
}

Bytes challenge(ByteView challengeKey, ByteView clientSeed) {
  Bytes data = label(3);
  append(data, clientSeed);
  // The challenge is the last 16 bytes of the HMAC.
  return last16(platform::crypto::hmacSha256(challengeKey, data));
}

Bytes expectedResponse(const std::array<uint8_t, 16>& meshId, ByteView challengeKey, ByteView gatewaySeed,
                       ByteView clientSeed, ByteView maskSeed) {
  Bytes data = label(4);
  append(data, gatewaySeed);
  append(data, clientSeed);
  append(data, maskSeed);
  const Bytes h = platform::crypto::hmacSha256(challengeKey, data);
  // The response is the mesh ID with bytes 14 and 15 XORed with HMAC bytes 30 and 31. The first 14
  // bytes are copied unchanged.
  Bytes response(meshId.begin(), meshId.end());
  response[14] ^= h[30];
  response[15] ^= h[31];
  return response;
}

Bytes ceIdHash(ByteView gatewaySeed, ByteView dhmKey, ByteView seed2) {
  Bytes keyData = label(5);
  append(keyData, dhmKey);
  const Bytes k = platform::crypto::hmacSha256(gatewaySeed, keyData);
  platform::clearBytes(keyData);  // it holds the DHM key
  Bytes data = label(6);
  append(data, seed2);
  return last16(platform::crypto::hmacSha256(k, data));
}

Bytes exchangeSignature(ByteView ceSessionKey, const std::string& deviceUUID, const std::string& meshId,
                        ByteView gatewaySeed, ByteView seed2, ByteView ceIdHash, ByteView ceIV,
                        ByteView ceDiversifier) {
  // The fields are joined after "POST" in this fixed order, with no separators or lengths, so the
  // gateway must build the same byte string.
  Bytes data;
  append(data, std::string_view("POST"));
  append(data, std::string_view(deviceUUID));
  append(data, std::string_view(meshId));
  append(data, gatewaySeed);
  append(data, seed2);
  append(data, ceIdHash);
  append(data, ceIV);
  append(data, ceDiversifier);
  return last16(platform::crypto::hmacSha256(ceSessionKey, data));
}

Bytes gatewaySignature(ByteView gatewaySessionKey, ByteView diversifier, ByteView iv) {
  Bytes data;
  append(data, std::string_view("POST"));
  append(data, diversifier);
  append(data, iv);
  return last16(platform::crypto::hmacSha256(gatewaySessionKey, data));
}

std::optional<std::array<uint8_t, 16>> parseUuid(const std::string& text) {
  // Only the 8-4-4-4-12 form is accepted: 32 hex digits and 4 hyphens make 36 characters and
  // exactly 16 bytes.
  if (text.size() != 36) return std::nullopt;
  std::array<uint8_t, 16> out{};
  size_t byte = 0;
  for (size_t i = 0; i < text.size();) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (text[i] != '-') return std::nullopt;
      ++i;
      continue;
    }
    // Every hex run between hyphens has an even length, so i + 1 is always a digit inside the
    // text.
    const int hi = platform::hexDigitValue(text[i]), lo = platform::hexDigitValue(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out[byte++] = static_cast<uint8_t>(hi << 4 | lo);
    i += 2;
  }
  return out;
}

std::string makeClientSeed() {
  // Sixteen random bytes get UUID version-4 and variant-1 bits. They are formatted as uppercase
  // 8-4-4-4-12 text and cut to kSeedLength characters.
  Bytes r = platform::crypto::randomBytes(16);
  r[6] = static_cast<uint8_t>((r[6] & 0x0F) | 0x40);  // version 4
  r[8] = static_cast<uint8_t>((r[8] & 0x3F) | 0x80);  // variant 1
  const std::string hex = platform::toHexUpper(r);
  const std::string text = hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
                           hex.substr(16, 4) + "-" + hex.substr(20);
  return text.substr(0, kSeedLength);
}

bool sameBytes(ByteView a, ByteView b) {
  // CRYPTO_memcmp takes the same time wherever the bytes differ. Two empty views count as equal.
  return a.size() == b.size() && (a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0);
}

Bytes nonce(int64_t sequenceNumber, ByteView iv) {
  const auto n = static_cast<uint64_t>(sequenceNumber);
  // The low three bytes of the sequence number come first, least significant first: 0x01020304
  // gives 04 03 02, then the IV. Higher bits are dropped.
  Bytes out = {static_cast<uint8_t>(n & 0xFF), static_cast<uint8_t>((n >> 8) & 0xFF),
               static_cast<uint8_t>((n >> 16) & 0xFF)};
  append(out, iv);
  return out;
}

std::optional<Bytes> aesCcmEncrypt(ByteView plain, ByteView key, ByteView nonce, size_t tagLength) {
  // The key must be 16 bytes and the nonce no longer than kLongestCcmNonce. No associated data is
  // authenticated.
  if (key.size() != 16 || nonce.size() > kLongestCcmNonce) return std::nullopt;
  return platform::crypto::aes128CcmSeal(key, nonce, {}, plain, tagLength);
}

std::optional<Bytes> aesCcmDecrypt(ByteView sealed, ByteView key, ByteView nonce, size_t tagLength) {
  // A sealed text shorter than its tag cannot hold a tag, so it is rejected before opening.
  if (key.size() != 16 || nonce.size() > kLongestCcmNonce || sealed.size() < tagLength) return std::nullopt;
  return platform::crypto::aes128CcmOpen(key, nonce, {}, sealed, tagLength);
}

std::optional<Bytes> seal(ByteView key, int64_t sequenceNumber, ByteView iv, ByteView plain) {
  // The IV length is checked so that every nonce has the same length: 3 bytes plus kIVLength.
  if (iv.size() != kIVLength) return std::nullopt;
  return aesCcmEncrypt(plain, key, nonce(sequenceNumber, iv), kTagLength);
}

std::optional<Bytes> open(ByteView key, int64_t sequenceNumber, ByteView iv, ByteView sealed) {
  if (iv.size() != kIVLength) return std::nullopt;
  return aesCcmDecrypt(sealed, key, nonce(sequenceNumber, iv), kTagLength);
}

}  // namespace rivozav_gateway
