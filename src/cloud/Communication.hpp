#pragma once
// The endpoint table of the maker's cloud: the resource "Communication.plist",
// a dictionary with the base address under "baseUrl" and one path per
// operation key. It is read from disk on every call (nothing is cached); the
// setting "cloud.baseUrl" replaces the base address of a table that was read.
// A base address that is not https is dropped (every address is then
// missing, so nothing is sent), unless its host is the loopback interface:
// the password grant and the bearer tokens must never go out in clear.
#include <optional>
#include <string>

#include "cloud/CloudURL.hpp"
#include "platform/Value.hpp"

class Communication {
 public:
  static constexpr const char* kResourceName = "Communication.plist";

  // The table, or an empty dictionary when the resource is missing (said
  // once on the log), unreadable or not a dictionary.
  static platform::Value::Map load();
  // https, or http to a loopback host (127.0.0.0/8, ::1, localhost).
  static bool isAcceptableBase(const std::string& base);

  // The base address followed directly by the value of `key` (no separator
  // added); nullopt when either is missing or is not text.
  static std::optional<std::string> address(const std::string& key);

  // The cloud API address as configured (base address of the table), the one
  // host that is pinned and that receives credentials.
  static std::optional<CloudURL> cloudURL();
};
