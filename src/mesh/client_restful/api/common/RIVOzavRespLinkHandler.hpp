#pragma once
// Polling of accepted requests: a request that the server accepted for later
// (HTTP 202 with a status link) is followed by GETs of its status link until
// the server reports it as no longer pending or the attempts run out; the
// outcome reaches the endpoint's response handler as a direct reply would.
//
// Invariants:
//  - One entry per accepted request, keyed by its request id; every delivery
//    carries that id. An entry leaves the table before its final delivery.
//  - A relative status link resolves against the client that got the 202;
//    the request's header fields go only to that client's origin.
//  - Giving up without a final status always delivers the time-out error
//    ("Timeout-Error" 504), with the last reply object when it carried data.
//
// Transitions of one entry (function that performs each):
//   (none)  --responseWithApiClient (timer of minWaitingTimeAckResponse s)--> waiting
//   waiting --schudleSubmitRequest / reSubmitRequest----------------> polling
//   polling --onPollReply: not pending-------------------------------> done (delivered)
//   polling --onPollReply: pending, attempts left (timer of retryInterval s) -> waiting
//   polling --onPollReply: pending, no attempts left------------------> given up (504)
//
// Lives on the main thread: registration in reply handlers, timers on the
// main run loop, poll replies on the main queue.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "mesh/client_restful/api/common/RIVOzavResponseLink.hpp"
#include "mesh/client_restful/impl/RIVOzavApiClient.hpp"
#include "mesh/client_restful/models/RIVOzavErrorResponse.hpp"

// (request id, reply object, error, error-reply object).
using RIVOzavResponseHandler = std::function<void(int64_t, RIVOzavMessagePtr, std::optional<platform::Error>,
                                                  std::shared_ptr<RIVOzavErrorResponse>)>;
// (request id, error, error-reply object).
using RIVOzavRequestHandler =
    std::function<void(int64_t, std::optional<platform::Error>, std::shared_ptr<RIVOzavErrorResponse>)>;

struct RIVOzavRequestDetails {
  RIVOzavApiClient* clientApiRef = nullptr;
  std::string url;  // the status URL polled now, resolved
  RIVOzavResponseHandler handler;
  int64_t totalAttempts = 1;
  double lastAttemptTime = 0;
  std::string className;
  const RIVOzavClassDescriptor* replyClass = nullptr;
  int64_t reqId = 0;
  std::string contentType;
  bool multipleResponse = false;
  RIVOzavRequestHandler primitiveHandler;
  platform::Headers headerParams;
};

inline constexpr const char* kRIVOzavTimeoutErrorDomain = "Timeout-Error";
inline constexpr long long kRIVOzavTimeoutErrorCode = 504;
// The accepted request's reply named no status link.
inline constexpr long long kRIVOzavErrorNoStatusLink = 5;

class RIVOzavRespLinkHandler {
 public:
  static RIVOzavRespLinkHandler& sharedInstance();

  // Registers a poll whose replies become objects of the named class (or of
  // `replyClass`). A link without a status URL fails at once.
  void responseWithApiClient(RIVOzavApiClient& client, const RIVOzavResponseLink& link,
                             RIVOzavResponseHandler handler, const std::string& className,
                             const std::string& contentType, const platform::Headers& headerParams,
                             int64_t requestID, bool isMultiple);
  void responseWithApiClient(RIVOzavApiClient& client, const RIVOzavResponseLink& link,
                             RIVOzavResponseHandler handler, const RIVOzavClassDescriptor& replyClass,
                             const std::string& contentType, const platform::Headers& headerParams,
                             int64_t requestID, bool isMultiple);
  // A poll without a reply class: done when the reply's "status" text is not
  // "Pending"; `handler` then gets no error, or the time-out at the give-up.
  void responseWithApiClient(RIVOzavApiClient& client, const RIVOzavResponseLink& link, RIVOzavRequestHandler handler,
                             const platform::Headers& headerParams, int64_t requestID);

  const std::map<int64_t, std::shared_ptr<RIVOzavRequestDetails>>& callbackDict() const { return callbackDict_; }

  void schudleSubmitRequest(int64_t requestID);
  void reSubmitRequest(int64_t requestID);
  void submitRequest(const RIVOzavRequestDetails& entry);

 private:
  void add(std::shared_ptr<RIVOzavRequestDetails> entry, const RIVOzavResponseLink& link);
  void onPollReply(int64_t requestID, const std::string& polledUrl, const std::optional<platform::Json>& reply,
                   const std::optional<platform::Error>& error, std::shared_ptr<RIVOzavErrorResponse> errorReply);
  static void deliver(const RIVOzavRequestDetails& entry, RIVOzavMessagePtr object, std::optional<platform::Error> error,
                      std::shared_ptr<RIVOzavErrorResponse> errorReply);
  static void startTimer(int64_t requestID, int64_t seconds, bool first);

  std::map<int64_t, std::shared_ptr<RIVOzavRequestDetails>> callbackDict_;
};
