/*
 * Runs the gateway handshake and keeps its secrets. The handshake has three steps: a seed request,
 * an authenticate request whose reply proves the gateway knows the network key, and a secret
 * exchange whose signed reply yields the gateway-side key and IV. Each step is a POST through the
 * shared REST client, and its callback calls the handler of the next step. Any missing or
 * unverifiable value ends in fail(), which clears the session in RIVOzavAuthConfig and reports
 * kFailed. The network and DHM keys are held here, and the computations that use them answer the
 * delegate interface the steps call through. An expiry notification from the reply handler either
 * renews the session with a fresh exchange or ends it.
 */
#include "mesh/client_restful/impl/RIVOzavAuthenticationApi.hpp"

#include "mesh/client_restful/impl/NSErrorStatusCode.hpp"
#include "mesh/client_restful/impl/RIVOzavApiClient.hpp"
#include "mesh/client_restful/impl/RIVOzavAuthConfig.hpp"
#include "mesh/client_restful/impl/RIVOzavBase64.hpp"
#include "mesh/client_restful/impl/RIVOzavConfig.hpp"
#include "mesh/client_restful/impl/RIVOzavFileLogger.hpp"
#include "mesh/client_restful/impl/RIVOzavGatewayCrypto.hpp"
#include "mesh/client_restful/impl/RIVOzavGatewaySessionChannel.hpp"
#include "mesh/client_restful/models/RIVOzavErrorResponse.hpp"
#include "platform/Crypto.hpp"
#include "platform/SecureClear.hpp"
#include "platform/Singletons.hpp"

using platform::Bytes;
using platform::Json;
namespace gw = rivozav_gateway;

namespace {

// Answers the decoded bytes of a JSON string. It answers nothing for a missing value, a non-string
// or undecodable text.
std::optional<Bytes> base64At(const Json* value) {
  if (!value || !value->is_string()) return std::nullopt;
  return rivozavBase64Decode(value->get_ref<const std::string&>());
}

std::string b64(const Bytes& bytes) { return rivozavBase64Encode(bytes); }

// Precondition: the seed holds at least length characters.
Bytes prefix(const std::string& seed, size_t length) { return Bytes(seed.begin(), seed.begin() + length); }

}  // namespace

RIVOzavAuthenticationApi& RIVOzavAuthenticationApi::sharedInstance() {
  return platform::ResettableSingleton<RIVOzavAuthenticationApi>::get();
}

// Observes session-expiry broadcasts for the life of this object and installs the gateway session
// channel that opens sealed replies.
RIVOzavAuthenticationApi::RIVOzavAuthenticationApi() {
  expiryObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      kDizRestExpiryNotification, [this](const platform::Notification& n) { sessionExpiryNotification(n); });
  RIVOzavApiClient::setSessionChannel(std::make_shared<RIVOzavGatewaySessionChannel>());
}

RIVOzavAuthenticationApi::~RIVOzavAuthenticationApi() {
  platform::NotificationCenter::defaultCenter().removeObserver(expiryObserver_);
}

// The delegate is held weakly, so the state changes even when no delegate is alive to hear it.
void RIVOzavAuthenticationApi::setState(int64_t state) {
  state_ = state;
  if (auto d = delegate_.lock()) d->notifyAuthenticationState(state);
}

void RIVOzavAuthenticationApi::fail() {
  RIVOZAV_LOG(kRIVOzavLogDebug, "Authentication failure");
  RIVOzavAuthConfig::sharedInstance().clearSession();
  setState(kFailed);
}

// Zeroes the held keys and the session, then sets kFailed without notifying the delegate, unlike
// fail().
void RIVOzavAuthenticationApi::forgetKeys() {
  platform::clearBytes(networkKey_);
  platform::clearBytes(dhmKey_);
  networkKey_.clear();
  dhmKey_.clear();
  seedReply_.reset();
  auto& auth = RIVOzavAuthConfig::sharedInstance();
  auth.clearSession();
  if (auth.authSeed) platform::clearText(*auth.authSeed);
  auth.authSeed.reset();
  state_ = kFailed;  // as before any start
}

