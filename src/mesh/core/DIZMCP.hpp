#pragma once
// Sealing and opening of mesh control packets (MCP).
//
// A packet is: sequence number (3) · source id (2) · destination · opcode ·
// parameters [· TID], then on the air the 8-byte MAC and the TTL byte.
// Sequence number and source id stay in clear: with the network IV they make
// the per-packet nonce, whose AES-128 encryption under the network key is the
// keystream XORed onto packet bytes 5 to 20 (bytes from 21 on go as they are).
// The MAC is the last 8 bytes of HMAC-SHA256(key, IV ‖ enciphered packet),
// byte-reversed.
//
// The cipher and MAC contexts are kept per thread and re-keyed only when the
// key changes, so sealing or opening a packet costs one AES block and one
// HMAC over already prepared key schedules.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/Bytes.hpp"

// The keys of a mesh network's control packets: K, the 16-byte network key in
// reversed byte order, and the 8-byte network IV.
class MCPKeys {
 public:
  static constexpr size_t kKeyLength = 16;
  static constexpr size_t kIvLength = 8;

  // nullopt unless the key has 16 bytes and the IV 8: an IV of another length
  // would give a nonce that is not one cipher block, and packets would go out
  // unenciphered.
  static std::optional<MCPKeys> make(platform::ByteView reverseNetworkKey, platform::ByteView networkIv);
  MCPKeys() = default;
  MCPKeys(const MCPKeys&) = default;
  MCPKeys& operator=(const MCPKeys&) = default;
  // Its copy of the key is cleared where it was kept (a stack frame too).
  ~MCPKeys();

  platform::ByteView key() const { return key_; }
  platform::ByteView iv() const { return iv_; }

 private:
  std::array<uint8_t, kKeyLength> key_{};
  std::array<uint8_t, kIvLength> iv_{};
};

class DIZMCP {
 public:
  static constexpr size_t kClearHeaderLength = 5;  // sequence number and source id
  static constexpr size_t kMacLength = 8;
  static constexpr size_t kTrailerLength = 9;      // MAC and TTL byte

  // The packet with bytes 5 to 20 enciphered (a 5-byte packet comes back as it
  // is). nullopt for a packet shorter than 5 bytes or when the cipher fails.
  static std::optional<platform::Bytes> encryptMcpPayload(platform::ByteView packet, const MCPKeys& keys);
  // A received packet with MAC and TTL byte → the opened packet without them.
  // nullopt when fewer than 5 bytes remain after the trailer or the cipher fails.
  static std::optional<platform::Bytes> decryptMtlPacket(platform::ByteView received, const MCPKeys& keys);
  // Reversed last 8 bytes of HMAC-SHA256(key, networkIv ‖ data). nullopt when
  // the IV is not 8 bytes or the MAC cannot be computed.
  static std::optional<platform::Bytes> computeMac(platform::ByteView data, platform::ByteView key,
                                                   platform::ByteView networkIv);
  // The MAC of an enciphered packet (without MAC and TTL) under the network key.
  static std::optional<platform::Bytes> createMacForMCP(platform::ByteView enciphered, const MCPKeys& keys);
  // True when the received packet (MAC and TTL included) is longer than 9
  // bytes and carries the MAC of its enciphered part.
  static bool isMcp(platform::ByteView received, const MCPKeys& keys);
  // The calling thread's cipher and MAC keep the last key they were given
  // ready (a copy of it and the contexts made from it): they let it go,
  // cleared, and the next packet keys them afresh.
  static void forgetKeys();
};
