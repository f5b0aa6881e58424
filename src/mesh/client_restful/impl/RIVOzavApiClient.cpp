// The entry points of RIVOzavApiClient: building, preparing and sending one
// request. Replies are handled in RIVOzavApiClientReplies.cpp.
#include "mesh/client_restful/impl/RIVOzavApiClient.hpp"

#include "mesh/client_restful/impl/RIVOzavApiClientState.hpp"
#include "mesh/client_restful/impl/RIVOzavApiClientPrepared.hpp"
#include "mesh/client_restful/impl/RIVOzavConfig.hpp"
#include "mesh/client_restful/impl/RIVOzavServerTrust.hpp"
#include "mesh/client_restful/impl/RIVOzavURLText.hpp"
#include "platform/RunLoop.hpp"

using platform::Error;
using platform::Json;

namespace {

// Errors built here carry the client's domain and a localized description for the completion.
Error clientError(long long code, const char* description) {
  return Error(kRIVOzavApiClientErrorDomain, code, {{"NSLocalizedDescription", description}});
}

// The bytes of an upload body: an object whose one value is bytes.
std::optional<platform::Bytes> uploadBytes(const Json& body) {
  // For example, {"file": <bytes>} yields those bytes; an array, two keys or a text value yields
  // nothing, and the caller then refuses the request.
  if (!body.is_object() || body.size() != 1 || !body.begin()->is_binary()) return std::nullopt;
  const auto& binary = body.begin()->get_binary();
  return platform::Bytes(binary.begin(), binary.end());
}

std::optional<std::string> jsonText(const Json& body) {
  try {
    // dump throws on a text value that is not valid UTF-8, and that throw becomes a refused
    // request instead of an escaping exception.
    return body.dump();
  } catch (const Json::exception&) {
    return std::nullopt;  // text that is not UTF-8
  }
}

}  // namespace

RIVOzavApiClient::RIVOzavApiClient(std::string baseURL) : baseURL_(std::move(baseURL)) {}

void RIVOzavApiClient::setRequestHeaderValue(const std::string& value, const std::string& key) {
  defaultHeaders_[key] = value;
}

int64_t RIVOzavApiClient::getResponseDictionaryFromRequest(const RIVOzavRequestInfo& info,
                                                           RIVOzavCompletion completion) {
  return send(EntryPoint::Dictionary, info, std::move(completion));
}

int64_t RIVOzavApiClient::getResponseStringFromRequest(const RIVOzavRequestInfo& info, RIVOzavCompletion completion) {
  return send(EntryPoint::String, info, std::move(completion));
}

int64_t RIVOzavApiClient::submitRequest(const RIVOzavRequestInfo& info, RIVOzavCompletion completion) {
  return send(EntryPoint::Submit, info, std::move(completion));
}

std::optional<platform::URLRequest> RIVOzavApiClient::build(EntryPoint entry, const RIVOzavRequestInfo& info,
                                                            std::optional<Error>& refusal) const {
  const bool emptyObject = info.body && info.body->is_object() && info.body->empty();
  // An empty object counts as no body except for submit, which still sends "{}"; a null body never
  // sends anything.
  const bool hasBody = info.body && !info.body->is_null() && !(entry != EntryPoint::Submit && emptyObject);
  platform::URLRequest request;
  // The dictionary entry uploads raw bytes with PUT when the body is an array or the content type
  // is octet-stream; info.method is not used in that case.
  const bool upload = entry == EntryPoint::Dictionary && hasBody &&
                      (info.body->is_array() || info.requestContentType == kRIVOzavOctetStream);
  if (upload) {
    auto bytes = uploadBytes(*info.body);
    if (!bytes) {
      refusal = clientError(kRIVOzavErrorBadBody, "An upload body must hold exactly one value of bytes.");
      return std::nullopt;
    }
    // The query goes too, so that a no-overwrite or revision check reaches
    // the server.
    request.url = resolve(queryParamsWithUrlToString(info.url, info.queryParameters));
    request.method = "PUT";
    request.body = std::move(*bytes);
    return request;
  }
  request.url = resolve(queryParamsWithUrlToString(info.url, info.queryParameters));
  request.method = info.method;
  if (hasBody) {
    // Only an object, or an array for submit, is written as JSON; any other body, such as a bare
    // number, refuses the request.
    const bool formable = info.body->is_object() || (entry == EntryPoint::Submit && info.body->is_array());
    auto text = formable ? jsonText(*info.body) : std::nullopt;
    if (!text) {
      refusal = clientError(kRIVOzavErrorBadBody, "The request body cannot be written as JSON.");
      return std::nullopt;
    }
    request.body = platform::bytesOf(*text);
  }
  return request;
}

