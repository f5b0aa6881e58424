#pragma once
// What a caller of the REST pipeline hands over (the request-info
// dictionary, as a struct with one member per key), what it gets back (the
// completion), and the seam to the gateway session channel that seals
// requests on connection channel 1.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Error.hpp"
#include "platform/Json.hpp"
#include "platform/URLSession.hpp"

class RIVOzavErrorResponse;

struct RIVOzavRequestInfo {
  // "url": absolute, or relative to the client's base URL; no query.
  std::string url;
  // "method": "GET", "POST", "PUT", "PATCH" or "DELETE".
  std::string method = "GET";
  // "body": a JSON object (an empty one counts as none, except for
  // submitRequest), or for an upload an object whose one value is bytes
  // (a JSON binary value).
  std::optional<platform::Json> body;
  // "QueryParameters": an object of text or number values, sent in its order.
  std::optional<platform::Json> queryParameters;
  // "HeaderParameters": extra header fields; present (even empty) it also
  // selects "ignore cached data".
  std::optional<platform::Headers> headerParameters;
  // "RequestContentType": "Content-Type"; "application/octet-stream" selects
  // the upload form. "ResponseContentType": "Accept"; octet-stream makes the
  // success path deliver {"content": the reply bytes}.
  std::optional<std::string> requestContentType;
  std::optional<std::string> responseContentType;
};

// (reply, error, error reply, HTTP response, request id). The reply is the
// parsed JSON body, {"content": bytes} for octet-stream replies, or the text
// (a JSON string) for the string entry point; none on failure.
using RIVOzavCompletion =
    std::function<void(std::optional<platform::Json> reply, std::optional<platform::Error> error,
                       std::shared_ptr<RIVOzavErrorResponse> errorReply,
                       std::optional<platform::HTTPResponse> response, int64_t requestId)>;

// The gateway session channel, which seals a prepared request into its
// envelope and opens the envelope of a reply. Installed by the gateway
// handshake once it has a session; without one nothing is sent on channel 1.
class RIVOzavSessionChannel {
 public:
  virtual ~RIVOzavSessionChannel() = default;
  // The sealed request, or none when the request cannot be sealed.
  virtual std::optional<platform::URLRequest> formEncryptedRequest(const platform::URLRequest& request) = 0;
  // Opens `envelope` (the HTTP reply, received as `receivedText`) and calls
  // `completionBlock` with the inner reply, or `deleteCompletionBlock` with
  // the HTTP reply's text on success.
  virtual void handelEncryptedResponseWith(const platform::Json& envelope, const std::string& receivedText,
                                           const platform::HTTPResponse& response, int64_t requestId,
                                           RIVOzavCompletion completionBlock,
                                           RIVOzavCompletion deleteCompletionBlock) = 0;
};

inline constexpr const char* kRIVOzavOctetStream = "application/octet-stream";

// Errors the pipeline makes itself, before anything is sent.
inline constexpr const char* kRIVOzavApiClientErrorDomain = "RIVOzavApiClient";
enum RIVOzavApiClientErrorCode : long long {
  kRIVOzavErrorServerNotSetUp = 1,   // the URL's host is the placeholder of a server never set up
  kRIVOzavErrorBadBody = 2,          // the body cannot be formed
  kRIVOzavErrorNoSession = 3,        // channel 1 without a gateway session to seal with
};
// NSURLErrorResourceUnavailable: offline, and no cached reply.
inline constexpr long long kRIVOzavResourceUnavailable = -1008;
// NSURLErrorCannotDecodeContentData: a reply of an unacceptable media type,
// or a body that is not JSON.
inline constexpr long long kRIVOzavCannotDecodeContentData = -1016;

// User-information keys of a failure.
inline constexpr const char* kRIVOzavResponseObjectKey = "RIVOzavResponseObject";
inline constexpr const char* kRIVOzavFailingStatusCodeKey = "RIVOzavFailingURLResponseStatusCode";

// The notification that a gateway session has expired (statuses 403, 419).
inline constexpr const char* kDizRestExpiryNotification = "diz_rest_expiry_notification";
inline constexpr const char* kDizRestExpiryStatusKey = "diz_rest_expiry_status";
