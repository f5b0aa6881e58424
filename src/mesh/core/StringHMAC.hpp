#pragma once
// The mesh identifier: the name under which the cloud knows a mesh network,
// a lower-case UUID text derived from the network key with HMAC-SHA256.
#include <optional>
#include <string>
#include <string_view>

#include "platform/Bytes.hpp"

class StringHMAC {
 public:
  static constexpr const char* kMeshIdKeySetting = "mesh.meshIdKey";
  static constexpr const char* kDefaultMeshIdKey = "3E7A0C5D81B64F29D0A7E35C1B98F6D2";

  // The HMAC key as hexadecimal text: the setting "mesh.meshIdKey", by default
  // the library's fixed key.
  static std::string meshIdKey();

  // From a pass phrase: its network key is derived first. nullopt when the key
  // text holds no hex digits or a hex digit is left unpaired.
  static std::optional<std::string> meshIdGenerator(std::string_view keyHex, const std::string& passPhrase);
  // From the 16-byte network key: the last 16 bytes of HMAC-SHA256(key, network
  // key reversed), reversed, as a lower-case UUID text. nullopt for a key of
  // another length or an unusable key text.
  static std::optional<std::string> meshIdGenerator(std::string_view keyHex, platform::ByteView networkKey);
};
