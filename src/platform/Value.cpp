/*
 * Implements Value's readers. Strict accessors pick one alternative out of the variant with get_if
 * and give nullopt or nullptr for any other kind; asDouble is the one exception, because it also
 * widens an integer. Lenient readers convert among bool, integer and real, and give the fallback
 * for anything else. Map indexing reads through a shared null value and writes by turning the
 * value into a map first.
 */
#include "platform/Value.hpp"

#include "platform/Json.hpp"

namespace platform {

namespace {
const Value& nullValue() {
  // A function-local static, so the const operator[] can return a reference that outlives the call
  // for any missing key or non-map value.
  static const Value v;
  return v;
}
}  // namespace

std::optional<bool> Value::asBool() const {
  if (auto p = std::get_if<bool>(&v_)) return *p;
  return std::nullopt;
}
std::optional<int64_t> Value::asInt() const {
  if (auto p = std::get_if<int64_t>(&v_)) return *p;
  return std::nullopt;
}
std::optional<double> Value::asDouble() const {
  if (auto p = std::get_if<double>(&v_)) return *p;
  // Integers widen: asDouble on Value(3) gives 3.0, but asInt on Value(3.0) gives nullopt.
  if (auto p = std::get_if<int64_t>(&v_)) return static_cast<double>(*p);
  return std::nullopt;
}
const std::string* Value::asString() const { return std::get_if<std::string>(&v_); }
const Bytes* Value::asBytes() const { return std::get_if<Bytes>(&v_); }
const Value::Array* Value::asArray() const { return std::get_if<Array>(&v_); }
const Value::Map* Value::asMap() const { return std::get_if<Map>(&v_); }
std::string* Value::asString() { return std::get_if<std::string>(&v_); }
Bytes* Value::asBytes() { return std::get_if<Bytes>(&v_); }
Value::Array* Value::asArray() { return std::get_if<Array>(&v_); }
Value::Map* Value::asMap() { return std::get_if<Map>(&v_); }

int64_t Value::intOr(int64_t fallback) const {
  if (auto p = std::get_if<int64_t>(&v_)) return *p;
  // Converts by truncating toward zero, so 2.9 gives 2 and -2.9 gives -2.
  if (auto p = std::get_if<double>(&v_)) return static_cast<int64_t>(*p);
  if (auto p = std::get_if<bool>(&v_)) return *p ? 1 : 0;
  return fallback;
}
double Value::doubleOr(double fallback) const {
  if (auto d = asDouble()) return *d;
  if (auto p = std::get_if<bool>(&v_)) return *p ? 1.0 : 0.0;
  return fallback;
}
bool Value::boolOr(bool fallback) const {
  if (auto p = std::get_if<bool>(&v_)) return *p;
  if (auto p = std::get_if<int64_t>(&v_)) return *p != 0;
  if (auto p = std::get_if<double>(&v_)) return *p != 0.0;
  // Strings are not parsed, so a stored "1" gives the fallback.
  return fallback;
}
std::string Value::stringOr(const std::string& fallback) const {
  if (auto p = std::get_if<std::string>(&v_)) return *p;
  return fallback;
}

const Value& Value::operator[](const std::string& key) const {
  if (auto m = asMap()) {
    auto it = m->find(key);
    if (it != m->end()) return it->second;
  }
  return nullValue();
}

Value& Value::operator[](const std::string& key) {
  // A null value becomes an empty map, so the lookup below can insert into it.
  if (isNull()) v_ = Map{};
  // std::map's operator[] inserts a null Value when the key is missing, and returns a reference to
  // it.
  if (auto m = asMap()) return (*m)[key];
  // Writing a key into a value that is not a map replaces it with a map.
  v_ = Map{};
  // The variant was just set to Map, so std::get cannot throw here.
  return std::get<Map>(v_)[key];
}

bool Value::contains(const std::string& key) const {
  auto m = asMap();
  return m && m->count(key) > 0;
}

std::string Value::toJsonString() const { return jsonFromValue(*this).dump(); }

}  // namespace platform
