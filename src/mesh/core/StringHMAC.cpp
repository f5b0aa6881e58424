/*
 * Turns a network key, or a pass phrase through its derived network key, into the mesh identifier
 * text. Both paths wipe their temporary key bytes once the digest has been taken.
 */
#include "mesh/core/StringHMAC.hpp"

#include <algorithm>
#include <cctype>

#include "mesh/core/DIZMASP.hpp"
#include "mesh/core/DIZUtils.hpp"
#include "mesh/core/ReversedHmacTail.hpp"
#include "platform/SecureClear.hpp"
#include "platform/Settings.hpp"

std::string StringHMAC::meshIdKey() { return platform::Settings::string(kMeshIdKeySetting, kDefaultMeshIdKey); }

std::optional<std::string> StringHMAC::meshIdGenerator(std::string_view keyHex, const std::string& passPhrase) {
  auto networkKey = DIZMASP::sha256OfNetworkKey(passPhrase);
  if (!networkKey) return std::nullopt;
  auto id = meshIdGenerator(keyHex, platform::ByteView(*networkKey));
  // The derived key is wiped before returning, whatever the result.
  platform::clearBytes(*networkKey);
  return id;
}

std::optional<std::string> StringHMAC::meshIdGenerator(std::string_view keyHex, platform::ByteView networkKey) {
  if (networkKey.size() != DIZMASP::kNetworkKeyLength) return std::nullopt;
  auto key = DIZUtils::hexstringToNSData(keyHex);
  // Empty key text is refused as well as unparsable text, so the HMAC never runs with a
  // zero-length key.
  if (!key || key->empty()) return std::nullopt;
  // The reversed tail of the digest over the reversed key is its last 16
  // bytes in reverse order.
  platform::Bytes reversedKey = DIZUtils::reverseData(networkKey);
  // The 16 reversed digest bytes are formatted as UUID text.
  std::string id = DIZUtils::uuidToHexString(reversedHmacTail(*key, reversedKey, 16));
  platform::clearBytes(reversedKey);
  // Lower-casing runs after formatting, so the identifier is lower-case whatever case the UUID
  // formatter produces.
  std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return id;
}
