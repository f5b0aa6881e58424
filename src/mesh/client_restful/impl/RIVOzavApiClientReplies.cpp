// The reply side of RIVOzavApiClient: accepting or rejecting a reply, the
// success and failure handlers, and the reply log line.
#include <algorithm>
#include <array>
#include <cctype>

#include "mesh/client_restful/impl/RIVOzavApiClient.hpp"
#include "mesh/client_restful/impl/RIVOzavApiClientPrepared.hpp"
#include "mesh/client_restful/impl/RIVOzavApiClientState.hpp"
#include "mesh/client_restful/impl/RIVOzavConfig.hpp"
#include "mesh/client_restful/impl/RIVOzavFileLogger.hpp"
#include "mesh/client_restful/models/RIVOzavErrorResponse.hpp"
#include "platform/Log.hpp"
#include "platform/NotificationCenter.hpp"

using platform::Error;
using platform::Json;

namespace {

// Media types the JSON reply reader accepts: its own and the vendor's.
constexpr std::array<std::string_view, 12> kAcceptableTypes = {
    "application/json",
    "text/json",
    "text/javascript",
    "application/vnd.zuzozev.vd08r16+json",
    "application/vnd.zuzozev.vd08r15+json",
    "application/vnd.zuzozev.vd08r13+json",
    "application/vnd.zuzozev.vd08r11+json",
    "application/vnd.zuzozev.vd08r09+json",
    "application/vnd.zuzozev.vd07r24+json",
    "application/vnd.zuzozev.config.v1+json",
    "application/octet-stream",
    "text/plain",
};

// Keys of the gateway handshake whose values are seeds, challenges,
// signatures or key material: never written to a log.
constexpr std::array<std::string_view, 10> kSecretKeys = {
    "auth_seed", "auth_seed2", "auth_response_seed", "auth_challenge", "auth_mask_seed",
    "response",  "ceid_hash",  "initial_vector",     "signature",      "diversifier",
};

// Copies a JSON value, replacing the value of each secret key by "<masked>" whatever its type and
// recursing through nested objects and arrays. A null secret stays null. Example:
// {"auth_seed":"x","a":[{"signature":1}]} becomes
// {"auth_seed":"<masked>","a":[{"signature":"<masked>"}]}.
Json masked(const Json& value) {
  if (value.is_object()) {
    Json out = Json::object();
    for (auto it = value.begin(); it != value.end(); ++it) {
      bool secret = std::find(kSecretKeys.begin(), kSecretKeys.end(), it.key()) != kSecretKeys.end();
      out[it.key()] = secret && !it.value().is_null() ? Json("<masked>") : masked(it.value());
    }
    return out;
  }
  if (value.is_array()) {
    Json out = Json::array();
    for (const Json& e : value) out.push_back(masked(e));
    return out;
  }
  return value;
}

std::string loggable(const Json& value) {
  // Produces compact, masked text. Invalid UTF-8 in strings is replaced instead of making dump
  // throw.
  return masked(value).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Answers the media type alone, lower-cased with parameters and spaces removed, or empty when
// there is no Content-Type header. Example: "Application/JSON; charset=utf-8" gives
// "application/json".
std::string mediaType(const platform::HTTPResponse& response) {
  auto it = response.headers.find("Content-Type");
  if (it == response.headers.end()) return {};
  std::string type = it->second.substr(0, it->second.find(';'));
  type.erase(std::remove_if(type.begin(), type.end(), [](unsigned char c) { return std::isspace(c); }), type.end());
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
  return type;
}

// Builds the URL-domain error that deliver() rejects a reply with, carrying the status code and
// URL for the caller.
Error rejection(long long code, const platform::HTTPResponse& response, const std::string& description) {
  return Error(platform::URLError::kDomain, code,
               {{"NSLocalizedDescription", description},
                {kRIVOzavFailingStatusCodeKey, static_cast<int64_t>(response.statusCode)},
                {"NSErrorFailingURLStringKey", response.url}});
}

bool onGatewayChannel() {
  return RIVOzavConfig::sharedInstance().connectionChannel() == kRIVOzavChannelGateway;
}

}  // namespace

// Submit replies always go straight to the completion. Replies of the other entry points go to the
// session channel whenever the gateway channel is configured.
bool RIVOzavApiClient::handsOverToSessionChannel(EntryPoint entry) {
  return entry != EntryPoint::Submit && onGatewayChannel();
}

void RIVOzavApiClient::logHTTPResponse(const std::optional<Json>& reply, const platform::URLRequest& request) {
  RIVOZAV_LOG(kRIVOzavLogDebug,
              "http-request: " + request.url + "  and http-response: " + (reply ? loggable(*reply) : "(null)") + " ");
}

void RIVOzavApiClient::deliver(EntryPoint entry, std::shared_ptr<Prepared> prepared,
                               std::optional<platform::HTTPResponse> response, platform::Bytes body,
                               std::optional<Error> error) {
  if (!processHttpRequest(prepared->requestId)) return;  // removed, or delivered already
  // A transport error or a missing response fails before the status is looked at. When no error
  // was given, an unknown URL error is made.
  if (error || !response) {
    onFailure(entry, *prepared, std::move(response),
              body, error ? *error : Error(platform::URLError::kDomain, platform::URLError::kUnknown));
    return;
  }
  // Any status outside 200..299 fails here, so the checks below see only success statuses.
  // Example: a 304 fails with kBadServerResponse and the text "Request failed: 304".
  if (response->statusCode < 200 || response->statusCode > 299) {
    Error e = rejection(platform::URLError::kBadServerResponse, *response,
                        "Request failed: " + std::to_string(response->statusCode));
    onFailure(entry, *prepared, std::move(response), body, std::move(e));
    return;
  }
  // String replies skip the content-type check and parsing: the body text becomes a JSON string.
  if (entry == EntryPoint::String) {
    onSuccess(entry, *prepared, *response, body, Json(platform::stringOf(body)));
    return;
  }
  // On the gateway channel the reply is a session envelope whatever the
  // inner reply holds: the session channel opens it first.
  if (prepared->responseContentType == kRIVOzavOctetStream && !handsOverToSessionChannel(entry)) {
    onSuccess(entry, *prepared, *response, body, Json{{"content", Json::binary(body)}});
    return;
  }
  // A reply without Content-Type passes. A type not in the list, such as "text/html", fails before
  // the body is read.
  std::string type = mediaType(*response);
  if (!type.empty() && std::find(kAcceptableTypes.begin(), kAcceptableTypes.end(), type) == kAcceptableTypes.end()) {
    Error e = rejection(kRIVOzavCannotDecodeContentData, *response, "Request failed: unacceptable content-type: " + type);
    onFailure(entry, *prepared, std::move(response), body, std::move(e));
    return;
  }
  // An empty body, for example on a 204, succeeds with no reply value.
  if (body.empty()) {
    onSuccess(entry, *prepared, *response, body, std::nullopt);
    return;
  }
  auto parsed = platform::parseJson(platform::stringOf(body));
  if (!parsed) {
    Error e = rejection(kRIVOzavCannotDecodeContentData, *response, "The reply is not JSON.");
    onFailure(entry, *prepared, std::move(response), body, std::move(e));
    return;
  }
  // Only a parsed reply to a GET sent with policy 0 is cached, keyed by its URL. Nothing is stored
  // when no urlCache was configured.
  if (prepared->cachePolicy == 0 && prepared->request.method == "GET")
    if (const auto& cache = RIVOzavApiClientState::get().urlCache)
      cache->storeCachedResponse(prepared->request.url, {*response, body});
  onSuccess(entry, *prepared, *response, body, std::move(parsed));
}

// Logs the reply, then either calls the completion directly or, when the reply is handed over,
// passes the envelope and the raw body text to the session channel. In the second case the channel
// is responsible for calling the completion. Without a session channel the completion gets an
// error instead.
void RIVOzavApiClient::onSuccess(EntryPoint entry, const Prepared& prepared, const platform::HTTPResponse& response,
                                 const platform::Bytes& body, std::optional<Json> reply) {
  logHTTPResponse(reply, prepared.request);
  if (handsOverToSessionChannel(entry)) {
    const auto& channel = RIVOzavApiClientState::get().sessionChannel;
    if (!channel) {
      Error e(kRIVOzavApiClientErrorDomain, kRIVOzavErrorNoSession,
              {{"NSLocalizedDescription", "There is no gateway session to open the reply."}});
      if (prepared.completion) prepared.completion(std::nullopt, e, nullptr, response, prepared.requestId);
      return;
    }
    Json envelope = reply ? *reply : Json(nullptr);
    // A String reply arrives as the body text inside a JSON string. It is parsed back into JSON so
    // the channel sees the envelope object, and it stays a string if it is not JSON.
    if (entry == EntryPoint::String && envelope.is_string())
      envelope = platform::parseJson(envelope.get_ref<const std::string&>()).value_or(envelope);
    const std::string text = platform::stringOf(body);
    // Dictionary completions go in the first completion slot of the channel call, and all others
    // go in the second.
    if (entry == EntryPoint::Dictionary)
      channel->handelEncryptedResponseWith(envelope, text, response, prepared.requestId, prepared.completion, nullptr);
    else
      channel->handelEncryptedResponseWith(envelope, text, response, prepared.requestId, nullptr, prepared.completion);
    return;
  }
  if (prepared.completion) prepared.completion(std::move(reply), std::nullopt, nullptr, response, prepared.requestId);
}

// If the body parses as JSON, attaches it to the error's userInfo. Then signals session expiry
// where it applies, logs the body and calls the completion with no reply.
void RIVOzavApiClient::onFailure(EntryPoint entry, const Prepared& prepared,
                                 std::optional<platform::HTTPResponse> response, const platform::Bytes& body,
                                 Error error) {
  std::optional<Json> parsed = body.empty() ? std::nullopt : platform::parseJson(platform::stringOf(body));
  if (parsed) error.userInfo[kRIVOzavResponseObjectKey] = platform::valueFromJson(*parsed);

  // A 419 or 403 on the gateway channel from the Dictionary entry point is broadcast as session
  // expiry. The authentication API renews the session on 419 and ends it on 403.
  if (entry == EntryPoint::Dictionary && onGatewayChannel() && response &&
      (response->statusCode == 419 || response->statusCode == 403)) {
    platform::NotificationCenter::defaultCenter().post(
        kDizRestExpiryNotification, {{kDizRestExpiryStatusKey, static_cast<int64_t>(response->statusCode)}});
  }

  // An error reply is made from a JSON object only.
  std::shared_ptr<RIVOzavErrorResponse> errorReply;
  if (!body.empty()) {
    if (parsed && parsed->is_object()) errorReply = RIVOzavErrorResponse::initWithValues(*parsed);
    // Non-JSON bodies are logged as raw text. String replies go to the file logger, and others go
    // to the platform log.
    std::string text = parsed ? loggable(*parsed) : platform::stringOf(body);
    if (entry == EntryPoint::String)
      RIVOZAV_LOG(kRIVOzavLogDebug, text);
    else
      platform::Log::write("zuzozev", text);
  }
  // On every failure the reply is logged as "(null)".
  logHTTPResponse(std::nullopt, prepared.request);
  if (prepared.completion) prepared.completion(std::nullopt, error, errorReply, response, prepared.requestId);
}
