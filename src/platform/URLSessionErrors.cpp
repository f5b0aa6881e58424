/*
 * Turns failures into NSURLErrorDomain errors. codeFor() maps a libcurl result to a URL error
 * code, describe() gives that code's standard text, and make() packs the code, the text and the
 * failing address into an Error. The transfer calls codeFor() only for failures it has not already
 * classified from its own state.
 */
#include "platform/URLSessionErrors.hpp"

#include "platform/URLSession.hpp"

namespace platform::url_errors {

// An empty description takes describe(code), so a caller passes its own text only when it has more
// to say, as the transfer does with libcurl's error buffer for kUnknown. An empty url leaves the
// failing-address key out.
Error make(long long code, const std::string& url, const std::string& description) {
  Value::Map info;
  info["NSLocalizedDescription"] = description.empty() ? describe(code) : description;
  if (!url.empty()) info["NSErrorFailingURLStringKey"] = url;
  return Error(URLError::kDomain, code, std::move(info));
}

// Codes without a case, kUnknown and kNotConnectedToInternet among them, share the default text.
std::string describe(long long code) {
  switch (code) {
    case URLError::kTimedOut: return "The request timed out.";
    case URLError::kCannotConnectToHost: return "Could not connect to the server.";
    case URLError::kCannotFindHost: return "A server with the specified hostname could not be found.";
    case URLError::kCancelled: return "cancelled";
    case URLError::kBadURL: return "bad URL";
    case URLError::kUnsupportedURL: return "unsupported URL";
    case URLError::kNetworkConnectionLost: return "The network connection was lost.";
    case URLError::kHTTPTooManyRedirects: return "too many HTTP redirects";
    case URLError::kBadServerResponse: return "The server returned a bad response.";
    case URLError::kDataLengthExceedsMaximum: return "The reply is larger than this session accepts.";
    case URLError::kAppTransportSecurityRequiresSecureConnection:
      return "The server redirected a secure request to an address that is not secure.";
    case URLError::kServerCertificateUntrusted: return "The certificate for this server is invalid.";
    case URLError::kSecureConnectionFailed:
      return "An SSL error has occurred and a secure connection to the server cannot be made.";
    default: return "An unknown error occurred.";
  }
}

// Several results fold into one code. Host and proxy lookup failures both give kCannotFindHost,
// and a pin mismatch reads the same as a failed chain verification. Unlisted results give
// kUnknown.
long long codeFor(CURLcode code) {
  switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL: return URLError::kUnsupportedURL;
    case CURLE_URL_MALFORMAT: return URLError::kBadURL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return URLError::kCannotFindHost;
    case CURLE_COULDNT_CONNECT: return URLError::kCannotConnectToHost;
    case CURLE_OPERATION_TIMEDOUT: return URLError::kTimedOut;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return URLError::kServerCertificateUntrusted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE: return URLError::kSecureConnectionFailed;
    // A connection that ends early counts as lost: nothing came back, a send or receive failed, or
    // the body was cut short.
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE: return URLError::kNetworkConnectionLost;
    case CURLE_TOO_MANY_REDIRECTS: return URLError::kHTTPTooManyRedirects;
    case CURLE_FILESIZE_EXCEEDED: return URLError::kDataLengthExceedsMaximum;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING: return URLError::kBadServerResponse;
    default: return URLError::kUnknown;
  }
}

}  // namespace platform::url_errors
