/*
 * Seals plain pipeline requests into session envelopes and opens the gateway's sealed replies.
 * formEncryptedRequest turns a request into an inner JSON object through innerRequest, which uses
 * innerURL to drop the server prefixes. It seals the compact text with the phone's session key, IV
 * and the next sequence number, then posts {"Body", "SequenceNumber"} to sessionURL.
 * handelEncryptedResponseWith checks an envelope's number against the window in RIVOzavAuthConfig,
 * opens the body with the gateway's key and IV, and records the number only after the tag
 * verifies. It then rebuilds an HTTP response from the inner status, headers and body; both
 * directions read and update that one shared session state.
 */
#include "mesh/client_restful/impl/RIVOzavGatewaySessionChannel.hpp"

#include "mesh/client_restful/impl/RIVOzavAuthConfig.hpp"
#include "mesh/client_restful/impl/RIVOzavBase64.hpp"
#include "mesh/client_restful/impl/RIVOzavConfig.hpp"
#include "mesh/client_restful/impl/RIVOzavFileLogger.hpp"
#include "mesh/client_restful/impl/RIVOzavGatewayCrypto.hpp"
#include "mesh/client_restful/models/RIVOzavErrorResponse.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/RunLoop.hpp"

using platform::Bytes;
using platform::Error;
using platform::Json;

namespace {

// Both sealing and opening require this, so a session that loses its authentication or its keys
// stops traffic in both directions.
bool sessionOpen() {
  const auto& auth = RIVOzavAuthConfig::sharedInstance();
  return auth.authenticated && auth.hasKeys();
}

// Removes `prefix` when the text starts with it as a whole path segment.
void stripSegment(std::string& path, std::string_view prefix) {
  // rfind at position 0 matches only at the start, so "/x/cgi-bin/a" is left as it is.
  if (path.rfind(prefix, 0) != 0) return;
  // The prefix must end at a segment boundary: "/cgi-binx/a" keeps it, while "/cgi-bin",
  // "/cgi-bin/a" and "/cgi-bin?q=1" lose it.
  if (path.size() == prefix.size() || path[prefix.size()] == '/' || path[prefix.size()] == '?')
    path.erase(0, prefix.size());
}

// Errors made here have an empty domain and carry the text under NSLocalizedDescription.
Error channelError(long long code, const std::string& description) {
  return Error("", code, {{"NSLocalizedDescription", description}});
}

// Only these four statuses count as success; any other, 203 or a 3xx included, takes the failure
// path at the end of handelEncryptedResponseWith.
bool isSuccess(int64_t status) { return status == 200 || status == 201 || status == 202 || status == 204; }

}  // namespace

void rivozavPostExpiry(int64_t status) {
  platform::NotificationCenter::defaultCenter().post(kDizRestExpiryNotification, {{kDizRestExpiryStatusKey, status}});
}

std::string RIVOzavGatewaySessionChannel::innerURL(const std::string& absoluteURL) {
  std::string rest = absoluteURL;
  // Only a URL with a scheme loses its host and port; a relative path is taken as it stands.
  if (auto scheme = rest.find("://"); scheme != std::string::npos) {
    auto pathStart = rest.find_first_of("/?#", scheme + 3);
    rest = pathStart == std::string::npos ? "/" : rest.substr(pathStart);
  }
  // The fragment is cut before the prefixes are checked; with no "#" find returns npos and the
  // whole text is kept.
  rest = rest.substr(0, rest.find('#'));
  // Applied in this order, so "/cgi-bin/zuzozev/session" becomes "/zuzozev/session" and then
  // "/session".
  stripSegment(rest, "/cgi-bin");
  stripSegment(rest, "/zuzozev");
  // Stripping can leave nothing or only a query: "/cgi-bin/zuzozev?x=1" becomes "?x=1" and then
  // "/?x=1".
  if (rest.empty() || rest.front() == '?') rest.insert(0, "/");
  return rest;
}

Json RIVOzavGatewaySessionChannel::innerRequest(const platform::URLRequest& request) {
  Json inner = Json::object();
  inner["url"] = innerURL(request.url);
  inner["method"] = request.method;
  // An empty body leaves out the "body" key; an octet-stream body goes as Base64 text, any other
  // body as its text.
  if (!request.body.empty()) {
    auto type = request.headers.find("Content-Type");
    if (type != request.headers.end() && type->second == kRIVOzavOctetStream)
      inner["body"] = rivozavBase64Encode(request.body);
    else
      inner["body"] = platform::stringOf(request.body);
  }
  if (!request.headers.empty()) {
    Json header = Json::array();
    // Each header becomes a one-pair object, as in [{"Accept":"application/json"}], the same shape
    // the reply path reads back.
    for (const auto& [name, value] : request.headers) header.push_back(Json{{name, value}});
    inner["header"] = std::move(header);
  }
  return inner;
}

