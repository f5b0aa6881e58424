#pragma once
// Property lists (XML or binary) read into a platform::Value: dictionaries
// become maps, arrays arrays, strings text, integers integers, reals reals,
// booleans booleans, data bytes and dates seconds since 1970 as reals.
#include <optional>
#include <string>
#include <string_view>

#include "platform/Value.hpp"

namespace platform {

class PropertyList {
 public:
  // nullopt when the file is missing, unreadable or not a property list.
  static std::optional<Value> readFile(const std::string& path);
  static std::optional<Value> parse(std::string_view data);
};

}  // namespace platform
