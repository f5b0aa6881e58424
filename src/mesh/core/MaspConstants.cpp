/*
 * Loads the association constants from a JSON file. The constructor takes the path from a setting
 * or falls back to the default resource, and load() checks four fixed-length hex values and copies
 * five optional test texts. The constructor then turns any failure into error_ and a platform
 * report.
 */
#include "mesh/core/MaspConstants.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Json.hpp"
#include "platform/Settings.hpp"
#include "platform/Singletons.hpp"

namespace {

template <size_t N>
bool readHex(const platform::Json& json, const char* name, std::array<uint8_t, N>& out, std::string& error) {
  auto it = json.find(name);
  platform::Bytes bytes;
  if (it == json.end() || !it->is_string() || !platform::fromHex(it->get<std::string>(), bytes) ||
      bytes.size() != N) {
    error = std::string("\"") + name + "\" must be " + std::to_string(N) + " bytes of hexadecimal text";
    return false;
  }
  std::copy(bytes.begin(), bytes.end(), out.begin());
  return true;
}

std::string readText(const platform::Json& json, const char* name) {
  auto it = json.find(name);
  return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

MaspConstants& MaspConstants::sharedInstance() { return platform::ResettableSingleton<MaspConstants>::get(); }

MaspConstants::MaspConstants() {
  const auto setting = platform::Settings::find(kFileSetting);
  path_ = setting ? *setting : platform::Settings::resourcePath(kResourceName);
  std::string problem;
  loaded_ = load(problem);
  if (loaded_) return;
  // A missing file is reported as a missing resource only when the default path was used. A file
  // that exists but fails to load is reported as unusable, with load()'s reason.
  if (!std::filesystem::exists(path_)) {
    error_ = "cannot read the association constants at " + path_;
    if (!setting) platform::Settings::reportMissingResource(kResourceName);
    return;
  }
  error_ = "the association constants at " + path_ + " cannot be used: " + problem;
  platform::Settings::reportUnusableResource(kResourceName, path_, problem);
}

bool MaspConstants::load(std::string& problem) {
  std::ifstream in(path_);
  if (!in) {
    problem = "it cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto json = platform::parseJson(text.str());
  if (!json || !json->is_object()) {
    problem = "not a JSON object";
    return false;
  }
  // Stops at the first bad value, so problem names only that one; the test texts are read only
  // after all four values pass.
  if (!readHex(*json, "maspMacKey", macKey_, problem) || !readHex(*json, "maspCloakTable", cloak_, problem) ||
      !readHex(*json, "maspConfirmationPrefix", prefix_, problem) ||
      !readHex(*json, "shortCodeAuthorisationCode", authorisationCode_, problem))
    return false;
  testPrivateKey_ = readText(*json, "testPrivateKey");
  testPublicKeyX_ = readText(*json, "testPublicKeyX");
  testPublicKeyY_ = readText(*json, "testPublicKeyY");
  testSharedSecretX_ = readText(*json, "testSharedSecretX");
  testSharedSecretY_ = readText(*json, "testSharedSecretY");
  return true;
}
