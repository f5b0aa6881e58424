#pragma once
// The computations of the gateway session, shared by the phone and the
// simulated gateway: the handshake's HMAC-SHA256 derivations, the nonce of a
// sealed message, and sealing and opening with AES-128-CCM (4-byte tag, no
// associated data). Pure functions; the six labels are read from settings
// ("rest.gateway.label1" .. "rest.gateway.label6") whose defaults are
// placeholders of the lengths the gateways expect.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Bytes.hpp"

namespace rivozav_gateway {

inline constexpr size_t kTagLength = 4;
inline constexpr size_t kIVLength = 9;
inline constexpr size_t kDiversifierLength = 8;
inline constexpr size_t kSeedLength = 16;
// The nonce carries the low 24 bits of the sequence number.
inline constexpr int64_t kLargestSequenceNumber = (int64_t{1} << 24) - 1;

// The label `index` (1 to 6) as raw bytes.
platform::Bytes label(int index);

// Challenge key for a seed: HMAC(network key, seed || L2).
platform::Bytes challengeKey(platform::ByteView networkKey, platform::ByteView seed);
// Session key for a diversifier: first 16 of HMAC(DHM key, L1 || D).
platform::Bytes sessionKey(platform::ByteView dhmKey, platform::ByteView diversifier);
// Challenge: last 16 of HMAC(challenge key, L3 || Sc).
platform::Bytes challenge(platform::ByteView challengeKey, platform::ByteView clientSeed);
// The gateway's expected response: the mesh id's 16 bytes with bytes 14 and
// 15 masked by bytes 30 and 31 of HMAC(challenge key, L4 || Sg || Sc || mask).
platform::Bytes expectedResponse(const std::array<uint8_t, 16>& meshId, platform::ByteView challengeKey,
                                 platform::ByteView gatewaySeed, platform::ByteView clientSeed,
                                 platform::ByteView maskSeed);
// CE identity hash: last 16 of HMAC(HMAC(Sg, L5 || DHM key), L6 || S2).
platform::Bytes ceIdHash(platform::ByteView gatewaySeed, platform::ByteView dhmKey, platform::ByteView seed2);
// Signature of the secret exchange: last 16 of HMAC(CE session key, "POST" ||
// device UUID || mesh id || Sg || S2 || CE id hash || CE IV || CE diversifier).
platform::Bytes exchangeSignature(platform::ByteView ceSessionKey, const std::string& deviceUUID,
                                  const std::string& meshId, platform::ByteView gatewaySeed,
                                  platform::ByteView seed2, platform::ByteView ceIdHash, platform::ByteView ceIV,
                                  platform::ByteView ceDiversifier);
// Signature of the gateway's exchange reply: last 16 of HMAC(gateway session
// key, "POST" || gateway diversifier || gateway IV).
platform::Bytes gatewaySignature(platform::ByteView gatewaySessionKey, platform::ByteView diversifier,
                                 platform::ByteView iv);

// The 16 bytes of a UUID in its text form (8-4-4-4-12 hex digits).
std::optional<std::array<uint8_t, 16>> parseUuid(const std::string& text);
// A client seed: the first 16 characters of a fresh random UUID's text form.
std::string makeClientSeed();
// Constant-time equality of two byte strings (false on different lengths).
bool sameBytes(platform::ByteView a, platform::ByteView b);

// AES-128-CCM without associated data: the ciphertext followed by a tag of
// `tagLength` bytes / the plaintext of ciphertext followed by its tag. None
// when the key is not 16 bytes, the nonce is longer than 32 bytes or unfit
// for CCM, the data is shorter than the tag or the tag does not verify.
inline constexpr size_t kLongestCcmNonce = 32;
std::optional<platform::Bytes> aesCcmEncrypt(platform::ByteView plain, platform::ByteView key, platform::ByteView nonce,
                                             size_t tagLength);
std::optional<platform::Bytes> aesCcmDecrypt(platform::ByteView sealed, platform::ByteView key,
                                             platform::ByteView nonce, size_t tagLength);

// Nonce: the low 3 bytes of the number, least significant first, then the IV.
platform::Bytes nonce(int64_t sequenceNumber, platform::ByteView iv);
// Ciphertext followed by the tag; none when the key or nonce is unfit.
std::optional<platform::Bytes> seal(platform::ByteView key, int64_t sequenceNumber, platform::ByteView iv,
                                    platform::ByteView plain);
// The plaintext; none when the sealed bytes are shorter than the tag, the
// key or nonce is unfit, or the tag does not verify.
std::optional<platform::Bytes> open(platform::ByteView key, int64_t sequenceNumber, platform::ByteView iv,
                                    platform::ByteView sealed);

}  // namespace rivozav_gateway
