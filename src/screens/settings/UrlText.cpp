/*
 * Percent-encodes every byte outside the query set as "%" with two uppercase hex digits. It also
 * checks a text's shape as an address: a scheme of a letter, then letters, digits, "+", "-" or
 * ".", ended by ":", and no control, space, non-ASCII or listed delimiter byte anywhere.
 */
#include "screens/settings/UrlText.hpp"

#include <cctype>
#include <cstdio>
#include <string_view>

namespace {

// Unreserved characters, sub-delimiters, ":", "@", "/" and "?".
bool queryAllowed(unsigned char c) {
  static constexpr std::string_view kOthers = "-._~!$&'()*+,;=:@/?";
  return std::isalnum(c) || kOthers.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string queryAllowedEncode(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (queryAllowed(c)) {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      // Four bytes hold "%", two hex digits and the terminator; a space becomes "%20", and a byte
      // of 0xC3 becomes "%C3".
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

bool isValidUrl(const std::string& text) {
  const auto colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  for (size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  // This pass covers the whole text, scheme included, after the scheme check above.
  for (unsigned char c : text) {
    if (c <= ' ' || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' || c == '{' ||
        c == '|' || c == '}')
      return false;
  }
  return true;
}
