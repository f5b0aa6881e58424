#pragma once
// Address texts of the cloud client: checking that a text is a URL, reading
// its origin, and the two percent-encodings the operations use.
#include <optional>
#include <string>
#include <string_view>

struct CloudURL {
  std::string scheme;  // lower case
  std::string host;    // lower case, IPv6 without brackets
  int port = 0;        // as written, else 80 for http and 443 for https

  // Parses an absolute URL with a host. nullopt for a text with a character
  // that a URL cannot hold (a blank, for one), a bad escape, no scheme, no
  // host or a bad port.
  static std::optional<CloudURL> parse(std::string_view text);

  // "scheme://host:port": two addresses with the same origin reach the same
  // server in the same way.
  std::string origin() const;
  // "scheme://host" with ":port" only when it is not the scheme's default:
  // the root that paths on the same server are appended to.
  std::string root() const;
};

// Every occurrence of `placeholder` replaced by `value`, literally.
std::string replacingOccurrences(std::string text, std::string_view placeholder, std::string_view value);

// A value put into an address as exactly one path segment (or query value):
// everything but the unreserved characters is escaped, and "." and ".." are
// escaped too, so no value can climb out of its place in the path.
std::string percentEncodeSegment(std::string_view value);

// Encodes the characters outside the URL-query-allowed set; "%" is kept, so
// values already encoded as path segments stay as they are.
std::string percentEncodeQueryAllowed(std::string_view text);
