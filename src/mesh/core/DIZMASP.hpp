#pragma once
// Association protocol (MASP): recognising, uncloaking and dispatching
// received association frames, and every key derivation of the protocol.
//
// A frame on the air is payload · MAC (8) · TTL (1). The payload (opcode ·
// fields · MSN) is cloaked: its first 25 bytes are XORed with the fixed cloak
// table. The MAC is the reversed tail 8 of HMAC-SHA256 under the fixed MAC key
// over eight zero bytes · the cloaked payload. Both constants come from
// MaspConstants; when they cannot be read nothing is sealed or recognised.
#include <cstdint>
#include <optional>
#include <string_view>

#include "mesh/core/DIZMASPReceiver.hpp"
#include "platform/Bytes.hpp"
#include "platform/Value.hpp"

class DIZMASP {
 public:
  static constexpr size_t kMacLength = 8;
  static constexpr size_t kDeviceHashLength = 4;
  static constexpr size_t kNetworkKeyLength = 16;
  // The derivation hashes only the first (length mod 256) bytes of its input,
  // so a pass phrase whose UTF-8 bytes plus the 4-byte suffix reach this many
  // bytes shares its key with a shorter input. Every phone must derive the
  // same key, so the derivation keeps that rule; a new pass phrase that long
  // is refused where one is set (isPassPhraseTooLong).
  static constexpr size_t kNetworkKeyInputLimit = 256;

  // True when the received frame (TTL included) is at least 10 bytes long and
  // its bytes L-9 to L-2 are the MAC of its first L-9 bytes.
  static bool isMasp(platform::ByteView frame);
  // Uncloaks a received MASP frame (already recognised by isMasp) and hands it
  // to `receiver` by opcode. Duplicates, unknown opcodes and frames of the
  // wrong length for their opcode are dropped silently.
  static void newPacket(platform::ByteView frame, bool isDuplicate, const platform::Value& rssi,
                        DIZMASPReceiver& receiver);
  // The 8-byte MAC of a cloaked payload.
  static std::optional<platform::Bytes> computeMac(platform::ByteView cloakedPayload);
  // A copy with the cloak applied to its first 25 bytes (its own inverse).
  static std::optional<platform::Bytes> xorPayload(platform::ByteView data);

  // The 4-byte device hash of a 16-byte UUID: the last 4 bytes of SHA-256 over
  // the reversed UUID, top bit of the first byte cleared. nullopt unless 16 bytes.
  static std::optional<platform::Bytes> getDeviceHash(platform::ByteView uuid);
  // The same over the last 8 digest bytes, no bit cleared.
  static std::optional<platform::Bytes> getDeviceHash64(platform::ByteView uuid);
  // The last 16 bytes of SHA-256 over the first (length mod 256) bytes of
  // data, as the protocol computes it for every length.
  static std::optional<platform::Bytes> getNetworkKeyHash(platform::ByteView data);
  // The 16-byte network key of a pass phrase: getNetworkKeyHash of its UTF-8
  // bytes followed by "\0QVZ".
  static std::optional<platform::Bytes> sha256OfNetworkKey(std::string_view passPhrase);
  // True when the pass phrase's key input reaches kNetworkKeyInputLimit bytes
  // (252 UTF-8 bytes or more), so that only part of it would be hashed.
  static bool isPassPhraseTooLong(std::string_view passPhrase);
  // The 8-byte confirmation value: the last 8 bytes of HMAC-SHA256 under the
  // first 8 bytes of k over [prefix · algorithm · authFlag, unless rc1] · a · b
  // · c reversed. nullopt when k is shorter than 8 bytes or the constants
  // cannot be read.
  static std::optional<platform::Bytes> challengeResponseAlgorithm(platform::ByteView a, platform::ByteView b,
                                                                   platform::ByteView c, platform::ByteView k,
                                                                   bool rc1, uint8_t algorithm, uint8_t authFlag);
  // The device id (low byte first) XOR the reversed tail 2 of
  // HMAC(key, "DeviceID"). Its own inverse under the same key.
  static platform::Bytes encryptedDeviceIdGeneration(uint16_t deviceId, platform::ByteView key);
  // The 16-byte network key XOR the reversed tail 16 of HMAC(key,
  // "NetworkKey"). nullopt unless the network key has 16 bytes.
  static std::optional<platform::Bytes> encryptedNetworkKeyGeneration(platform::ByteView networkKey,
                                                                      platform::ByteView key);
  // a XOR b over the length of a; nullopt when b is shorter than a.
  static std::optional<platform::Bytes> xorBuffers(platform::ByteView a, platform::ByteView destination);
  static platform::Bytes reverseData(platform::ByteView data);
  // The 2-byte words in reverse order; nullopt for an odd length.
  static std::optional<platform::Bytes> reverseWordOrder(platform::ByteView data);
  // Each 2-byte word with its bytes swapped; nullopt for an odd length.
  static std::optional<platform::Bytes> reverseBytesInWord(platform::ByteView data);
  // Pairs of hex digits (either case), high digit first; nullopt for an odd
  // count or a character that is not a hex digit.
  static std::optional<platform::Bytes> addByte(std::string_view hex);
  // addByte followed by reverseWordOrder.
  static std::optional<platform::Bytes> maspConvertData(std::string_view hex);
};
