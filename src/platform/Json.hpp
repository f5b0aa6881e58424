#pragma once
// JSON for cloud replies and files: nlohmann::ordered_json keeps key order,
// and integers, reals and booleans apart. Include this only where JSON is read
// or written; headers that merely pass JSON around use <nlohmann/json_fwd.hpp>.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Value.hpp"

namespace platform {

using Json = nlohmann::ordered_json;

// Arrays and objects nested deeper than this are refused: every reply and
// file the application reads stays far below it, and with it bounded the
// recursive readers and writers (valueFromJson, dump) cannot run out of stack.
constexpr size_t kMaxJsonDepth = 64;

// The one entry for JSON text from outside (cloud replies, files, settings).
// Parses text; nullopt on malformed input or nesting deeper than
// kMaxJsonDepth, with the reason in `error` when given (never throws). The
// parse stops at the first fault in the text, and that is the reason given:
// an array or object that opens past the limit stops it before anything
// deeper is built. A NUL byte ends the text, and what follows it is not read
// (a device may write one after its reply's JSON); one inside a string is
// refused.
std::optional<Json> parseJson(std::string_view text, std::string* error = nullptr);
// The reason every reader of JSON gives for a text it refuses: the parse
// stopped where an array or object opened past kMaxJsonDepth (`tooDeep`), or
// at any other fault ("malformed JSON").
std::string jsonRefusal(bool tooDeep);
Value valueFromJson(const Json& json);
// Bytes become lower-case hex strings.
Json jsonFromValue(const Value& value);

}  // namespace platform
