#pragma once
// The query of an address read as items ("name=value", split at "&"), and a
// query text made anew from them, each name and value percent-encoded, so
// that a query taken from outside cannot add a fragment or break out of its
// items when it is passed on.
#include <optional>
#include <string>
#include <utility>
#include <vector>

using QueryItem = std::pair<std::string, std::optional<std::string>>;  // name, value (absent without "=")

// The items of a query text (without "?"), each decoded; empty items are skipped.
std::vector<QueryItem> queryItems(const std::string& query);
// The items joined with "&", each name and value percent-encoded again.
std::string encodedQuery(const std::vector<QueryItem>& items);
