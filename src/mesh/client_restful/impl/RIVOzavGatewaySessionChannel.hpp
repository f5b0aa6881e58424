#pragma once
// The sealed channel to a gateway (connection channel 1): every request of
// the pipeline's dictionary and string entry points is written as an inner
// JSON request, sealed with the phone's session key and posted to the
// gateway's session path; the gateway's envelope is opened with its session
// key and the inner reply is delivered as the reply itself.
//
// Invariants:
//  - Nothing is sealed or opened unless the session is authenticated and
//    both directions' keys and IVs are stored.
//  - A reply's sequence number is recorded only after its tag verifies; a
//    number outside the window, one accepted already, a body that is not
//    Base64 or is shorter than the tag fails the call without reading it.
//  - No request is sealed with a 24-bit nonce counter that has run out: the
//    session is renewed first (expiry notification 419).
//  - No key, nonce or plaintext is written to a log.
//
// Transitions of one reply (handelEncryptedResponseWith):
//   envelope --window or repeat refused--------> failure (419 posts expiry)
//   envelope --tag verifies, number recorded---> inner reply
//   inner    --status 200/201/202/204----------> success (the string handler
//                                                  gets the HTTP reply's text)
//   inner    --other status (403/419 post)-----> failure with that code
//
// Lives on the main thread, where the pipeline builds requests and
// delivers replies.
#include "mesh/client_restful/impl/RIVOzavRequestInfo.hpp"

class RIVOzavGatewaySessionChannel : public RIVOzavSessionChannel {
 public:
  std::optional<platform::URLRequest> formEncryptedRequest(const platform::URLRequest& request) override;
  void handelEncryptedResponseWith(const platform::Json& envelope, const std::string& receivedText,
                                   const platform::HTTPResponse& response, int64_t requestId,
                                   RIVOzavCompletion completionBlock, RIVOzavCompletion deleteCompletionBlock) override;

  // The inner request's "url": the path as sent (still percent-encoded)
  // without a leading "/cgi-bin" and then "/zuzozev", then "?" and the query.
  static std::string innerURL(const std::string& absoluteURL);
  // The inner request of a prepared plain request (compact JSON object).
  static platform::Json innerRequest(const platform::URLRequest& request);
  // The session URL of this phone at the gateway's security server.
  static std::string sessionURL();
};

// Posts the expiry notification with the status (403 or 419).
void rivozavPostExpiry(int64_t status);
