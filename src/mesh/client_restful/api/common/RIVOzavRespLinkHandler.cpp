/*
 * Follows up an accepted request by polling its status link until the server reports a non-pending
 * status or the retry limit is reached, then hands the outcome to the caller's handler.
 * responseWithApiClient fills an entry, and add resolves the link, stores the entry in
 * callbackDict_ under its request ID and starts the first timer. Each timer fire sends a GET
 * through submitRequest. onPollReply then finishes, gives up with a timeout error, or updates the
 * poll target and schedules the next fire. Timer and reply callbacks capture only the request ID
 * and look the entry up again, so an entry already removed is ignored.
 */
#include "mesh/client_restful/api/common/RIVOzavRespLinkHandler.hpp"

#include <algorithm>
#include <cctype>

#include "mesh/client_restful/impl/RIVOzavConfig.hpp"
#include "mesh/client_restful/models/RIVOzavMessageClassRegistry.hpp"
#include "platform/Log.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"

using platform::Error;
using platform::Json;

namespace {

// "scheme://authority" in lower case, or "" for a relative text.
std::string originOf(const std::string& url) {
  auto scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  std::string origin = url.substr(0, url.find_first_of("/?#", scheme + 3));
  std::transform(origin.begin(), origin.end(), origin.begin(), [](unsigned char c) { return std::tolower(c); });
  return origin;
}

bool isPending(const std::string& status) {
  std::string lower = status;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // The match ignores case, so "Pending" and "PENDING" also count as pending.
  return lower == "pending";
}

// The reply carries data: a non-empty array, or a text under "state".
bool carriesData(const std::optional<Json>& reply) {
  if (!reply || !reply->is_object()) return false;
  for (auto it = reply->begin(); it != reply->end(); ++it) {
    // Only top-level members are checked; an empty array or a non-string "state" does not count.
    if (it.value().is_array() && !it.value().empty()) return true;
    if (it.key() == "state" && it.value().is_string()) return true;
  }
  return false;
}

std::optional<std::string> textAt(const Json& object, const char* key) {
  if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return std::nullopt;
  return object[key].get<std::string>();
}

Error timeoutError() {
  return Error(kRIVOzavTimeoutErrorDomain, kRIVOzavTimeoutErrorCode,
               {{"NSLocalizedDescription", "Server is unable to process the request"}});
}

}  // namespace

RIVOzavRespLinkHandler& RIVOzavRespLinkHandler::sharedInstance() {
  return platform::ResettableSingleton<RIVOzavRespLinkHandler>::get();
}

void RIVOzavRespLinkHandler::responseWithApiClient(RIVOzavApiClient& client, const RIVOzavResponseLink& link,
                                                   RIVOzavResponseHandler handler, const std::string& className,
                                                   const std::string& contentType,
                                                   const platform::Headers& headerParams, int64_t requestID,
                                                   bool isMultiple) {
  auto entry = std::make_shared<RIVOzavRequestDetails>();
  // Only a raw pointer to the client is kept, and later polls dereference it, so the client must
  // outlive the entry.
  entry->clientApiRef = &client;
  entry->handler = std::move(handler);
  entry->className = className;
  // Looked up from the name here. When it is null, replies stay raw JSON and status is read
  // straight from them.
  entry->replyClass = RIVOzavMessageClassRegistry::classNamed(className);
  entry->contentType = contentType;
  entry->headerParams = headerParams;
  entry->reqId = requestID;
  entry->multipleResponse = isMultiple;
  add(std::move(entry), link);
}

void RIVOzavRespLinkHandler::responseWithApiClient(RIVOzavApiClient& client, const RIVOzavResponseLink& link,
                                                   RIVOzavResponseHandler handler,
                                                   const RIVOzavClassDescriptor& replyClass,
                                                   const std::string& contentType,
                                                   const platform::Headers& headerParams, int64_t requestID,
                                                   bool isMultiple) {
  responseWithApiClient(client, link, std::move(handler), std::string(replyClass.className), contentType,
                        headerParams, requestID, isMultiple);
  // Runs after the entry is stored, so the given descriptor replaces the one found by name. Only
  // its address is kept, so the descriptor must outlive the polling.
  if (auto it = callbackDict_.find(requestID); it != callbackDict_.end()) it->second->replyClass = &replyClass;
}

void RIVOzavRespLinkHandler::responseWithApiClient(RIVOzavApiClient& client, const RIVOzavResponseLink& link,
                                                   RIVOzavRequestHandler handler,
                                                   const platform::Headers& headerParams, int64_t requestID) {
  auto entry = std::make_shared<RIVOzavRequestDetails>();
  entry->clientApiRef = &client;
  // This entry has no reply class, so replies never become objects. As a result it never follows a
  // "status_url", and its handler receives only the ID, error and error reply.
  entry->primitiveHandler = std::move(handler);
  entry->headerParams = headerParams;
  entry->reqId = requestID;
  add(std::move(entry), link);
}

void RIVOzavRespLinkHandler::add(std::shared_ptr<RIVOzavRequestDetails> entry, const RIVOzavResponseLink& link) {
  const Json* statusUrl = link.statusUrl();
  if (!statusUrl || !statusUrl->is_string() || statusUrl->get_ref<const std::string&>().empty()) {
    Error e(kRIVOzavApiClientErrorDomain, kRIVOzavErrorNoStatusLink,
            {{"NSLocalizedDescription", "The accepted request's reply has no status link."}});
    // The failure is posted to the main run loop, so the handler runs after this call returns,
    // never inside it. The captured shared pointer keeps the entry alive until then.
    platform::RunLoop::main().post([entry, e] { deliver(*entry, nullptr, e, nullptr); });
    return;
  }
  entry->url = entry->clientApiRef->resolve(statusUrl->get<std::string>());
  entry->totalAttempts = 1;
  entry->lastAttemptTime = platform::RunLoop::main().now();
  // A request ID already present is replaced, and the earlier entry's handler is then never
  // called.
  callbackDict_[entry->reqId] = entry;
  startTimer(entry->reqId, RIVOzavConfig::sharedInstance().minWaitingTimeAckResponse(), true);
}

