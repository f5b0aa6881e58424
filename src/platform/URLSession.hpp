#pragma once
// HTTP and HTTPS over libcurl. Every task of every session is driven by the
// one network thread (NetworkThread), through one multi handle; its
// completion runs on the main queue (RunLoop::main()), as a URL session with
// the main operation queue as delegate queue does. The request and resource
// time-outs are run-loop timers, so they follow the test clock.
//
// A session is made and used on the main thread; cancel() may come from any
// thread.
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

  // Overwrites the body and the header values (a password, a token) and
  // empties them, before the request is let go.
  void clearSecrets();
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
inline constexpr long long kDataLengthExceedsMaximum = -1103;
inline constexpr long long kAppTransportSecurityRequiresSecureConnection = -1022;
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
  // A session that pins or verifies follows a redirect from an https address
  // to https only (kAppTransportSecurityRequiresSecureConnection otherwise).
  bool verifyPeer = true;
  bool verifyHost = true;
  // Largest reply body kept, in bytes, counted after decompression; a reply
  // over it fails with kDataLengthExceedsMaximum. Absent: the setting
  // "net.maxReplyBytes" (32 MiB unless set), read when the session is made.
  std::optional<size_t> maximumReplyBytes;
};

// The setting that bounds reply bodies, and its default (bytes).
inline constexpr const char* kMaxReplyBytesSetting = "net.maxReplyBytes";
inline constexpr size_t kDefaultMaxReplyBytes = size_t{32} << 20;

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

  // The configuration in force (maximumReplyBytes resolved).
  const URLSessionConfiguration& configuration() const;
  // Starts at once. `completion` runs on the main queue exactly once, also
  // after cancel() (with kCancelled) or a time-out (kTimedOut).
  std::shared_ptr<URLSessionTask> dataTask(URLRequest request, Completion completion);

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

// Percent-encodes one path segment or query value (RFC 3986 unreserved kept).
std::string percentEncode(const std::string& text);

}  // namespace platform