std::optional<platform::URLRequest> RIVOzavApiClient::getSerializerForRequest(platform::URLRequest request,
                                                                              bool aesEnabled,
                                                                              const RIVOzavRequestInfo& info,
                                                                              std::optional<Error>& refusal) const {
  platform::Headers headers = defaultHeaders_;
  // Content-Type and Accept come only from the request info: a default header of either name is
  // removed when the info has none.
  if (info.requestContentType)
    headers["Content-Type"] = *info.requestContentType;
  else
    headers.erase("Content-Type");
  // Header parameters are applied after Content-Type, so they can replace it, but before Accept,
  // which the response content type then overrides.
  if (info.headerParameters)
    for (const auto& [name, value] : *info.headerParameters) headers[name] = value;
  if (info.responseContentType)
    headers["Accept"] = *info.responseContentType;
  else
    headers.erase("Accept");
  request.headers = std::move(headers);

  // On the gateway channel, a request that must be sealed is refused when there is no session
  // channel or sealing yields nothing; such a request is never sent unsealed.
  if (RIVOzavConfig::sharedInstance().connectionChannel() == kRIVOzavChannelGateway && aesEnabled) {
    const auto& channel = RIVOzavApiClientState::get().sessionChannel;
    auto sealed = channel ? channel->formEncryptedRequest(request) : std::nullopt;
    if (!sealed) refusal = clientError(kRIVOzavErrorNoSession, "There is no gateway session to seal the request.");
    return sealed;
  }
  return request;
}

int64_t RIVOzavApiClient::send(EntryPoint entry, const RIVOzavRequestInfo& info, RIVOzavCompletion completion) {
  // Prepared is shared by every callback below, so it lives until the outcome is delivered.
  auto prepared = std::make_shared<Prepared>();
  prepared->completion = std::move(completion);
  prepared->responseContentType = info.responseContentType;
  prepared->cachePolicy = cachePolicyFor(info);

  std::optional<Error> refusal;
  std::optional<platform::URLRequest> request = build(entry, info, refusal);
  // Submit is never sealed, so the gateway handshake can go out before a session exists.
  if (request) request = getSerializerForRequest(std::move(*request), entry != EntryPoint::Submit, info, refusal);
  if (request && rivozavHostOf(request->url) == RIVOzavConfig::placeholderHost())
    refusal = clientError(kRIVOzavErrorServerNotSetUp, "The server has not been set up.");
  if (request) prepared->request = std::move(*request);
  // An id is taken on every path, including a refused request, which is then delivered under that
  // id like any reply.
  prepared->requestId = addRequestToQueue();

  auto& state = RIVOzavApiClientState::get();
  // Policy 3 is offline: only a GET can be answered, and only from the URL cache. A miss becomes a
  // resource-unavailable error, which statusCode reports as 404.
  if (!refusal && prepared->cachePolicy == 3) {
    // Offline: cached data only, never the network.
    std::optional<RIVOzavURLCache::Entry> hit;
    if (state.urlCache && prepared->request.method == "GET")
      hit = state.urlCache->cachedResponseForURL(prepared->request.url);
    if (!hit)
      refusal = Error(platform::URLError::kDomain, kRIVOzavResourceUnavailable,
                      {{"NSLocalizedDescription", "The resource is not in the cache and the client is offline."}});
    else
      platform::RunLoop::main().post([entry, prepared, hit = std::move(*hit)]() mutable {
        deliver(entry, prepared, std::move(hit.response), std::move(hit.body), std::nullopt);
      });
  }
  if (refusal) {
    platform::RunLoop::main().post([entry, prepared, refusal] { deliver(entry, prepared, std::nullopt, {}, refusal); });
    return prepared->requestId;
  }
  // An offline hit has already been posted; returning here keeps it off the network.
  if (prepared->cachePolicy == 3) return prepared->requestId;

  // The string entry skips the trust retry.
  const bool checksTrust = entry != EntryPoint::String;
  platform::URLSession::shared().dataTask(
      prepared->request, [entry, prepared, checksTrust](std::optional<platform::HTTPResponse> response,
                                                        platform::Bytes body, std::optional<Error> error) {
        // A failure that the trust check accepts is retried once on the session with added roots.
        // The retry's outcome is delivered as it is, with no second retry.
        if (checksTrust && RIVOzavServerTrust::shouldRetryOnAddedRoots(prepared->request.url, error)) {
          if (auto session = RIVOzavServerTrust::addedRootsSession()) {
            session->dataTask(prepared->request, [entry, prepared](std::optional<platform::HTTPResponse> r,
                                                                   platform::Bytes b, std::optional<Error> e) {
              deliver(entry, prepared, std::move(r), std::move(b), std::move(e));
            });
            return;
          }
        }
        deliver(entry, prepared, std::move(response), std::move(body), std::move(error));
      });
  return prepared->requestId;
}
