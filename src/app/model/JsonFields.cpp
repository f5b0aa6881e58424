/*
 * Implements the strict field readers. find locates a key by scanning the object, and the ...Value
 * functions check a value's JSON kind and convert only within that kind. The keyed readers combine
 * the two, so a missing key, a null or a wrong kind all give nothing. copyField uses the same
 * value readers to fill a hand-over dictionary. The list helpers accept an array only when each of
 * its elements is an object.
 */
#include "app/model/JsonFields.hpp"

#include <cmath>

namespace json_fields {

const Json* find(const Json& object, std::string_view key) {
  // Arrays, strings, numbers and null all give null here, so every keyed reader is absent for a
  // non-object.
  if (!object.is_object()) return nullptr;
  // ordered_json keeps keys in a vector; a linear scan is what find() does too.
  for (auto it = object.begin(); it != object.end(); ++it)
    if (it.key() == key) return &it.value();
  return nullptr;
}

std::optional<int64_t> integerValue(const Json& value) {
  switch (value.type()) {
    case Json::value_t::number_integer:
      return value.get<int64_t>();
    case Json::value_t::number_unsigned: {
      auto u = value.get<uint64_t>();
      // Unsigned values above INT64_MAX, such as 2^63, would turn negative when cast, so they are
      // refused.
      if (u > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
      return static_cast<int64_t>(u);
    }
    case Json::value_t::number_float: {
      double d = value.get<double>();
      // Whole values only, and only those a 64-bit integer holds exactly.
      if (!std::isfinite(d) || std::trunc(d) != d) return std::nullopt;
      // The bounds are checked in doubles. -2^63 is exact and allowed, but 2^63 does not fit an
      // int64, so 9.3e18 gives nothing while 12.0 gives 12.
      if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) return std::nullopt;
      return static_cast<int64_t>(d);
    }
    default:
      return std::nullopt;
  }
}

std::optional<double> realValue(const Json& value) {
  switch (value.type()) {
    case Json::value_t::number_integer:
      return static_cast<double>(value.get<int64_t>());
    case Json::value_t::number_unsigned:
      // Very large unsigned values can lose precision when widened to double; they are still
      // returned.
      return static_cast<double>(value.get<uint64_t>());
    case Json::value_t::number_float:
      return value.get<double>();
    default:
      return std::nullopt;
  }
}

std::optional<std::string> textValue(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  return value.get_ref<const std::string&>();
}

std::optional<bool> flagValue(const Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (auto n = integerValue(value)) {
    // So 1 and 1.0 give true and 0 gives false, while 2 or "true" give nothing.
    if (*n == 1) return true;
    if (*n == 0) return false;
  }
  return std::nullopt;
}

std::optional<int64_t> integer(const Json& object, std::string_view key) {
  const Json* v = find(object, key);
  return v ? integerValue(*v) : std::nullopt;
}

std::optional<double> real(const Json& object, std::string_view key) {
  const Json* v = find(object, key);
  return v ? realValue(*v) : std::nullopt;
}

std::optional<std::string> text(const Json& object, std::string_view key) {
  const Json* v = find(object, key);
  return v ? textValue(*v) : std::nullopt;
}

std::optional<bool> flag(const Json& object, std::string_view key) {
  const Json* v = find(object, key);
  return v ? flagValue(*v) : std::nullopt;
}

// A stored 0 and a missing or malformed value both come back as 0.
int64_t integerOrZero(const Json& object, std::string_view key) { return integer(object, key).value_or(0); }

const Json* object(const Json& object, std::string_view key) {
  const Json* v = find(object, key);
  return v && v->is_object() ? v : nullptr;
}

bool isObjectList(const Json& value) {
  if (!value.is_array()) return false;
  // An empty array passes, so an empty list counts as usable.
  for (const auto& element : value)
    if (!element.is_object()) return false;
  return true;
}

const Json* objectList(const Json& object, std::string_view key) {
  const Json* v = find(object, key);
  return v && isObjectList(*v) ? v : nullptr;
}

void copyField(const Json& object, std::string_view key, Kind kind, platform::Value::Map& dictionary) {
  const Json* v = find(object, key);
  // A missing key or a value that does not qualify adds nothing, and emplace keeps any entry
  // already under that key.
  if (!v) return;
  switch (kind) {
    case Kind::integer:
      if (auto n = integerValue(*v)) dictionary.emplace(std::string(key), *n);
      break;
    case Kind::real:
      if (auto d = realValue(*v)) dictionary.emplace(std::string(key), *d);
      break;
    case Kind::text:
      if (auto s = textValue(*v)) dictionary.emplace(std::string(key), std::move(*s));
      break;
  }
}

}  // namespace json_fields