std::string RIVOzavGatewaySessionChannel::sessionURL() {
  const auto& config = RIVOzavConfig::sharedInstance();
  // An empty port setting leaves out the colon and uses the scheme's default port.
  const std::string port = config.portAuth().empty() ? "" : ":" + config.portAuth();
  return config.uriSchemeAuth() + "://" + config.hostAuth() + port + "/cgi-bin/zuzozev/session/" +
         RIVOzavAuthConfig::sharedInstance().deviceUUID;
}

std::optional<platform::URLRequest> RIVOzavGatewaySessionChannel::formEncryptedRequest(
    const platform::URLRequest& request) {
  auto& auth = RIVOzavAuthConfig::sharedInstance();
  if (!sessionOpen()) {
    RIVOZAV_LOG(kRIVOzavLogDebug, "No authenticated gateway session: the request is not sent");
    return std::nullopt;
  }
  // Checked before a number is taken, so a refused request consumes none.
  if (auth.sequenceNumberCE() >= rivozav_gateway::kLargestSequenceNumber) {
    // The nonce counter would wrap under the same key: renew first.
    RIVOZAV_LOG(kRIVOzavLogDebug, "The session's nonce counter has run out: renewing the session");
    // Posted through the main run loop, so observers of the renewal run after this call has
    // returned none.
    platform::RunLoop::main().post([] { rivozavPostExpiry(419); });
    return std::nullopt;
  }
  // Indent -1 gives compact text; the replace handler substitutes invalid UTF-8 instead of
  // throwing.
  const std::string text = innerRequest(request).dump(-1, ' ', false, Json::error_handler_t::replace);
  // The same number goes into the nonce and, in the clear, into the envelope, where the gateway
  // reads it to rebuild that nonce.
  const int64_t number = auth.nextSequenceNumber();
  auto sealed = rivozav_gateway::seal(*auth.sessionKeyCE, number, *auth.initialVectorCE, platform::bytesOf(text));
  if (!sealed) return std::nullopt;
  const Json envelope = {{"Body", rivozavBase64Encode(*sealed)}, {"SequenceNumber", number}};

  platform::URLRequest out;
  out.method = "POST";
  out.url = sessionURL();
  out.headers["Content-Type"] = "application/json";
  out.headers["Accept"] = "application/json";
  out.body = platform::bytesOf(envelope.dump());
  // Only the timeout carries over; the original method, URL, headers and body travel inside the
  // sealed text.
  out.timeoutInterval = request.timeoutInterval;
  return out;
}

