#pragma once
// One variant value for notification payloads, mesh dictionaries and settings:
// null, bool, integer, real, text, bytes, array and map. Integers, reals and
// booleans stay apart, as NSNumber's kinds do when they come from JSON.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Bytes.hpp"

namespace platform {

class Value {
 public:
  using Array = std::vector<Value>;
  using Map = std::map<std::string, Value>;
  enum class Kind { Null, Bool, Int, Double, String, Bytes, Array, Map };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  Value(int i) : v_(static_cast<int64_t>(i)) {}
  Value(unsigned i) : v_(static_cast<int64_t>(i)) {}
  Value(long i) : v_(static_cast<int64_t>(i)) {}
  Value(long long i) : v_(static_cast<int64_t>(i)) {}
  Value(unsigned long i) : v_(static_cast<int64_t>(i)) {}
  Value(unsigned long long i) : v_(static_cast<int64_t>(i)) {}
  Value(double d) : v_(d) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(platform::Bytes b) : v_(std::move(b)) {}
  Value(Array a) : v_(std::move(a)) {}
  Value(Map m) : v_(std::move(m)) {}

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool isNull() const { return kind() == Kind::Null; }
  bool isBool() const { return kind() == Kind::Bool; }
  bool isInt() const { return kind() == Kind::Int; }
  bool isDouble() const { return kind() == Kind::Double; }
  bool isNumber() const { return isInt() || isDouble(); }
  bool isString() const { return kind() == Kind::String; }
  bool isBytes() const { return kind() == Kind::Bytes; }
  bool isArray() const { return kind() == Kind::Array; }
  bool isMap() const { return kind() == Kind::Map; }

  // Strict readers: a value of another kind gives nullopt / nullptr.
  std::optional<bool> asBool() const;
  std::optional<int64_t> asInt() const;        // Int only
  std::optional<double> asDouble() const;      // Int or Double
  const std::string* asString() const;
  const platform::Bytes* asBytes() const;
  const Array* asArray() const;
  const Map* asMap() const;
  std::string* asString();
  platform::Bytes* asBytes();
  Array* asArray();
  Map* asMap();

  // Lenient readers with a fallback, like -[NSNumber intValue] on nil.
  int64_t intOr(int64_t fallback) const;
  double doubleOr(double fallback) const;
  bool boolOr(bool fallback) const;
  std::string stringOr(const std::string& fallback) const;

  // Map access: a missing key or a non-map gives a shared null value.
  const Value& operator[](const std::string& key) const;
  // Map access for writing: turns a null value into a map first.
  Value& operator[](const std::string& key);
  bool contains(const std::string& key) const;

  bool operator==(const Value& o) const { return v_ == o.v_; }

  // Compact JSON text (bytes are written as lower-case hex strings).
  std::string toJsonString() const;

 private:
  std::variant<std::monostate, bool, int64_t, double, std::string, platform::Bytes, Array, Map> v_;
};

}  // namespace platform