void RIVOzavRespLinkHandler::startTimer(int64_t requestID, int64_t seconds, bool first) {
  platform::Timer::scheduled(static_cast<double>(seconds), false, [requestID, first](platform::Timer&) {
    auto& self = sharedInstance();
    if (first)
      self.schudleSubmitRequest(requestID);
    else
      self.reSubmitRequest(requestID);
  });
}

void RIVOzavRespLinkHandler::schudleSubmitRequest(int64_t requestID) {
  if (auto it = callbackDict_.find(requestID); it != callbackDict_.end()) submitRequest(*it->second);
}

void RIVOzavRespLinkHandler::reSubmitRequest(int64_t requestID) {
  auto it = callbackDict_.find(requestID);
  if (it == callbackDict_.end()) return;
  // The count rises before each resend; add already counted the first poll as 1. With
  // maxRetryAttempts 3, polls 1, 2 and 3 go out, and a third non-final reply ends in the timeout
  // error.
  ++it->second->totalAttempts;
  it->second->lastAttemptTime = platform::RunLoop::main().now();
  submitRequest(*it->second);
}

void RIVOzavRespLinkHandler::submitRequest(const RIVOzavRequestDetails& entry) {
  RIVOzavRequestInfo info;
  info.url = entry.url;
  info.method = "GET";
  info.body = Json::object();
  info.queryParameters = Json::object();
  // The accepted request's credentials stay with the server that answered.
  const bool sameOrigin = originOf(entry.url) == originOf(entry.clientApiRef->resolve(""));
  // A status link on the client's own scheme and authority is polled with the stored headers; one
  // on any other origin is polled with none.
  info.headerParameters = sameOrigin ? entry.headerParams : platform::Headers{};
  if (!entry.contentType.empty()) {
    info.requestContentType = entry.contentType;
    info.responseContentType = entry.contentType;
  }
  const int64_t id = entry.reqId;
  entry.clientApiRef->getResponseDictionaryFromRequest(
      info, [id, url = entry.url](std::optional<Json> reply, std::optional<Error> error,
                                  std::shared_ptr<RIVOzavErrorResponse> er, std::optional<platform::HTTPResponse>,
                                  int64_t) { sharedInstance().onPollReply(id, url, reply, error, std::move(er)); });
}

void RIVOzavRespLinkHandler::onPollReply(int64_t requestID, const std::string& polledUrl,
                                         const std::optional<Json>& reply, const std::optional<Error>& error,
                                         std::shared_ptr<RIVOzavErrorResponse> errorReply) {
  auto it = callbackDict_.find(requestID);
  // The status URL this poll went to (the entry may have moved on since).
  if (error) platform::Log::write("RIVOzavRespLinkHandler", polledUrl + " Error:- " + error->localizedDescription());
  if (it == callbackDict_.end()) return;  // dropped meanwhile
  auto entry = it->second;

  RIVOzavMessagePtr object;
  // If no object results from a reply while a reply class is set, status stays unset and the reply
  // never counts as done.
  if (entry->replyClass && reply) object = RIVOzavBaseObject::initWithValues(*entry->replyClass, *reply);
  std::optional<std::string> status;
  if (object)
    status = textAt(object->asDictionary(), "status");
  else if (!entry->replyClass && reply)
    status = textAt(*reply, "status");
  // Example: {"status":"complete"} with no error is done. "PENDING", a missing status, or any
  // transport error is not.
  const bool done = !error && status && !isPending(*status);

  // This check comes before the retry cap, so a final reply on the last allowed attempt is still
  // delivered as success.
  if (done) {
    callbackDict_.erase(it);
    return deliver(*entry, object, std::nullopt, std::move(errorReply));
  }
  if (entry->totalAttempts >= RIVOzavConfig::sharedInstance().maxRetryAttempts()) {
    callbackDict_.erase(it);
    // On timeout, the built object is passed only if the raw reply carried data; a bare status
    // reply gives a null object with the timeout error.
    return deliver(*entry, carriesData(reply) ? object : nullptr, timeoutError(), std::move(errorReply));
  }
  // With multipleResponse set, each intermediate reply, error included, also reaches the handler,
  // so it may run many times before the final call.
  if (entry->multipleResponse) deliver(*entry, object, error, errorReply);
  if (object)
    if (auto next = textAt(object->asDictionary(), "status_url"))
      if (!next->empty()) entry->url = entry->clientApiRef->resolve(*next);
  // The wait is counted from the reply's arrival, not from the previous send.
  startTimer(requestID, RIVOzavConfig::sharedInstance().retryInterval(), false);
}

void RIVOzavRespLinkHandler::deliver(const RIVOzavRequestDetails& entry, RIVOzavMessagePtr object,
                                     std::optional<Error> error, std::shared_ptr<RIVOzavErrorResponse> errorReply) {
  // The full handler wins when both are set; with neither, the outcome is dropped.
  if (entry.handler) entry.handler(entry.reqId, std::move(object), std::move(error), std::move(errorReply));
  else if (entry.primitiveHandler) entry.primitiveHandler(entry.reqId, std::move(error), std::move(errorReply));
}
