#pragma once
// The strict reading rules of the cloud's JSON, shared by every mapper of the
// Parser. A field takes a value only when the key is present, the value is not
// null and it already has the field's kind; nothing is converted across kinds:
//   integer  a JSON number holding a whole value (12 and 12.0, not 12.5 or "12")
//   real     any JSON number
//   text     a JSON string
//   flag     true or false, or the numbers 1 and 0
// A child list is usable only when it is an array whose every element is an
// object. Internal to the model's .cpp files.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Json.hpp"
#include "platform/Value.hpp"

namespace json_fields {

using platform::Json;

// The value under `key`, or null when `object` is not an object or lacks it.
const Json* find(const Json& object, std::string_view key);

std::optional<int64_t> integerValue(const Json& value);
std::optional<double> realValue(const Json& value);
std::optional<std::string> textValue(const Json& value);
std::optional<bool> flagValue(const Json& value);

std::optional<int64_t> integer(const Json& object, std::string_view key);
std::optional<double> real(const Json& object, std::string_view key);
std::optional<std::string> text(const Json& object, std::string_view key);
std::optional<bool> flag(const Json& object, std::string_view key);
// An integer that is never absent: 0 in place of absent.
int64_t integerOrZero(const Json& object, std::string_view key);
// The object under `key`, or null.
const Json* object(const Json& object, std::string_view key);
// The array under `key` when every element is an object, else null.
const Json* objectList(const Json& object, std::string_view key);
bool isObjectList(const Json& value);

// The kinds a hand-over dictionary entry is read with.
enum class Kind { integer, real, text };
// Stores the value of `key` read as `kind` under the same key in `dictionary`;
// a value that does not qualify is left out.
void copyField(const Json& object, std::string_view key, Kind kind, platform::Value::Map& dictionary);

}  // namespace json_fields
