/*
 * Recognises and dispatches received association frames, and computes the protocol's hashes,
 * confirmations and masked keys. isMasp checks a frame's MAC over its still-cloaked payload.
 * newPacket then uncloaks the frame with xorPayload and routes it by its first byte to a
 * DIZMASPReceiver, checking only the lengths that fixed-offset fields need. computeMac,
 * xorPayload, and challengeResponseAlgorithm with rc1 false read the shared MaspConstants and
 * return nullopt while those are not loaded. getNetworkKeyHash and sha256OfNetworkKey clear their
 * intermediate buffers before returning.
 */
#include "mesh/core/DIZMASP.hpp"

#include <openssl/crypto.h>

#include "mesh/core/DIZRead.hpp"
#include "mesh/core/DIZUtils.hpp"
#include "mesh/core/MaspConstants.hpp"
#include "mesh/core/ReversedHmacTail.hpp"
#include "platform/Crypto.hpp"
#include "platform/SecureClear.hpp"

namespace {

constexpr size_t kTrailerLength = 9;        // MAC and TTL
constexpr size_t kFullFrameLength = 27;     // opcodes 0, 1, 14 and 16
constexpr size_t kStatusFrameLength = 18;   // opcode 22
constexpr size_t kSecurityMinLength = 4;    // opcodes 17, 20 and 23: opcode and device id at least
constexpr std::string_view kNetworkKeySuffix{"\0QVZ", 4};

// Callers check the frame length first (at least 4 bytes), because the result of readIntAtOffset
// for bytes 1–2 is dereferenced directly.
uint16_t deviceIdAt(const platform::Bytes& frame) {
  return static_cast<uint16_t>(*DIZRead::readIntAtOffset(frame, 1, 2));
}

// Copies the half-open range [from, to) within a length the caller has already checked; for
// example, 8..17 of a 27-byte frame gives the 9-byte short name.
platform::Bytes slice(const platform::Bytes& frame, size_t from, size_t to) {
  return platform::Bytes(frame.begin() + static_cast<std::ptrdiff_t>(from),
                         frame.begin() + static_cast<std::ptrdiff_t>(to));
}

// Hashes the UUID in reversed byte order and keeps the last `tail` bytes of the 32-byte digest:
// bytes 28–31 for tail 4, or 24–31 for tail 8.
std::optional<platform::Bytes> deviceHashTail(platform::ByteView uuid, size_t tail) {
  if (uuid.size() != DIZUtils::kUuidLength) return std::nullopt;
  const platform::Bytes digest = platform::crypto::sha256(DIZUtils::reverseData(uuid));
  if (digest.size() < tail) return std::nullopt;
  return platform::Bytes(digest.end() - static_cast<std::ptrdiff_t>(tail), digest.end());
}

}  // namespace

bool DIZMASP::isMasp(platform::ByteView frame) {
  // A frame must hold the 9-byte trailer plus at least the opcode. A 10-byte frame has a 1-byte
  // payload, its MAC at bytes 1–8 and its TTL at byte 9.
  if (frame.size() < kTrailerLength + 1) return false;
  const size_t macAt = frame.size() - kTrailerLength;
  // The MAC covers the payload as received, still cloaked, so recognition needs no uncloaking.
  // CRYPTO_memcmp takes the same time however many leading bytes match.
  auto mac = computeMac(frame.first(macAt));
  return mac && CRYPTO_memcmp(mac->data(), frame.data() + macAt, kMacLength) == 0;
}

