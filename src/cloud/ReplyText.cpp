#include "cloud/ReplyText.hpp"

#include <algorithm>
#include <cctype>

namespace {

bool isValidUtf8(const platform::Bytes& bytes) {
  static const uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  size_t i = 0;
  while (i < bytes.size()) {
    uint8_t c = bytes[i];
    size_t extra;
    if (c < 0x80) extra = 0;
    else if ((c >> 5) == 0x6) extra = 1;
    else if ((c >> 4) == 0xE) extra = 2;
    else if ((c >> 3) == 0x1E) extra = 3;
    else return false;
    if (extra > bytes.size() - 1 - i) return false;
    uint32_t code = extra == 0 ? c : c & (0x3F >> extra);
    for (size_t k = 1; k <= extra; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) return false;
      code = (code << 6) | (bytes[i + k] & 0x3F);
    }
    if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

std::string latin1ToUtf8(const platform::Bytes& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (uint8_t c : bytes) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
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
  return type.find("charset=iso-8859-1") != std::string::npos || type.find("charset=latin1") != std::string::npos;
}

}  // namespace

std::string replyText(const platform::Bytes& body, const platform::Headers& headers) {
  if (declaresLatin1(headers) || !isValidUtf8(body)) return latin1ToUtf8(body);
  return platform::stringOf(body);
}

std::string describeExchange(const std::string& url, const std::optional<platform::HTTPResponse>& response,
                             size_t bodySize, const std::optional<platform::Error>& error) {
  // Without the query: it may carry a one-time code.
  const std::string where = url.substr(0, url.find('?'));
  if (!response || error)
    return "failed " + where + ": " + (error ? error->localizedDescription() : std::string("no reply"));
  return std::to_string(response->statusCode) + " " + where + " (" + std::to_string(bodySize) + " bytes)";
}
