#include "platform/Json.hpp"

#include <algorithm>

namespace platform {
namespace {

// The deepest nesting of arrays and objects in `text`, counted outside
// strings; stops counting once past `limit`. Exact for well-formed JSON; on
// malformed text it agrees with the parser up to the parser's first error,
// which is as far as the parser builds.
size_t nestingDepth(std::string_view text, size_t limit) {
  size_t depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      if (deepest > limit) break;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

std::optional<Json> parseJson(std::string_view text, std::string* error) {
  if (nestingDepth(text, kMaxJsonDepth) > kMaxJsonDepth) {
    if (error) *error = "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return std::nullopt;
  }
  Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    if (error) *error = "malformed JSON";
    return std::nullopt;
  }
  return j;
}

Value valueFromJson(const Json& json) {
  switch (json.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
      return Value();
    case Json::value_t::boolean:
      return Value(json.get<bool>());
    case Json::value_t::number_integer:
      return Value(json.get<int64_t>());
    case Json::value_t::number_unsigned: {
      auto u = json.get<uint64_t>();
      if (u > static_cast<uint64_t>(INT64_MAX)) return Value(static_cast<double>(u));
      return Value(static_cast<int64_t>(u));
    }
    case Json::value_t::number_float:
      return Value(json.get<double>());
    case Json::value_t::string:
      return Value(json.get<std::string>());
    case Json::value_t::binary:
      return Value(Bytes(json.get_binary().begin(), json.get_binary().end()));
    case Json::value_t::array: {
      Value::Array a;
      a.reserve(json.size());
      for (const auto& e : json) a.push_back(valueFromJson(e));
      return Value(std::move(a));
    }
    case Json::value_t::object: {
      Value::Map m;
      for (auto it = json.begin(); it != json.end(); ++it) m.emplace(it.key(), valueFromJson(it.value()));
      return Value(std::move(m));
    }
  }
  return Value();
}

Json jsonFromValue(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::Null:
      return nullptr;
    case Value::Kind::Bool:
      return *value.asBool();
    case Value::Kind::Int:
      return *value.asInt();
    case Value::Kind::Double:
      return *value.asDouble();
    case Value::Kind::String:
      return *value.asString();
    case Value::Kind::Bytes:
      return toHex(*value.asBytes());
    case Value::Kind::Array: {
      Json a = Json::array();
      for (const auto& e : *value.asArray()) a.push_back(jsonFromValue(e));
      return a;
    }
    case Value::Kind::Map: {
      Json o = Json::object();
      for (const auto& [k, v] : *value.asMap()) o[k] = jsonFromValue(v);
      return o;
    }
  }
  return nullptr;
}

}  // namespace platform
