// URL texts of RIVOzavApiClient: escaping of query keys and values, the
// query string, and resolving a request's URL against the client's base.
#include <cctype>

#include "mesh/client_restful/impl/RIVOzavApiClient.hpp"
#include "mesh/client_restful/impl/RIVOzavURLText.hpp"

namespace {

// Kept as they are: letters, digits and "-._~" (nothing else is allowed
// unescaped in a component once "!*'();:@&=+$,/?%#[]" are escaped too).
bool keptUnescaped(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

std::string percentEscaped(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    if (keptUnescaped(c)) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

size_t schemeEnd(const std::string& url) {
  auto colon = url.find("://");
  if (colon == std::string::npos || colon == 0) return std::string::npos;
  for (size_t i = 0; i < colon; ++i) {
    auto c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return std::string::npos;
  }
  return colon;
}

}  // namespace

std::string rivozavHostOf(const std::string& url) {
  size_t colon = schemeEnd(url);
  if (colon == std::string::npos) return {};
  size_t start = colon + 3;
  size_t end = url.find_first_of("/?#", start);
  std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  if (!authority.empty() && authority.front() == '[') return authority.substr(0, authority.find(']') + 1);
  return authority.substr(0, authority.find(':'));
}

bool rivozavIsHttps(const std::string& url) {
  return url.size() >= 8 && std::equal(url.begin(), url.begin() + 8, "https://", [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

std::string RIVOzavApiClient::escapeValue(const std::optional<platform::Json>& value) {
  if (!value) return "(null)";
  if (value->is_string()) return percentEscaped(value->get_ref<const std::string&>());
  // A JSON boolean is a number to the query: its description is the digit.
  if (value->is_boolean()) return value->get<bool>() ? "1" : "0";
  return value->dump(-1, ' ', false, platform::Json::error_handler_t::replace);
}

std::string RIVOzavApiClient::queryParamsWithUrlToString(const std::string& url,
                                                         const std::optional<platform::Json>& queryParameters) {
  std::string out = url;
  if (!queryParameters || !queryParameters->is_object()) return out;
  bool first = true;
  for (auto it = queryParameters->begin(); it != queryParameters->end(); ++it) {
    out += first ? "?" : "&";
    first = false;
    out += percentEscaped(it.key()) + "=" + escapeValue(it.value());
  }
  return out;
}

std::string RIVOzavApiClient::resolve(const std::string& url) const {
  if (schemeEnd(url) != std::string::npos) return url;
  const std::string& base = baseURL_;
  size_t colon = schemeEnd(base);
  if (colon == std::string::npos) return url;  // a base without a scheme resolves nothing
  size_t pathStart = base.find_first_of("/?#", colon + 3);
  std::string origin = base.substr(0, pathStart);
  std::string basePath = pathStart == std::string::npos ? "/" : base.substr(pathStart);
  basePath = basePath.substr(0, basePath.find_first_of("?#"));
  if (url.empty()) return base;
  if (url.rfind("//", 0) == 0) return base.substr(0, colon + 1) + url;
  if (url.front() == '/') return origin + url;
  if (url.front() == '?') return origin + basePath + url;
  // A relative path replaces the base path's last segment.
  return origin + basePath.substr(0, basePath.rfind('/') + 1) + url;
}
