#pragma once
// JSON for cloud replies and files: nlohmann::ordered_json keeps key order,
// and integers, reals and booleans apart. Include this only where JSON is read
// or written; headers that merely pass JSON around use <nlohmann/json_fwd.hpp>.
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "platform/Value.hpp"

namespace platform {

using Json = nlohmann::ordered_json;

// Parses text; nullopt on malformed input (never throws).
std::optional<Json> parseJson(std::string_view text);
Value valueFromJson(const Json& json);
// Bytes become lower-case hex strings.
Json jsonFromValue(const Value& value);

}  // namespace platform
