/*
 * Splits a query text into percent-decoded name/value items, and joins items back into a query
 * with each part encoded by the platform's percentEncode. Decoding is tolerant: a malformed escape
 * is copied through rather than rejected.
 */
#include "screens/settings/UrlQuery.hpp"

#include <algorithm>
#include <cctype>

#include "platform/URLSession.hpp"

namespace {

// Gives 0 to 15 for a hex digit in either case, or -1, which the caller reads as a malformed
// escape.
int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// "%XY" becomes the byte; "+" and any malformed escape stay as they are.
std::string percentDecodedText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // The test i + 2 < size requires both digits to exist, so a "%" in the last two characters is
    // copied as is. For example, "a%4" stays "a%4".
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hexDigitValue(text[i + 1]), low = hexDigitValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace

std::vector<QueryItem> queryItems(const std::string& query) {
  std::vector<QueryItem> items;
  size_t start = 0;
  // The <= gives one last pass after a trailing "&" or on empty input, where the empty item is
  // skipped; end + 1 then passes the size and the loop ends. For example, "a=1&&b" gives ("a","1")
  // and ("b", no value).
  while (start <= query.size()) {
    const size_t end = std::min(query.find('&', start), query.size());
    const std::string item = query.substr(start, end - start);
    if (!item.empty()) {
      // Only the first "=" splits, so "k=a=b" gives the name "k" and the value "a=b".
      const size_t equals = item.find('=');
      if (equals == std::string::npos) {
        items.emplace_back(percentDecodedText(item), std::nullopt);
      } else {
        items.emplace_back(percentDecodedText(item.substr(0, equals)), percentDecodedText(item.substr(equals + 1)));
      }
    }
    start = end + 1;
  }
  return items;
}

std::string encodedQuery(const std::vector<QueryItem>& items) {
  std::string out;
  for (const auto& [name, value] : items) {
    if (!out.empty()) out += '&';
    out += platform::percentEncode(name);
    if (value) out += "=" + platform::percentEncode(*value);
  }
  return out;
}
