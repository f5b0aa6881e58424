/*
 * Builds base plus path, replaces each placeholder with its value encoded as a single segment,
 * appends the optional value, optionally encodes the whole text, and returns it only if it parses
 * as a URL.
 */
#include "cloud/CloudAddress.hpp"

#include "cloud/CloudURL.hpp"
#include "cloud/Communication.hpp"

std::optional<std::string> CloudAddress::resolve() const {
  auto text = Communication::address(key);
  if (!text) return std::nullopt;
  for (const auto& [placeholder, value] : placeholders)
    *text = replacingOccurrences(std::move(*text), placeholder, percentEncodeSegment(value));
  if (appendedValue) *text += percentEncodeSegment(*appendedValue);
  if (encodeWhole) *text = percentEncodeQueryAllowed(*text);
  if (!CloudURL::parse(*text)) return std::nullopt;
  return text;
}
