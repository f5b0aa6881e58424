#pragma once
// Address helpers of the SmartConfig engine: the phone's own addresses on the
// Wi-Fi interface, the private-address test, and the conversions between the
// texts and the bytes that the datum code and the device replies carry.
// Pure apart from getLocalIPv4/getLocalIPv6 (which read the interfaces);
// any thread.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Bytes.hpp"

namespace SC_NetUtil {

// The Wi-Fi interface's addresses (interface name: the setting
// "smartconfig.interface", "en0" by default), or none.
std::optional<std::string> getLocalIPv4();
std::optional<std::string> getLocalIPv6();

// Four dot-separated parts.
bool isIPv4Addr(std::string_view text);
// 10.x, 172.16 to 172.31, 192.168; no address is not private.
bool isIPv4PrivateAddr(const std::optional<std::string>& text);
// Dotted text to its four bytes (zeros for what is not a number).
platform::Bytes getLocalInetAddress4ByAddr(std::string_view text);
// The IPv6 mode's stand-in for an address: [port >> 8, port & 0xFF, 0xFF, 0xFF].
platform::Bytes getLocalInetAddress6ByPort(uint16_t port);

// "c:0a:..." to bytes, one per ":"-separated hexadecimal part (a part may lack
// its leading zero); an empty text gives one byte 0.
platform::Bytes parseBssid2bytes(std::string_view bssid);
// `count` bytes from `offset`; empty when the range does not fit.
platform::Bytes parseInetAddrByData(platform::ByteView data, size_t offset, size_t count);
// "a.b.c.d" for exactly four bytes, else none.
std::optional<std::string> descriptionInetAddr4ByData(platform::ByteView data);
// Eight groups "%02x%02x" joined by ":" for exactly sixteen bytes, else none.
std::optional<std::string> descriptionInetAddr6ByData(platform::ByteView data);

}  // namespace SC_NetUtil
