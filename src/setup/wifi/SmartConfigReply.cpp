/*
 * Reads a device's reply datagram at fixed offsets and computes the first byte that a matching
 * reply must carry.
 */
#include "setup/wifi/SmartConfigReply.hpp"

#include "setup/smartconfig/SC_ByteUtil.hpp"
#include "setup/smartconfig/SC_NetUtil.hpp"

std::optional<SmartConfigReply> SmartConfigReply::parse(platform::ByteView datagram, size_t addressLength) {
  // For IPv4 the datagram must be exactly 11 bytes, and for IPv6 exactly 23; any other size is
  // rejected before any byte is read.
  if (datagram.size() != kOneLength + kMacLength + addressLength) return std::nullopt;
  SmartConfigReply reply;
  reply.firstByte = datagram[0];
  reply.bssid = SC_ByteUtil::parseBssid(datagram, kOneLength, kMacLength);
  reply.ipAddrData = SC_NetUtil::parseInetAddrByData(datagram, kOneLength + kMacLength, addressLength);
  return reply;
}

uint8_t SmartConfigReply::expectedFirstByte(std::string_view ssid, std::string_view password) {
  // An 8-character SSID and a 10-character password give 27. The sum wraps past 255, so a total of
  // 250 before the +9 gives 3.
  return static_cast<uint8_t>((ssid.size() + password.size() + 9) & 0xFF);
}
