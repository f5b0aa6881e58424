#include "utilities/JsonConversion.hpp"

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/Bytes.hpp"
#include "platform/Json.hpp"
#include "platform/SecretJson.hpp"
#include "platform/SecureClear.hpp"

namespace {

using Json = platform::Json;

// Whether the value's pretty-printed JSON text exists and parses: every text
// in it, member names too, is valid UTF-8 (the writer refuses any other), no
// value is a discarded one (written as no JSON at all), and it nests no
// deeper than the parser takes. Bytes are written as an object holding an
// array.
bool readsBack(const Json& value, size_t depth) {
  switch (value.type()) {
    case Json::value_t::string:
      return platform::isValidUtf8(value.get_ref<const std::string&>());
    case Json::value_t::discarded:
      return false;
    case Json::value_t::binary:
      return depth + 2 <= platform::kMaxJsonDepth;
    case Json::value_t::object:
      if (depth == platform::kMaxJsonDepth) return false;
      for (const auto& [name, member] : value.get_ref<const Json::object_t&>())
        if (!platform::isValidUtf8(name) || !readsBack(member, depth + 1)) return false;
      return true;
    case Json::value_t::array:
      if (depth == platform::kMaxJsonDepth) return false;
      for (const Json& element : value)
        if (!readsBack(element, depth + 1)) return false;
      return true;
    default:
      return true;
  }
}

// What parsing the value's JSON text gives (the value must read back), made
// without the text: an integer not below zero reads back unsigned, a real
// that is not finite as null (its text), bytes as {"bytes": [...],
// "subtype": n or null}; all else as it is, in the same order. Containers
// get room for all their members at once, so no partial copy of a text is
// let go; strings are copied once, and a caller that holds secrets in the
// result clears it (platform::clearJson).
Json readBackCopy(const Json& value) {
  switch (value.type()) {
    case Json::value_t::number_integer: {
      const auto number = value.get<std::int64_t>();
      return number < 0 ? Json(number) : Json(static_cast<std::uint64_t>(number));
    }
    case Json::value_t::number_float: {
      const auto number = value.get<double>();
      return std::isfinite(number) ? Json(number) : Json(nullptr);
    }
    case Json::value_t::binary: {
      const auto& bytes = value.get_binary();
      Json list = Json::array();
      list.get_ref<Json::array_t&>().reserve(bytes.size());
      for (std::uint8_t byte : bytes) list.push_back(static_cast<std::uint64_t>(byte));
      Json subtype = bytes.has_subtype() ? Json(static_cast<std::uint64_t>(bytes.subtype())) : Json(nullptr);
      Json object = Json::object();
      auto& entries = object.get_ref<Json::object_t&>();
      entries.reserve(2);
      entries.emplace_back("bytes", std::move(list));
      entries.emplace_back("subtype", std::move(subtype));
      return object;
    }
    case Json::value_t::object: {
      Json object = Json::object();
      auto& entries = object.get_ref<Json::object_t&>();
      entries.reserve(value.size());
      for (const auto& [name, member] : value.get_ref<const Json::object_t&>())
        entries.emplace_back(name, readBackCopy(member));
      return object;
    }
    case Json::value_t::array: {
      Json array = Json::array();
      auto& elements = array.get_ref<Json::array_t&>();
      elements.reserve(value.size());
      for (const Json& element : value) elements.push_back(readBackCopy(element));
      return array;
    }
    default:
      return value;
  }
}

// The value read from its raw text. A text is parsed, so that it leaves no
// copy behind; any other value is read back without writing its text at
// all (replies may carry secrets, the mesh pass phrase's salts, and a large
// one would be written and lexed once more for nothing).
std::optional<Json> reparsed(const std::optional<Json>& value) {
  if (!value) return std::nullopt;
  if (value->is_string()) return platform::parseSecretJson(value->get_ref<const std::string&>());
  if (!readsBack(*value, 0)) return std::nullopt;
  return readBackCopy(*value);
}

}  // namespace

std::optional<Json> jsonToDictionary(const std::optional<Json>& value) {
  auto parsed = reparsed(value);
  if (!parsed || !parsed->is_object()) {
    if (parsed) platform::clearJson(*parsed);
    return std::nullopt;
  }
  return parsed;
}

std::optional<std::vector<Json>> jsonToArray(const std::optional<Json>& value) {
  auto parsed = reparsed(value);
  if (!parsed || !parsed->is_array()) {
    if (parsed) platform::clearJson(*parsed);
    return std::nullopt;
  }
  std::vector<Json> out;
  out.reserve(parsed->size());
  for (auto& element : *parsed) {
    if (!element.is_object()) {
      platform::clearJson(*parsed);
      for (Json& taken : out) platform::clearJson(taken);
      return std::nullopt;
    }
    out.push_back(std::move(element));
  }
  return out;
}