void DIZMASP::newPacket(platform::ByteView frame, bool isDuplicate, const platform::Value& rssi,
                        DIZMASPReceiver& receiver) {
  // Duplicates are dropped before any work, and an empty frame has no opcode to switch on.
  if (isDuplicate || frame.empty()) return;
  // xorPayload fails only while the constants are not loaded, and the frame is then dropped.
  auto uncloaked = xorPayload(frame);
  if (!uncloaked) return;
  const platform::Bytes& f = *uncloaked;
  const size_t length = f.size();
  switch (f[0]) {
    // In a 27-byte frame, the device hash is bytes 1–4 reversed back to digest order, the
    // appearance is the 3 bytes at 5–7, and the short name is bytes 8–16.
    case 0:
      if (length != kFullFrameLength) return;
      receiver.updateAppearance(DIZUtils::reverseData(platform::ByteView(f).subspan(1, kDeviceHashLength)),
                                static_cast<uint32_t>(*DIZRead::readIntAtOffset(f, 5, 3)), slice(f, 8, 17));
      return;
    case 1:
      if (length != kFullFrameLength) return;
      // The UUID travels reversed, so reversing bytes 1–16 restores its own order.
      receiver.createDevice(DIZUtils::reverseData(platform::ByteView(f).subspan(1, DIZUtils::kUuidLength)), rssi);
      return;
    // These frames are passed whole, with no length check beyond the opcode byte.
    case 2: case 4: case 6: case 8: case 10: case 12:
      receiver.updateSelfAssociation(f);
      return;
    case 3: case 5: case 7: case 9: case 11: case 13:
      receiver.processMasp(f);
      return;
    case 14:
      // The library's own sender seals opcode · 16-byte key · MSN, which is a
      // 27-byte frame on the air; the key is the 16 bytes after the opcode.
      if (length != kFullFrameLength) return;
      receiver.didGetPublicNetworkkey(slice(f, 1, 1 + kNetworkKeyLength));
      return;
    case 16:
      if (length != kFullFrameLength) return;
      // The signature handed on is bytes 5–16.
      receiver.didRequestKeyIvStatus(deviceIdAt(f), slice(f, 5, 17));
      return;
    case 17: case 20: case 23:
      if (length < kSecurityMinLength) return;
      // For these opcodes only the device id bytes are guaranteed present. Opcode 22 below must be
      // exactly 18 bytes.
      receiver.updateNetworkSecurityInboundMasp(deviceIdAt(f), f);
      return;
    case 22:
      if (length != kStatusFrameLength) return;
      receiver.updateNetworkSecurityInboundMasp(deviceIdAt(f), f);
      return;
    default:
      return;
  }
}

std::optional<platform::Bytes> DIZMASP::computeMac(platform::ByteView cloakedPayload) {
  const auto& constants = MaspConstants::sharedInstance();
  if (!constants.isLoaded()) return std::nullopt;
  // Eight zero bytes precede the payload in the HMAC input, so a 19-byte payload gives a 27-byte
  // input.
  platform::Bytes data(8, 0);
  data.insert(data.end(), cloakedPayload.begin(), cloakedPayload.end());
  return reversedHmacTail(constants.macKey(), data, kMacLength);
}

std::optional<platform::Bytes> DIZMASP::xorPayload(platform::ByteView data) {
  const auto& constants = MaspConstants::sharedInstance();
  if (!constants.isLoaded()) return std::nullopt;
  // Only as many bytes as the table holds are XORed, and later bytes pass unchanged. Applying the
  // cloak twice restores the input, so the same function cloaks and uncloaks.
  const auto table = constants.cloakTable();
  platform::Bytes out(data.begin(), data.end());
  for (size_t i = 0; i < out.size() && i < table.size(); ++i) out[i] ^= table[i];
  return out;
}

std::optional<platform::Bytes> DIZMASP::getDeviceHash(platform::ByteView uuid) {
  auto hash = deviceHashTail(uuid, kDeviceHashLength);
  // Only the 4-byte hash has this bit cleared; getDeviceHash64 returns its digest tail unchanged.
  if (hash) (*hash)[0] &= 0x7F;
  return hash;
}

std::optional<platform::Bytes> DIZMASP::getDeviceHash64(platform::ByteView uuid) { return deviceHashTail(uuid, 8); }

// For example, a 260-byte input hashes only its first 4 bytes, and a 256-byte input hashes zero
// bytes.
std::optional<platform::Bytes> DIZMASP::getNetworkKeyHash(platform::ByteView data) {
  // Only the low 8 bits of the length count: peers hash exactly this much.
  platform::Bytes digest = platform::crypto::sha256(data.first(data.size() % kNetworkKeyInputLimit));
  std::optional<platform::Bytes> key;
  // The key is the last 16 of the 32 digest bytes.
  if (digest.size() >= kNetworkKeyLength) key.emplace(digest.end() - kNetworkKeyLength, digest.end());
  platform::clearBytes(digest);  // its tail is the key
  return key;
}

std::optional<platform::Bytes> DIZMASP::sha256OfNetworkKey(std::string_view passPhrase) {
  // Made with room for both at once: grown, it would let a copy of the pass
  // phrase go uncleared.
  platform::Bytes input;
  input.reserve(passPhrase.size() + kNetworkKeySuffix.size());
  input.insert(input.end(), passPhrase.begin(), passPhrase.end());
  input.insert(input.end(), kNetworkKeySuffix.begin(), kNetworkKeySuffix.end());
  auto key = getNetworkKeyHash(input);
  // The combined input is cleared once hashed, so only the derived key leaves the function.
  platform::clearBytes(input);
  return key;
}

bool DIZMASP::isPassPhraseTooLong(std::string_view passPhrase) {
  // A 252-byte pass phrase plus the 4-byte suffix reaches 256 and is refused; 251 bytes gives 255
  // and is accepted.
  return passPhrase.size() + kNetworkKeySuffix.size() >= kNetworkKeyInputLimit;
}

