#pragma once
// A configured device's reply datagram: byte 0 is (|SSID| + |password| + 9)
// mod 256, bytes 1 to 6 the device's MAC, then its IPv4 (4 bytes) or IPv6
// (16 bytes) address. Read only when the datagram has exactly the expected
// length. Pure; any thread.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Bytes.hpp"

struct SmartConfigReply {
  static constexpr size_t kOneLength = 1;
  static constexpr size_t kMacLength = 6;

  uint8_t firstByte = 0;
  std::string bssid;         // 12 lower-case hexadecimal digits
  platform::Bytes ipAddrData;

  // None unless `datagram` is exactly 1 + 6 + addressLength bytes.
  static std::optional<SmartConfigReply> parse(platform::ByteView datagram, size_t addressLength);
  // The first byte a device answering these details sends.
  static uint8_t expectedFirstByte(std::string_view ssid, std::string_view password);
};
