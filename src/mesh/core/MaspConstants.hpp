#pragma once
// The association protocol's fixed byte strings, shared by every installation
// and every device: the 16-byte MAC key, the 25-byte cloak table and the
// 8-byte confirmation prefix, with the 8-byte authorisation code that made
// short codes carry, and the fixed values of the key exchange's test variants.
//
// They are read once, on first use, from the JSON file named by the setting
// "mesh.associationConstants" (default: the resource "MeshAssociation.json"),
// and kept; nothing in code holds them. When the file is missing or a value is
// malformed, isLoaded() is false, loadError() says why, and every operation
// that needs the constants refuses to seal or open association packets; a
// missing resource, or a file there that cannot be used, is also said once on
// the log's "resources" channel, and associations are then refused at their
// start.
#include <array>
#include <cstdint>
#include <string>

#include "platform/Bytes.hpp"

class MaspConstants {
 public:
  static constexpr size_t kMacKeyLength = 16;
  static constexpr size_t kCloakLength = 25;
  static constexpr size_t kPrefixLength = 8;
  static constexpr size_t kAuthorisationCodeLength = 8;
  static constexpr const char* kFileSetting = "mesh.associationConstants";
  static constexpr const char* kResourceName = "MeshAssociation.json";

  static MaspConstants& sharedInstance();
  MaspConstants();

  bool isLoaded() const { return loaded_; }
  const std::string& loadError() const { return error_; }
  const std::string& path() const { return path_; }

  platform::ByteView macKey() const { return macKey_; }
  platform::ByteView cloakTable() const { return cloak_; }
  platform::ByteView confirmationPrefix() const { return prefix_; }
  platform::ByteView shortCodeAuthorisationCode() const { return authorisationCode_; }

  // Hexadecimal texts (groups of 8 digits separated by blanks) of the key
  // exchange's test variants; empty when the file has none.
  const std::string& testPrivateKey() const { return testPrivateKey_; }
  const std::string& testPublicKeyX() const { return testPublicKeyX_; }
  const std::string& testPublicKeyY() const { return testPublicKeyY_; }
  const std::string& testSharedSecretX() const { return testSharedSecretX_; }
  const std::string& testSharedSecretY() const { return testSharedSecretY_; }

 private:
  // Reads the file at path_; false with what is wrong with it in `problem`.
  bool load(std::string& problem);

  bool loaded_ = false;
  std::string error_;
  std::string path_;
  std::array<uint8_t, kMacKeyLength> macKey_{};
  std::array<uint8_t, kCloakLength> cloak_{};
  std::array<uint8_t, kPrefixLength> prefix_{};
  std::array<uint8_t, kAuthorisationCodeLength> authorisationCode_{};
  std::string testPrivateKey_, testPublicKeyX_, testPublicKeyY_, testSharedSecretX_, testSharedSecretY_;
};
