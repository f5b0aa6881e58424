/*
 * Checks a Wi-Fi name and password against byte limits.
 */
#include "setup/wifi/WifiCredentials.hpp"

#include <algorithm>
#include <cctype>

namespace {

constexpr size_t kLongestSsidBytes = 32;
constexpr size_t kLongestPassphraseBytes = 63;
constexpr size_t kHexKeyDigits = 64;

}  // namespace

bool fitsWifiName(std::string_view ssid) { return ssid.size() <= kLongestSsidBytes; }

bool fitsWifiPassword(std::string_view password) {
  if (password.size() <= kLongestPassphraseBytes) return true;
  // Past 63 bytes a password passes only as a hex key: 64 hex digits pass, 64 characters with one
  // non-hex character fail, and 65 characters always fail.
  return password.size() == kHexKeyDigits &&
         std::all_of(password.begin(), password.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}
