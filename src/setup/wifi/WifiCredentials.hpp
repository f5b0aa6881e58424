#pragma once
// What a Wi-Fi network can have, checked on every form that sends a
// network's name and password to a device (the access-point form and both
// SmartConfig forms) before anything is sent: a name (SSID) is at most 32
// bytes, as UTF-8; a password is a passphrase of at most 63 bytes (63
// characters of the ASCII a passphrase is made of) or a key of exactly 64
// hexadecimal digits. Nothing here sets a shortest length: an open network
// has no password, and a short one may be an old network's key.
#include <string_view>

inline constexpr const char* kWifiNameTooLong = "WiFi name is too long";
inline constexpr const char* kWifiPasswordTooLong = "WiFi password is too long";

bool fitsWifiName(std::string_view ssid);
// Reads the password where it stands: no copy of it is made.
bool fitsWifiPassword(std::string_view password);
