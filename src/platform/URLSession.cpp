#include "platform/URLSession.hpp"

// A session checks each request where it enters (the address, the method, the
// header fields), adds its own header fields, and hands the exchange to the
// network thread (see SessionTransfer for its life and NetworkThread for how
// exchanges run).

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "platform/NetworkThread.hpp"
#include "platform/RunLoop.hpp"
#include "platform/SecureClear.hpp"
#include "platform/Settings.hpp"
#include "platform/Singletons.hpp"
#include "platform/URLSessionErrors.hpp"
#include "platform/URLSessionTransfer.hpp"

namespace platform {

void URLRequest::clearSecrets() {
  clearBytes(body);
  for (auto& [name, value] : headers) clearText(value);
}

bool HeaderLess::operator()(const std::string& a, const std::string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

std::string percentEncode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

namespace {

// A header name is an RFC 9110 token; a value holds no line break or NUL.
bool headerFieldIsSafe(const std::string& name, const std::string& value) {
  if (name.empty()) return false;
  for (unsigned char c : name)
    if (c <= 0x20 || c >= 0x7F || c == ':' || c == '(' || c == ')' || c == ',' || c == '/' || c == ';' || c == '<' ||
        c == '=' || c == '>' || c == '?' || c == '@' || c == '[' || c == '\\' || c == ']' || c == '{' || c == '}' ||
        c == '"')
      return false;
  return value.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

bool methodIsToken(const std::string& method) {
  return !method.empty() && std::all_of(method.begin(), method.end(), [](unsigned char c) {
    return std::isupper(c) || std::isdigit(c) || c == '-' || c == '_';
  });
}

// Unparseable -> kBadURL, a scheme other than http or https -> kUnsupportedURL.
std::optional<long long> checkURL(const std::string& url) {
  CURLU* handle = curl_url();
  if (!handle) return URLError::kUnknown;
  std::optional<long long> problem;
  char* scheme = nullptr;
  if (url.empty() || curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    problem = URLError::kBadURL;
  } else if (curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) {
    problem = URLError::kBadURL;
  } else {
    std::string s(scheme);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    if (s != "http" && s != "https") problem = URLError::kUnsupportedURL;
  }
  curl_free(scheme);
  curl_url_cleanup(handle);
  return problem;
}

// Adds the session's header fields under the request's own, then checks the
// request; the error to end it with, if it cannot be sent.
std::optional<Error> prepare(const URLSessionConfiguration& config, URLRequest& request) {
  if (const CURLcode ready = readyCurl(); ready != CURLE_OK)
    return url_errors::make(URLError::kUnknown, request.url,
                            std::string("The network library could not be made ready: ") + curl_easy_strerror(ready));
  if (auto problem = checkURL(request.url)) return url_errors::make(*problem, request.url);
  if (!methodIsToken(request.method))
    return url_errors::make(URLError::kUnknown, request.url, "The request has an invalid method.");
  for (const auto& [name, value] : config.additionalHeaders) request.headers.emplace(name, value);
  if (!request.multipart.empty()) request.headers.erase("Content-Type");  // libcurl adds it with the boundary
  for (const auto& [name, value] : request.headers)
    if (!headerFieldIsSafe(name, value))
      return url_errors::make(URLError::kUnknown, request.url, "The request has an invalid header field.");
  return std::nullopt;
}

URLSessionConfiguration resolved(URLSessionConfiguration configuration) {
  if (!configuration.maximumReplyBytes) {
    long long limit = Settings::integer(kMaxReplyBytesSetting, static_cast<long long>(kDefaultMaxReplyBytes));
    configuration.maximumReplyBytes = limit > 0 ? static_cast<size_t>(limit) : kDefaultMaxReplyBytes;
  }
  return configuration;
}

}  // namespace

struct URLSession::Impl : SessionState {
  using SessionState::SessionState;
};

URLSession& URLSession::shared() { return ResettableSingleton<URLSession>::get(); }

void URLSession::configureShared(const URLSessionConfiguration& configuration) {
  // Tasks already running keep the configuration they started with.
  shared().impl_ = std::make_shared<Impl>(resolved(configuration));
}

URLSession::URLSession(URLSessionConfiguration configuration)
    : impl_(std::make_shared<Impl>(resolved(std::move(configuration)))) {}

URLSession::~URLSession() = default;

const URLSessionConfiguration& URLSession::configuration() const { return impl_->configuration; }

std::shared_ptr<URLSessionTask> URLSession::dataTask(URLRequest request, Completion completion) {
  auto problem = prepare(impl_->configuration, request);
  auto transfer = std::make_shared<SessionTransfer>(impl_, std::move(request), std::move(completion));
  if (problem) {
    transfer->fail(std::move(*problem));
    return transfer;
  }
  if (RunLoop::main().isMainThread())
    transfer->armTimers();
  else
    RunLoop::main().post([transfer] { transfer->armTimers(); });
  NetworkThread::shared().start(transfer);
  return transfer;
}

}  // namespace platform