// Returns false and changes nothing when any input is absent or empty. Otherwise it replaces both
// keys, clears the old session and counters, reports kInProgress and sends the seed request. The
// result arrives later through the delegate.
bool RIVOzavAuthenticationApi::startAuthentication(const std::optional<std::string>& deviceUUID,
                                                   const std::optional<std::string>& meshId,
                                                   std::optional<platform::ByteView> dhmKey,
                                                   std::optional<platform::ByteView> networkKey) {
  if (!deviceUUID || deviceUUID->empty() || !meshId || meshId->empty() || !dhmKey || dhmKey->empty() ||
      !networkKey || networkKey->empty())
    return false;
  platform::clearBytes(networkKey_);
  platform::clearBytes(dhmKey_);
  networkKey_.assign(networkKey->begin(), networkKey->end());
  dhmKey_.assign(dhmKey->begin(), dhmKey->end());
  auto& auth = RIVOzavAuthConfig::sharedInstance();
  auth.clearSession();
  auth.deviceUUID = *deviceUUID;
  auth.meshID = *meshId;
  auth.authSeed.reset();
  seedReply_.reset();
  auth.resetSequenceNumber();
  setState(kInProgress);
  // Transport errors are not looked at: a missing reply is enough for onSeed to fail.
  getAuthenticateionSeed(*deviceUUID, [this](int64_t, std::shared_ptr<RIVOzavAuthSeedResponse> reply,
                                             std::optional<platform::Error>, std::shared_ptr<RIVOzavErrorResponse>) {
    onSeed(reply);
  });
  return true;
}

void RIVOzavAuthenticationApi::onSeed(const std::shared_ptr<RIVOzavAuthSeedResponse>& reply) {
  // A seed reply without a usable "auth_seed" ends the handshake here.
  if (!reply || !base64At(reply->authSeed())) return fail();
  auto challenge = computationDelegate().challengeHashForAuthSeedResponse(*reply);
  // The challenge is built from the gateway seed and from the client seed that
  // getAuthenticateionSeed added to the reply.
  if (!challenge || !reply->authSeedResponse()) return fail();
  seedReply_ = reply;
  auto& auth = RIVOzavAuthConfig::sharedInstance();
  auth.authSeed = reply->authSeed()->get<std::string>();
  auto request = RIVOzavAuthenticateGatewayRequest::initWithDeviceUUID(auth.deviceUUID, *auth.meshID, *auth.authSeed,
                                                                      *reply->authSeedResponse(), *challenge);
  authenticateGateway(*request, [this](int64_t, std::shared_ptr<RIVOzavAuthenticateGatewayResponse> r,
                                       std::optional<platform::Error>, std::shared_ptr<RIVOzavErrorResponse>) {
    onAuthenticate(r);
  });
}

// The stored seed reply and mesh id must still be present. The CE side is then derived from the
// first client seed, and the exchange is sent with a newly made second seed.
void RIVOzavAuthenticationApi::onAuthenticate(const std::shared_ptr<RIVOzavAuthenticateGatewayResponse>& reply) {
  auto& auth = RIVOzavAuthConfig::sharedInstance();
  if (!reply || !seedReply_ || !auth.meshID) return fail();
  if (!computationDelegate().verifyChallengeForResponse(*reply, *seedReply_, *auth.meshID)) return fail();
  storeCE(clientSeed_);
  sendExchange(gw::makeClientSeed());
}

// Takes the CE IV and diversifier as prefixes of the seed's characters and derives the CE key from
// the diversifier. The key stays absent when the delegate's Base64 does not decode, and
// sendExchange then fails.
void RIVOzavAuthenticationApi::storeCE(const std::string& seed) {
  auto& auth = RIVOzavAuthConfig::sharedInstance();
  auth.initialVectorCE = prefix(seed, gw::kIVLength);
  auth.diversifierCE = prefix(seed, gw::kDiversifierLength);
  auth.sessionKeyCE = decodeBase64ToData(computationDelegate().sessionKeyForDiversifier(*auth.diversifierCE));
}