void RIVOzavGatewaySessionChannel::handelEncryptedResponseWith(const Json& envelope, const std::string& receivedText,
                                                               const platform::HTTPResponse& response,
                                                               int64_t requestId, RIVOzavCompletion completionBlock,
                                                               RIVOzavCompletion deleteCompletionBlock) {
  // The dictionary handler wins; the delete handler is used only without one, and with neither the
  // envelope is not read and no number is recorded.
  RIVOzavCompletion deliver = completionBlock ? completionBlock : deleteCompletionBlock;
  if (!deliver) return;
  auto fail = [&](Error error, std::optional<platform::HTTPResponse> r,
                  std::shared_ptr<RIVOzavErrorResponse> errorReply = nullptr) {
    deliver(std::nullopt, std::move(error), std::move(errorReply), std::move(r), requestId);
  };

  // Both keys must be present with the right types, or the call fails before any session state is
  // read.
  const Json* number = envelope.is_object() && envelope.contains("SequenceNumber") ? &envelope["SequenceNumber"]
                                                                                     : nullptr;
  const Json* body = envelope.is_object() && envelope.contains("Body") ? &envelope["Body"] : nullptr;
  if (!number || !number->is_number_integer() || !body || !body->is_string())
    return fail(channelError(0, "The gateway's reply is not a session envelope."), response);
  const int64_t n = number->get<int64_t>();

  auto& auth = RIVOzavAuthConfig::sharedInstance();
  // The window is checked before opening, but acceptGatewayNumber runs only after the tag
  // verifies, so an envelope that fails to open never moves the window.
  switch (auth.checkGatewayNumber(n)) {
    case RIVOzavAuthConfig::Acceptance::OutsideWindow:
      RIVOZAV_LOG(kRIVOzavLogDebug, "Wrong sequence number expected : " +
                                        std::to_string(auth.sequenceNumberGateway() + 1) +
                                        ", but received : " + std::to_string(n));
      // Outside the window the session expiry is posted and the call fails with 419; a repeated
      // number fails with code 0 and posts nothing.
      rivozavPostExpiry(419);
      return fail(channelError(419, "The gateway's sequence number is outside the window."), response);
    case RIVOzavAuthConfig::Acceptance::Repeated:
      return fail(channelError(0, "The gateway's sequence number was accepted before."), response);
    case RIVOzavAuthConfig::Acceptance::Accepted:
      break;
  }
  // Checked before the stored keys and IVs are dereferenced below.
  if (!sessionOpen()) return fail(channelError(0, "There is no authenticated gateway session."), response);
  auto sealed = rivozavBase64Decode(body->get_ref<const std::string&>());
  // A body shorter than the 4-byte tag cannot hold one and is refused before opening.
  if (!sealed || sealed->size() < rivozav_gateway::kTagLength)
    return fail(channelError(0, "The gateway's sealed body is malformed."), response);
  // The envelope's own number rebuilds the nonce, so a number altered in the clear makes the tag
  // fail.
  auto plain = rivozav_gateway::open(*auth.sessionKeyGateway, n, *auth.initialVectorGateway, *sealed);
  if (!plain) return fail(channelError(0, "The gateway's sealed body does not verify."), response);
  auth.acceptGatewayNumber(n);

  // The number is already recorded, so an unreadable inner reply still uses it up.
  auto inner = platform::parseJson(platform::stringOf(*plain));
  if (!inner || !inner->is_object() || !inner->contains("status") || !(*inner)["status"].is_number_integer())
    return fail(channelError(0, "The gateway's inner reply cannot be read."), response);
  const int64_t status = (*inner)["status"].get<int64_t>();
  platform::Headers headers;
  // Entries that are not objects and values that are not strings are skipped; a later field of the
  // same name overwrites an earlier one.
  if (inner->contains("header") && (*inner)["header"].is_array())
    for (const Json& field : (*inner)["header"])
      if (field.is_object())
        for (auto it = field.begin(); it != field.end(); ++it)
          if (it.value().is_string()) headers[it.key()] = it.value().get<std::string>();
  const Json* innerBody = inner->contains("body") && (*inner)["body"].is_string() ? &(*inner)["body"] : nullptr;

  if (isSuccess(status)) {
    // Status and headers come from the inner reply, the URL from the outer HTTP response.
    platform::HTTPResponse rebuilt{static_cast<long>(status), headers, response.url};
    auto type = headers.find("Content-Type");
    // An octet-stream success delivers {"content": bytes}; a missing or non-Base64 body fails with
    // 500 and no response.
    if (type != headers.end() && type->second == kRIVOzavOctetStream) {
      auto bytes = innerBody ? rivozavBase64Decode(innerBody->get_ref<const std::string&>()) : std::nullopt;
      if (!bytes) {
        RIVOZAV_LOG(kRIVOzavLogDebug, "File Response can not be decoded from base 64");
        return fail(channelError(500, "File Response can not be decoded from base 64"), std::nullopt);
      }
      return deliver(Json{{"content", Json::binary(std::move(*bytes))}}, std::nullopt, nullptr, rebuilt, requestId);
    }
    // The string handler is given the HTTP reply's text as received, the
    // dictionary handler the inner body read as JSON.
    if (!completionBlock) return deliver(Json(receivedText), std::nullopt, nullptr, rebuilt, requestId);
    std::optional<Json> reply;
    // A success without a body, or with one that is not JSON, delivers no reply and no error.
    if (innerBody) reply = platform::parseJson(innerBody->get_ref<const std::string&>());
    return deliver(std::move(reply), std::nullopt, nullptr, rebuilt, requestId);
  }

  // Only 403 and 419 post the expiry; any other failing status only reaches the handler.
  if (status == 403 || status == 419) rivozavPostExpiry(status);
  Error error("", status);
  std::shared_ptr<RIVOzavErrorResponse> errorReply;
  if (innerBody) {
    if (auto parsed = platform::parseJson(innerBody->get_ref<const std::string&>())) {
      // Any parsed body is kept in the error's user information; only a JSON object also becomes a
      // typed error reply.
      error.userInfo[kRIVOzavResponseObjectKey] = platform::valueFromJson(*parsed);
      if (parsed->is_object()) errorReply = RIVOzavErrorResponse::initWithValues(*parsed);
    }
  }
  // Failures carry the outer HTTP response, not one rebuilt from the inner reply.
  fail(std::move(error), response, std::move(errorReply));
}
