#pragma once
// The cache's diagnostic lines ("NWCache - ...") go to the platform log's
// "NWCache" channel, never to standard output. They never carry a value of
// the cache: no key, no deciphered text.
#include <string>
#include <string_view>

#include "platform/Log.hpp"

inline constexpr const char* kCacheLogChannel = "NWCache";

inline void writeCacheLine(std::string_view line) { platform::Log::write(kCacheLogChannel, line); }

// Writes `prefix` followed by the error's description when `ok` is false;
// returns `ok`.
inline bool logIfFailed(bool ok, std::string_view prefix, std::string_view error) {
  if (!ok) {
    std::string line(prefix);
    line += error;
    writeCacheLine(line);
  }
  return ok;
}