// Needs storeCE to have run first, because it reads the CE key, IV and diversifier. The request
// carries the gateway seed as stored, the second seed and the CE values in Base64, the CE hash,
// and a signature over all of them.
void RIVOzavAuthenticationApi::sendExchange(const std::string& seed2) {
  auto& auth = RIVOzavAuthConfig::sharedInstance();
  auto gatewaySeed = auth.authSeed ? rivozavBase64Decode(*auth.authSeed) : std::nullopt;
  if (!gatewaySeed || !auth.meshID || !auth.sessionKeyCE) return fail();
  // A renewal has no seed reply of its own: the stored seed stands for it.
  auto seed = RIVOzavAuthSeedResponse::initWithAuthSeed(Json(*auth.authSeed));
  auto hashText = computationDelegate().CEChallengeHashForAuthSeedResponse(*seed, seed2);
  // The hash is sent as the delegate's text but signed over its decoded bytes, so both must come
  // from the same answer.
  auto hash = hashText ? decodeBase64ToData(*hashText) : std::nullopt;
  if (!hash) return fail();
  const Bytes s2 = platform::bytesOf(seed2);
  const Bytes signature = gw::exchangeSignature(*auth.sessionKeyCE, auth.deviceUUID, *auth.meshID, *gatewaySeed, s2,
                                                *hash, *auth.initialVectorCE, *auth.diversifierCE);
  auto request = RIVOzavExchangeSecretRequest::initWithDeviceUUID(
      auth.deviceUUID, *auth.meshID, *auth.authSeed, b64(s2), *hashText, b64(*auth.initialVectorCE), b64(signature),
      b64(*auth.diversifierCE));
  exchangeSecret(*request, [this](int64_t, std::shared_ptr<RIVOzavExchangeSecretResponse> r,
                                  std::optional<platform::Error>, std::shared_ptr<RIVOzavErrorResponse>) {
    onExchange(r);
  });
}

// Checks the reply's signature with a key derived from the reply's own diversifier before storing
// anything from it. Only after the check passes is the session marked authenticated.
void RIVOzavAuthenticationApi::onExchange(const std::shared_ptr<RIVOzavExchangeSecretResponse>& reply) {
  if (!reply) return fail();
  auto diversifier = base64At(reply->diversifier());
  auto iv = base64At(reply->authMaskSeed());
  auto signature = base64At(reply->signature());
  // The IV fills the reply nonce after the 3 counter bytes: 9 bytes exactly.
  if (!diversifier || diversifier->empty() || !iv || iv->size() != gw::kIVLength || !signature) return fail();
  // An undecodable key becomes empty bytes, and the signature check runs with it.
  const Bytes key = decodeBase64ToData(computationDelegate().sessionKeyForDiversifier(*diversifier)).value_or(Bytes());
  if (!gw::sameBytes(gw::gatewaySignature(key, *diversifier, *iv), *signature)) {
    RIVOZAV_LOG(kRIVOzavLogDebug, "Signature not Matched");
    return fail();
  }
  auto& auth = RIVOzavAuthConfig::sharedInstance();
  auth.sessionKeyGateway = key;
  auth.diversifierGateway = *diversifier;
  auth.initialVectorGateway = *iv;
  auth.authenticated = true;
  RIVOZAV_LOG(kRIVOzavLogDebug, "Signature Matched");
  setState(kAuthenticated);
}

// Renews the session on the stored gateway seed and mesh id. The counters restart, a new CE side
// comes from a fresh seed, and the gateway side is replaced when the exchange reply verifies. It
// needs the DHM key, so it fails after forgetKeys.
void RIVOzavAuthenticationApi::reNewSession() {
  auto& auth = RIVOzavAuthConfig::sharedInstance();
  if (!auth.authSeed || !auth.meshID || dhmKey_.empty()) return fail();
  auth.resetSequenceNumber();
  const std::string seed2 = gw::makeClientSeed();
  storeCE(seed2);
  sendExchange(seed2);
}

