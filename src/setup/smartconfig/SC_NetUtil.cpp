/*
 * Turns address texts into bytes and back by splitting on '.' or ':' and reading each part with
 * strtol. The phone's own addresses are looked up in the map from SC_WifiUtil::getIPAddresses
 * under the key "<interface>/ipv4" or "<interface>/ipv6". A part that is not a number reads as 0
 * rather than failing. As a result, only the range and length checks in parseInetAddrByData and
 * the description functions refuse input.
 */
#include "setup/smartconfig/SC_NetUtil.hpp"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "setup/smartconfig/SC_WifiUtil.hpp"
#include "setup/smartconfig/SmartConfigSettings.hpp"

namespace SC_NetUtil {

namespace {

// Always returns at least one part: "" gives one empty part, and "a." gives "a" and "".
std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

long number(const std::string& text, int base) { return std::strtol(text.c_str(), nullptr, base); }

std::optional<std::string> interfaceAddress(const char* family) {
  auto addresses = SC_WifiUtil::getIPAddresses();
  if (!addresses) return std::nullopt;
  auto it = addresses->find(smartconfig_settings::interfaceName() + "/" + family);
  if (it == addresses->end()) return std::nullopt;
  return it->second;
}

}  // namespace

std::optional<std::string> getLocalIPv4() { return interfaceAddress("ipv4"); }
std::optional<std::string> getLocalIPv6() { return interfaceAddress("ipv6"); }

// Only the part count is checked, so "1.2.3" is false while "a.b.c.d" is true.
bool isIPv4Addr(std::string_view text) { return split(text, '.').size() == 4; }

bool isIPv4PrivateAddr(const std::optional<std::string>& text) {
  if (!text) return false;
  auto parts = split(*text, '.');
  if (parts.size() < 2) return false;
  long first = number(parts[0], 10), second = number(parts[1], 10);
  // The mask keeps the high nibble of the second part, so 16 to 31 pass: 20 & 0xF0 is 16, while 32
  // & 0xF0 is 32.
  return first == 10 || (first == 172 && (second & 0xF0) == 16) || (first == 192 && second == 168);
}

platform::Bytes getLocalInetAddress4ByAddr(std::string_view text) {
  platform::Bytes bytes(4, 0);
  auto parts = split(text, '.');
  // Absent parts stay 0, and a part above 255 keeps only its low byte, so 300 becomes 44.
  for (size_t i = 0; i < 4 && i < parts.size(); ++i) bytes[i] = static_cast<uint8_t>(number(parts[i], 10));
  return bytes;
}

platform::Bytes getLocalInetAddress6ByPort(uint16_t port) {
  // For example, port 18266 (0x475A) gives {0x47, 0x5A, 0xFF, 0xFF}.
  return {static_cast<uint8_t>(port >> 8), static_cast<uint8_t>(port & 0xFF), 0xFF, 0xFF};
}

platform::Bytes parseBssid2bytes(std::string_view bssid) {
  platform::Bytes bytes;
  for (const auto& part : split(bssid, ':')) bytes.push_back(static_cast<uint8_t>(number(part, 16) & 0xFF));
  return bytes;
}

platform::Bytes parseInetAddrByData(platform::ByteView data, size_t offset, size_t count) {
  // Comparing count with the space left avoids the overflow that offset + count could hit.
  if (offset > data.size() || count > data.size() - offset) return {};
  auto range = data.subspan(offset, count);
  return platform::Bytes(range.begin(), range.end());
}

std::optional<std::string> descriptionInetAddr4ByData(platform::ByteView data) {
  if (data.size() != 4) return std::nullopt;
  char text[16];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", data[0], data[1], data[2], data[3]);
  return std::string(text);
}

std::optional<std::string> descriptionInetAddr6ByData(platform::ByteView data) {
  if (data.size() != 16) return std::nullopt;
  std::string text;
  char group[8];
  for (size_t i = 0; i < 16; i += 2) {
    std::snprintf(group, sizeof group, "%02x%02x", data[i], data[i + 1]);
    if (i) text += ':';
    text += group;
  }
  return text;
}

}  // namespace SC_NetUtil