std::optional<platform::Bytes> DIZMASP::challengeResponseAlgorithm(platform::ByteView a, platform::ByteView b,
                                                                   platform::ByteView c, platform::ByteView k,
                                                                   bool rc1, uint8_t algorithm, uint8_t authFlag) {
  // Only the first 8 bytes of k key the HMAC, so a longer k gives the same result as its 8-byte
  // prefix.
  if (k.size() < 8) return std::nullopt;
  platform::Bytes data;
  // With rc1 true the data is just a · b · reversed c, and the constants are not read.
  if (!rc1) {
    const auto& constants = MaspConstants::sharedInstance();
    if (!constants.isLoaded()) return std::nullopt;
    const auto prefix = constants.confirmationPrefix();
    data.assign(prefix.begin(), prefix.end());
    data.push_back(algorithm);
    data.push_back(authFlag);
  }
  data.insert(data.end(), a.begin(), a.end());
  data.insert(data.end(), b.begin(), b.end());
  data.insert(data.end(), c.rbegin(), c.rend());
  const platform::Bytes digest = platform::crypto::hmacSha256(k.first(8), data);
  if (digest.size() < 8) return std::nullopt;
  // Returns the last 8 digest bytes in digest order, not reversed.
  return platform::Bytes(digest.end() - 8, digest.end());
}

platform::Bytes DIZMASP::encryptedDeviceIdGeneration(uint16_t deviceId, platform::ByteView key) {
  static constexpr std::string_view kLabel = "DeviceID";
  const platform::Bytes mask = reversedHmacTail(key, platform::bytesOf(kLabel), 2);
  // The low byte of the id is XORed with mask[0] and the high byte with mask[1]. For example, id
  // 0x0102 gives {0x02 ^ mask[0], 0x01 ^ mask[1]}.
  return {static_cast<uint8_t>((deviceId & 0xFF) ^ mask[0]), static_cast<uint8_t>((deviceId >> 8) ^ mask[1])};
}

std::optional<platform::Bytes> DIZMASP::encryptedNetworkKeyGeneration(platform::ByteView networkKey,
                                                                      platform::ByteView key) {
  static constexpr std::string_view kLabel = "NetworkKey";
  if (networkKey.size() != kNetworkKeyLength) return std::nullopt;
  const platform::Bytes mask = reversedHmacTail(key, platform::bytesOf(kLabel), kNetworkKeyLength);
  // Since XOR undoes itself, the same call also recovers a network key from its masked form, as
  // DIZPhoneDevice::finish uses it.
  return xorBuffers(mask, networkKey);
}

std::optional<platform::Bytes> DIZMASP::xorBuffers(platform::ByteView a, platform::ByteView destination) {
  if (destination.size() < a.size()) return std::nullopt;
  platform::Bytes out(a.begin(), a.end());
  // The output length follows a, and extra bytes of destination are ignored.
  for (size_t i = 0; i < out.size(); ++i) out[i] ^= destination[i];
  return out;
}

platform::Bytes DIZMASP::reverseData(platform::ByteView data) { return DIZUtils::reverseData(data); }

std::optional<platform::Bytes> DIZMASP::reverseWordOrder(platform::ByteView data) {
  if (data.size() % 2 != 0) return std::nullopt;
  platform::Bytes out;
  out.reserve(data.size());
  // Walks back from the end two bytes at a time, keeping each word's byte order: 01 02 03 04
  // becomes 03 04 01 02, and empty input gives empty output.
  for (size_t i = data.size(); i >= 2; i -= 2) {
    out.push_back(data[i - 2]);
    out.push_back(data[i - 1]);
  }
  return out;
}

std::optional<platform::Bytes> DIZMASP::reverseBytesInWord(platform::ByteView data) {
  if (data.size() % 2 != 0) return std::nullopt;
  platform::Bytes out(data.begin(), data.end());
  // 01 02 03 04 becomes 02 01 04 03.
  for (size_t i = 0; i + 1 < out.size(); i += 2) std::swap(out[i], out[i + 1]);
  return out;
}

std::optional<platform::Bytes> DIZMASP::addByte(std::string_view hex) {
  platform::Bytes out;
  if (!platform::fromHex(hex, out)) return std::nullopt;
  return out;
}

std::optional<platform::Bytes> DIZMASP::maspConvertData(std::string_view hex) {
  auto bytes = addByte(hex);
  if (!bytes) return std::nullopt;
  // For example, "01020304" parses to 01 02 03 04 and comes back as 03 04 01 02.
  return reverseWordOrder(*bytes);
}