// A notification without a readable status counts as 0 and changes nothing. A 403 ends the session
// with kExpired, and a 419 renews it.
void RIVOzavAuthenticationApi::sessionExpiryNotification(const platform::Notification& notification) {
  auto it = notification.userInfo.find(kDizRestExpiryStatusKey);
  const int64_t status = it == notification.userInfo.end() ? 0 : it->second.asInt().value_or(0);
  RIVOZAV_LOG(kRIVOzavLogDebug, "Authentication expired with status : " + std::to_string(status));
  if (status == 403) {
    RIVOzavAuthConfig::sharedInstance().clearSession();
    setState(kExpired);
  } else if (status == 419) {
    setState(kInProgress);
    reNewSession();
  }
}

// POSTs a JSON body to the authentication server with JSON request and reply types, through the
// client keyed by basePathAuth. The handler gets a reply object only for 200, 201, 202 or 204.
// Other success statuses such as 206 reach it with neither a reply nor an error, and a 204 with no
// body gives a null reply.
template <typename Reply>
int64_t RIVOzavAuthenticationApi::post(const std::string& path, const Json& body, Handler<Reply> handler) {
  const auto& config = RIVOzavConfig::sharedInstance();
  RIVOzavRequestInfo info;
  info.url = config.serverUrlAuth() + path;
  info.method = "POST";
  info.body = body;
  info.queryParameters = Json::object();
  info.headerParameters = platform::Headers{};
  info.requestContentType = "application/json";
  info.responseContentType = "application/json";
  return RIVOzavApiClient::sharedRestLibInstanceForURL(config.basePathAuth())
      .submitRequest(info, [handler](std::optional<Json> reply, std::optional<platform::Error> error,
                                     std::shared_ptr<RIVOzavErrorResponse> errorReply,
                                     std::optional<platform::HTTPResponse> response, int64_t id) {
        const long status = response ? response->statusCode : 0;
        if (error) {
          // The error's own status: a refused connection has no response to read one from.
          RIVOZAV_LOG(kRIVOzavLogDebug, "Error received with status " + std::to_string(statusCode(*error)) +
                                            " and description : " + error->localizedDescription());
          return handler(id, nullptr, error, errorReply);
        }
        if (status != 200 && status != 201 && status != 202 && status != 204) {
          RIVOZAV_LOG(kRIVOzavLogDebug,
                      "Error received with status " + std::to_string(status) + " and description : (null)");
          return handler(id, nullptr, std::nullopt, errorReply);
        }
        RIVOZAV_LOG(kRIVOzavLogDebug, "Success with status " + std::to_string(status));
        handler(id, reply ? Reply::initWithValues(*reply) : nullptr, std::nullopt, nullptr);
      });
}

// Before the caller's handler runs, a reply with a string auth_seed gets a fresh client seed, kept
// in clientSeed_ and stored into the reply as Base64. onAuthenticate later derives the CE side
// from that same seed.
int64_t RIVOzavAuthenticationApi::getAuthenticateionSeed(const std::string& deviceUUID,
                                                         Handler<RIVOzavAuthSeedResponse> handler) {
  return post<RIVOzavAuthSeedResponse>(
      "/random/device/" + deviceUUID, Json::object(),
      [this, handler](int64_t id, std::shared_ptr<RIVOzavAuthSeedResponse> reply, std::optional<platform::Error> e,
                      std::shared_ptr<RIVOzavErrorResponse> er) {
        if (reply && reply->authSeed() && reply->authSeed()->is_string()) {
          clientSeed_ = gw::makeClientSeed();
          reply->setAuthSeedResponse(b64(platform::bytesOf(clientSeed_)));
        }
        if (handler) handler(id, reply, e, er);
      });
}

int64_t RIVOzavAuthenticationApi::authenticateGateway(const RIVOzavAuthenticateGatewayRequest& request,
                                                      Handler<RIVOzavAuthenticateGatewayResponse> handler) {
  return post<RIVOzavAuthenticateGatewayResponse>("/authenticate", request.asDictionary(), std::move(handler));
}

