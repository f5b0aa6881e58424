#pragma once
// How a simulated mesh node seals and opens mesh control packets, written
// from the packet format straight on OpenSSL and sharing no code with the
// phone's packet security, so that a fault in either shows up end to end.
//
// Packet: sequence number (3) · source (2) · destination (2) · opcode ·
// parameters; on the air followed by the MAC (8) and the TTL (1). Nonce:
// sequence (3) · 00 · source (2) · network IV (8) · 00 00. Keystream: AES-128
// of the nonce under the key (the network key byte-reversed), XORed onto
// packet bytes 5 to 20. MAC: the last 8 bytes of HMAC-SHA256(key, IV ·
// enciphered packet), in reverse order.
#include <array>
#include <cstdint>
#include <optional>

#include "platform/Bytes.hpp"

namespace sim {

class SimNodeCipher {
 public:
  // nullopt unless the key has 16 bytes and the IV 8.
  static std::optional<SimNodeCipher> make(platform::ByteView key, platform::ByteView iv);

  // The packet enciphered and followed by its MAC and `ttl`.
  std::optional<platform::Bytes> seal(platform::ByteView packet, uint8_t ttl) const;
  // A received packet (MAC and TTL included) opened, without MAC and TTL;
  // nullopt when it is too short or its MAC is not this network's.
  std::optional<platform::Bytes> open(platform::ByteView received) const;

 private:
  std::optional<std::array<uint8_t, 16>> keystream(platform::ByteView packet) const;
  std::optional<std::array<uint8_t, 8>> mac(platform::ByteView enciphered) const;
  bool applyKeystream(platform::Bytes& packet) const;

  std::array<uint8_t, 16> key_{};
  std::array<uint8_t, 8> iv_{};
};

}  // namespace sim
