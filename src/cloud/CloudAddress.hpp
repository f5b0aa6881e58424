#pragma once
// Building an operation's address from the endpoint table: the base address
// followed directly by the path of the operation's key, each placeholder
// replaced by its value put in as exactly one percent-encoded segment, then
// optionally encoded as a whole with the URL-query-allowed set. The result is
// a URL or nothing.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct CloudAddress {
  explicit CloudAddress(std::string key, std::vector<std::pair<std::string, std::string>> placeholders = {},
                        std::optional<std::string> appendedValue = std::nullopt)
      : key(std::move(key)), placeholders(std::move(placeholders)), appendedValue(std::move(appendedValue)) {}

  std::string key;
  // In order; every occurrence of each placeholder is replaced.
  std::vector<std::pair<std::string, std::string>> placeholders;
  // A value appended after the path (also encoded as one segment).
  std::optional<std::string> appendedValue;
  bool encodeWhole = false;

  // nullopt when the table, the base address or the key is missing or not
  // text, or when the text is not a URL.
  std::optional<std::string> resolve() const;
};
