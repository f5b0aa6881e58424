#pragma once
// The JSON value of a reply as plain dictionaries. The value's raw text (a
// value holding a text gives that text itself, as a device's text replies do;
// any other value its pretty-printed JSON) is read again, and the result is
// kept only when it has the wanted shape; every failing step gives nothing.
// A value that is not a text is not written out to be parsed: it is copied as
// parsing its text would give it (integers not below zero unsigned, a real
// that is not finite null, bytes an object), and gives nothing where that
// text could not be written (a text that is not UTF-8) or parsed (nested
// deeper than the parser takes). A caller that holds secrets in the result
// clears it (platform::clearJson).
//   jsonToDictionary  an object (text keys), else nothing
//   jsonToArray       a list whose every element is such an object, else nothing
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

std::optional<nlohmann::ordered_json> jsonToDictionary(const std::optional<nlohmann::ordered_json>& value);
std::optional<std::vector<nlohmann::ordered_json>> jsonToArray(const std::optional<nlohmann::ordered_json>& value);
