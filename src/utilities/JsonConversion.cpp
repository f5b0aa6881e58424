#include "utilities/JsonConversion.hpp"

#include <string>

#include "platform/Json.hpp"
#include "platform/SecretJson.hpp"
#include "platform/SecureClear.hpp"

namespace {

using Json = platform::Json;

// The value's raw text, or nothing when it cannot be written as JSON text
// (a text that is not valid UTF-8).
std::optional<std::string> rawText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  try {
    return platform::dumpSecretJson(value, 2);
  } catch (const Json::exception&) {
    return std::nullopt;
  }
}

// Replies may carry secrets (the mesh pass phrase's salts): the text between
// the two readings is cleared, and read so that it leaves no copy behind. A
// caller that holds secrets in the result clears it (platform::clearJson).
std::optional<Json> reparsed(const std::optional<Json>& value) {
  if (!value) return std::nullopt;
  auto text = rawText(*value);
  if (!text) return std::nullopt;
  auto parsed = platform::parseSecretJson(*text);
  platform::clearText(*text);
  return parsed;
}

}  // namespace

std::optional<Json> jsonToDictionary(const std::optional<Json>& value) {
  auto parsed = reparsed(value);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return parsed;
}

std::optional<std::vector<Json>> jsonToArray(const std::optional<Json>& value) {
  auto parsed = reparsed(value);
  if (!parsed || !parsed->is_array()) return std::nullopt;
  std::vector<Json> out;
  for (auto& element : *parsed) {
    if (!element.is_object()) return std::nullopt;
    out.push_back(std::move(element));
  }
  return out;
}
