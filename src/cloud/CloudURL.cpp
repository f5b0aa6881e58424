/*
 * Checks that a text is an absolute URL with a host and extracts its scheme, host and port. It
 * first requires every character to be a legal URL character, then splits out the scheme, the
 * authority, the host and the port by hand, lower-casing the scheme and host and filling in the
 * default port for http and https. origin and root rebuild address text from those parts, putting
 * IPv6 hosts back in brackets. The file also holds literal placeholder replacement and the two
 * percent-encodings used for segments and whole addresses.
 */
#include "cloud/CloudURL.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/URLSession.hpp"

namespace {

// These are the RFC 3986 unreserved characters, which never need escaping.
bool isUnreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

bool isSubDelimiter(unsigned char c) {
  return c == '!' || c == '$' || c == '&' || c == '\'' || c == '(' || c == ')' || c == '*' || c == '+' ||
         c == ',' || c == ';' || c == '=';
}

bool isReserved(unsigned char c) {
  return isSubDelimiter(c) || c == ':' || c == '/' || c == '?' || c == '#' || c == '[' || c == ']' || c == '@';
}

bool isHexDigit(unsigned char c) { return std::isxdigit(c) != 0; }

// Every character may stand in a URL and every "%" starts an escape.
bool hasOnlyURLCharacters(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == '%') {
      // An escape needs two more characters: "%4" at the end of a text fails, while a trailing
      // "%41" passes.
      if (i + 2 >= text.size()) return false;
      if (!isHexDigit(static_cast<unsigned char>(text[i + 1])) || !isHexDigit(static_cast<unsigned char>(text[i + 2])))
        return false;
      i += 2;
      continue;
    }
    // A blank, a quote, "<" or any non-ASCII byte makes the text fail.
    if (!isUnreserved(c) && !isReserved(c)) return false;
  }
  return true;
}

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

std::optional<CloudURL> CloudURL::parse(std::string_view text) {
  if (text.empty() || !hasOnlyURLCharacters(text)) return std::nullopt;
  size_t schemeEnd = text.find("://");
  // The text must contain "://", so "mailto:x" is rejected, as is "://h", whose scheme is empty.
  if (schemeEnd == std::string_view::npos || schemeEnd == 0) return std::nullopt;
  std::string_view scheme = text.substr(0, schemeEnd);
  if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return std::nullopt;
  for (unsigned char c : scheme)
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return std::nullopt;

  std::string_view rest = text.substr(schemeEnd + 3);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);

  CloudURL url;
  url.scheme = lowered(scheme);
  std::string_view portText;
  // A bracketed IPv6 host such as "[::1]:8443" gives host "::1" and port text "8443". Anything
  // after "]" other than ":" is rejected.
  if (!authority.empty() && authority.front() == '[') {
    size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    url.host = lowered(authority.substr(1, close - 1));
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      portText = after.substr(1);
    }
  } else {
    // The host ends at the first colon, so "h:1:2" gives port text "1:2", which fails the digit
    // check below.
    size_t colon = authority.find(':');
    url.host = lowered(authority.substr(0, colon));
    if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
    if (url.host.find_first_of("[]") != std::string::npos) return std::nullopt;
  }
  if (url.host.empty()) return std::nullopt;

  if (!portText.empty()) {
    int port = 0;
    // The whole port text must be digits within 1 to 65535, so "0" and "443x" are rejected.
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (ec != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535)
      return std::nullopt;
    url.port = port;
  } else if (url.scheme == "https") {
    url.port = 443;
  } else if (url.scheme == "http") {
    url.port = 80;
  }
  return url;
}

std::string CloudURL::origin() const {
  bool ipv6 = host.find(':') != std::string::npos;
  return scheme + "://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::string CloudURL::root() const {
  bool ipv6 = host.find(':') != std::string::npos;
  bool defaultPort = (scheme == "https" && port == 443) || (scheme == "http" && port == 80);
  return scheme + "://" + (ipv6 ? "[" + host + "]" : host) + (defaultPort ? "" : ":" + std::to_string(port));
}

std::string replacingOccurrences(std::string text, std::string_view placeholder, std::string_view value) {
  // An empty placeholder would match at every position, so the text is returned unchanged.
  if (placeholder.empty()) return text;
  size_t at = 0;
  while ((at = text.find(placeholder, at)) != std::string::npos) {
    text.replace(at, placeholder.size(), value);
    // The search resumes after the inserted value, so a value that contains the placeholder is not
    // replaced again.
    at += value.size();
  }
  return text;
}

std::string percentEncodeQueryAllowed(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    // "%" is kept so existing escapes are not encoded a second time, while "#", "[", "]" and
    // blanks are escaped. For example, a blank becomes "%20" and "#" becomes "%23".
    bool allowed = isUnreserved(c) || isSubDelimiter(c) || c == ':' || c == '@' || c == '/' || c == '?' || c == '%';
    if (allowed) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      // The high nibble is written first, then the low one: byte 0x23 becomes "%23".
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

std::string percentEncodeSegment(std::string_view value) {
  // "." and ".." are made only of unreserved characters, so they are escaped here to keep them
  // from being resolved as dot segments.
  if (value == ".") return "%2E";
  if (value == "..") return "%2E%2E";
  return platform::percentEncode(std::string(value));
}