int64_t RIVOzavAuthenticationApi::exchangeSecret(const RIVOzavExchangeSecretRequest& request,
                                                 Handler<RIVOzavExchangeSecretResponse> handler) {
  return post<RIVOzavExchangeSecretResponse>("/secrets/exchange", request.asDictionary(), std::move(handler));
}

// --- The computations ------------------------------------------------------------------------

Bytes RIVOzavAuthenticationApi::hmacWithKey(platform::ByteView key, platform::ByteView data) {
  return platform::crypto::hmacSha256(key, data);
}

std::string RIVOzavAuthenticationApi::generateSessionKeyWithSecret(platform::ByteView secret,
                                                                   platform::ByteView diversifier) {
  return b64(gw::sessionKey(secret, diversifier));
}

// Depends on networkKey_, so after forgetKeys it works from empty bytes.
Bytes RIVOzavAuthenticationApi::getMeshIdChallengeKey(platform::ByteView seed) const {
  return gw::challengeKey(networkKey_, seed);
}

// Answers the decoded bytes as text, or nothing when the text is not Base64.
std::optional<std::string> RIVOzavAuthenticationApi::decodeBase64(const std::string& text) {
  auto bytes = rivozavBase64Decode(text);
  if (!bytes) return std::nullopt;
  return platform::stringOf(*bytes);
}

std::optional<Bytes> RIVOzavAuthenticationApi::decodeBase64ToData(const std::string& text) {
  return rivozavBase64Decode(text);
}

// Both the gateway seed and the client seed must decode. The result is Base64.
std::optional<std::string> RIVOzavAuthenticationApi::challengeHashForAuthSeedResponse(
    const RIVOzavAuthSeedResponse& seed) {
  auto gatewaySeed = base64At(seed.authSeed());
  auto clientSeed = seed.authSeedResponse() ? decodeBase64ToData(*seed.authSeedResponse()) : std::nullopt;
  if (!gatewaySeed || !clientSeed) return std::nullopt;
  return b64(gw::challenge(getMeshIdChallengeKey(*gatewaySeed), *clientSeed));
}

// All five inputs must be readable, or the answer is false. The expected response is compared with
// the received one by sameBytes.
bool RIVOzavAuthenticationApi::verifyChallengeForResponse(const RIVOzavAuthenticateGatewayResponse& response,
                                                          const RIVOzavAuthSeedResponse& seed,
                                                          const std::string& meshId) {
  auto mesh = gw::parseUuid(meshId);
  auto gatewaySeed = base64At(seed.authSeed());
  auto clientSeed = seed.authSeedResponse() ? decodeBase64ToData(*seed.authSeedResponse()) : std::nullopt;
  auto maskSeed = base64At(response.authMaskSeed());
  auto received = base64At(response.response());
  if (!mesh || !gatewaySeed || !clientSeed || !maskSeed || !received) return false;
  const Bytes expected =
      gw::expectedResponse(*mesh, getMeshIdChallengeKey(*gatewaySeed), *gatewaySeed, *clientSeed, *maskSeed);
  return gw::sameBytes(expected, *received);
}

// Uses dhmKey_ as the secret, so the keys of both directions come from the same DHM key and differ
// only by diversifier.
std::string RIVOzavAuthenticationApi::sessionKeyForDiversifier(platform::ByteView diversifier) {
  return generateSessionKeyWithSecret(dhmKey_, diversifier);
}

// Hashes the decoded gateway seed, the DHM key and the second seed's text bytes. Answers nothing
// when the stored seed does not decode.
std::optional<std::string> RIVOzavAuthenticationApi::CEChallengeHashForAuthSeedResponse(
    const RIVOzavAuthSeedResponse& seed, const std::string& authSeed2) {
  auto gatewaySeed = base64At(seed.authSeed());
  if (!gatewaySeed) return std::nullopt;
  return b64(gw::ceIdHash(*gatewaySeed, dhmKey_, platform::bytesOf(authSeed2)));
}
