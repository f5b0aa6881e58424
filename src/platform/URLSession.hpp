#pragma once
// HTTP and HTTPS over libcurl. Each task runs on a worker thread; its
// completion is posted to the main queue (RunLoop::main()), as a URL session
// with the main operation queue as delegate queue does.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bytes.hpp"
#include "platform/Error.hpp"

namespace platform {

// Header names compare case-insensitively.
struct HeaderLess {
  bool operator()(const std::string& a, const std::string& b) const;
};
using Headers = std::map<std::string, std::string, HeaderLess>;

struct MultipartPart {
  std::string name;
  std::string filename;     // empty for a plain field
  std::string contentType;  // empty for a plain field
  Bytes data;
};

struct URLRequest {
  std::string url;
  std::string method = "GET";  // GET, HEAD, POST, PUT, DELETE, PATCH
  Headers headers;
  Bytes body;
  std::vector<MultipartPart> multipart;  // when non-empty, sent as multipart/form-data
  // Seconds without progress before the request fails with kTimedOut; 0 or
  // less: the session's timeoutIntervalForRequest.
  double timeoutInterval = 10.0;
};

struct HTTPResponse {
  long statusCode = 0;
  Headers headers;
  std::string url;
};

// Errors use the NSURLErrorDomain codes that callers test for.
namespace URLError {
inline constexpr const char* kDomain = "NSURLErrorDomain";
inline constexpr long long kTimedOut = -1001;
inline constexpr long long kCannotConnectToHost = -1004;
inline constexpr long long kNotConnectedToInternet = -1009;
inline constexpr long long kBadURL = -1000;
inline constexpr long long kUnsupportedURL = -1002;
inline constexpr long long kCannotFindHost = -1003;
inline constexpr long long kNetworkConnectionLost = -1005;
inline constexpr long long kHTTPTooManyRedirects = -1007;
inline constexpr long long kBadServerResponse = -1011;
inline constexpr long long kCancelled = -999;
inline constexpr long long kServerCertificateUntrusted = -1202;
inline constexpr long long kSecureConnectionFailed = -1200;
inline constexpr long long kUnknown = -1;
}  // namespace URLError

struct URLSessionConfiguration {
  double timeoutIntervalForRequest = 10.0;   // seconds without progress (see URLRequest)
  double timeoutIntervalForResource = 10.0;  // seconds for the whole exchange; 0: none
  Headers additionalHeaders;
  // Public-key pinning: SHA-256 of the DER SubjectPublicKeyInfo of at least
  // one certificate in the verified chain must be one of these. Empty: no
  // pinning.
  std::vector<Bytes> pinnedPublicKeySha256;
  // Extra trust anchors (PEM files), e.g. a self-signed test certificate.
  std::vector<std::string> anchorCertificatePaths;
  // Verify the server's chain and host name (off only for a pinned peer whose
  // certificate is not issued for its host name). Without chain verification
  // the pins are checked against the certificates the server presents.
  bool verifyPeer = true;
  bool verifyHost = true;
};

class URLSessionTask {
 public:
  virtual ~URLSessionTask() = default;
  virtual void cancel() = 0;
  virtual uint64_t identifier() const = 0;
};

class URLSession {
 public:
  using Completion = std::function<void(std::optional<HTTPResponse>, Bytes, std::optional<Error>)>;

  static URLSession& shared();
  // Replaces the shared session's configuration (the start-up does this).
  static void configureShared(const URLSessionConfiguration& configuration);
  explicit URLSession(URLSessionConfiguration configuration = {});
  ~URLSession();

  const URLSessionConfiguration& configuration() const;
  // Starts at once. `completion` runs on the main queue exactly once, also
  // after cancel() (with kCancelled).
  std::shared_ptr<URLSessionTask> dataTask(const URLRequest& request, Completion completion);
  // Blocks the calling thread until the reply (never call on the main thread
  // in application code; for worker threads and tests).
  void sendSynchronously(const URLRequest& request, std::optional<HTTPResponse>& response, Bytes& body,
                         std::optional<Error>& error);

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

// Percent-encodes one path segment or query value (RFC 3986 unreserved kept).
std::string percentEncode(const std::string& text);

}  // namespace platform
