/*
 * Turns reply bodies into UTF-8 text and JSON, and writes the one-line description used in logs. A
 * body counts as Latin-1 when its Content-Type says so or when it is not valid UTF-8; it is then
 * widened byte by byte, and otherwise used as it is. parseSecretReply parses UTF-8 bodies straight
 * from the bytes and clears any text it had to convert.
 */
#include "cloud/ReplyText.hpp"

#include <algorithm>
#include <cctype>

#include "platform/SecretJson.hpp"
#include "platform/SecureClear.hpp"

namespace {

// Made at its full size at once: grown, it would let partial copies of a
// body that may carry secrets go uncleared.
std::string latin1ToUtf8(const platform::Bytes& bytes) {
  size_t size = bytes.size();
  // Each byte of 0x80 or above takes two UTF-8 bytes: a 3-byte body with one such byte needs 4.
  for (uint8_t c : bytes) size += c >= 0x80;
  std::string out;
  out.reserve(size);
  for (uint8_t c : bytes) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      // Example: 0xE9 becomes 0xC3 (0xC0 | 3) followed by 0xA9 (0x80 | 0x29).
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

bool declaresLatin1(const platform::Headers& headers) {
  auto it = headers.find("Content-Type");
  if (it == headers.end()) return false;
  std::string type = it->second;
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
  // Lowercased first, so "charset=ISO-8859-1" matches too.
  return type.find("charset=iso-8859-1") != std::string::npos || type.find("charset=latin1") != std::string::npos;
}

std::string_view asText(const platform::Bytes& body) {
  return {reinterpret_cast<const char*>(body.data()), body.size()};
}

bool isLatin1(const platform::Bytes& body, const platform::Headers& headers) {
  // Any byte sequence that fails UTF-8 is read as Latin-1, so every body converts to some text.
  return declaresLatin1(headers) || !platform::isValidUtf8(asText(body));
}

}  // namespace

std::string replyText(const platform::Bytes& body, const platform::Headers& headers) {
  if (isLatin1(body, headers)) return latin1ToUtf8(body);
  return platform::stringOf(body);
}

std::optional<platform::Json> parseSecretReply(const platform::Bytes& body, const platform::Headers& headers) {
  // No intermediate string is made, so there is no copy to clear.
  if (!isLatin1(body, headers)) return platform::parseSecretJson(asText(body));
  std::string text = latin1ToUtf8(body);
  auto document = platform::parseSecretJson(text);
  platform::clearText(text);
  return document;
}

std::string describeExchange(const std::string& url, const std::optional<platform::HTTPResponse>& response,
                             size_t bodySize, const std::optional<platform::Error>& error) {
  // Without the query: it may carry a one-time code.
  const std::string where = url.substr(0, url.find('?'));
  if (!response || error)
    return "failed " + where + ": " + (error ? error->localizedDescription() : std::string("no reply"));
  // Example: "200 /path (512 bytes)".
  return std::to_string(response->statusCode) + " " + where + " (" + std::to_string(bodySize) + " bytes)";
}
