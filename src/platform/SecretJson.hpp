#pragma once
// JSON that holds secrets (the keychain's file, the settings journal, token
// replies): written to text and let go without leaving copies of its strings
// in freed memory. nlohmann's own dump() grows its result by reallocation,
// each step freeing a partial copy of the text; these do not.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Json.hpp"

namespace platform {

// The text that `json.dump(indent)` gives, built in a buffer that is cleared
// before each time it is let go for a larger one.
// `suffix` is written after it (a file's last line break).
std::string dumpSecretJson(const Json& json, int indent = -1, std::string_view suffix = "");

// Parses text that holds secrets, as parseJson does, so that no copy of its
// strings stays behind in freed memory: the parser keeps each string it
// reads in buffers of its own, grown by reallocation and let go uncleared,
// so the text is read between two strings longer than the most those
// buffers hold of the text at once (the first grows them once to that size,
// the last overwrites them), in a copy that is cleared afterwards; and each
// object is made with room for all its members at once (grown, it would copy
// them). The JSON got must be let go with clearJson.
std::optional<Json> parseSecretJson(std::string_view text, std::string* error = nullptr);

// An object of the given text members, made with room for all of them at
// once: an object grown member by member copies every member before at each
// growth and lets the old copies go uncleared. Each text is copied once,
// into the object, which must be let go with clearJson.
Json secretJsonObject(std::initializer_list<std::pair<std::string_view, std::string_view>> members);

// Overwrites every string value in `json` (object keys are names, never
// secrets) and empties it, before it is destroyed.
void clearJson(Json& json);

}  // namespace platform
