// The gateway handshake against the simulated gateway: states, stored
// session, every way it fails, and renewal and expiry.
#include <gtest/gtest.h>

#include "ApiClientFixture.hpp"
#include "GatewayFixture.hpp"
#include "mesh/client_restful/impl/RIVOzavAuthConfig.hpp"
#include "mesh/client_restful/impl/RIVOzavBase64.hpp"
#include "mesh/client_restful/impl/RIVOzavGatewayCrypto.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/URLSession.hpp"
#include "support/CapturedLog.hpp"
#include "support/RefusingPort.hpp"

namespace {

using rest_test::GatewayTest;
using rest_test::settleUntil;
using States = std::vector<int64_t>;

class Handshake : public GatewayTest {
 protected:
  // The client registered for the CNC URL is used, so the request takes the gateway channel; it
  // waits for exactly one outcome.
  std::shared_ptr<rest_test::Outcome> call(const std::string& path) {
    RIVOzavRequestInfo info;
    info.url = RIVOzavConfig::sharedInstance().serverUrlCNC() + path;
    info.responseContentType = "application/json";
    auto o = std::make_shared<rest_test::Outcome>();
    RIVOzavApiClient::sharedRestLibInstanceForURL(RIVOzavConfig::sharedInstance().serverUrlCNC())
        .getResponseDictionaryFromRequest(info, rest_test::recordInto(o));
    EXPECT_TRUE(settleUntil([&] { return o->calls > 0; }));
    return o;
  }
};

// State 2 is reported synchronously inside start(), before any reply; success leaves two 16-byte
// session keys and the phone id as the device UUID.
TEST_F(Handshake, CompletesAndTheFirstSealedRequestCarriesNumberOne) {
  gateway().on("GET", "/cnc/ping", {200, R"({"pong":true})"});
  ASSERT_TRUE(start());
  EXPECT_EQ(states(), States{2});  // told before any reply
  ASSERT_TRUE(settlesIn(1));
  EXPECT_EQ(states(), (States{2, 1}));
  auto& auth = RIVOzavAuthConfig::sharedInstance();
  EXPECT_TRUE(auth.authenticated);
  EXPECT_EQ(auth.sessionKeyCE->size(), 16u);
  EXPECT_EQ(auth.sessionKeyGateway->size(), 16u);
  EXPECT_EQ(auth.deviceUUID, rest_test::kPhoneId);

  auto o = call("/ping");
  ASSERT_EQ(o->calls, 1);
  ASSERT_FALSE(o->error) << o->error->localizedDescription();
  EXPECT_EQ(*o->reply, platform::Json::parse(R"({"pong":true})"));
  // After one sealed request and its reply, both sequence numbers stand at 1.
  EXPECT_EQ(auth.sequenceNumberCE(), 1);
  EXPECT_EQ(auth.sequenceNumberGateway(), 1);
  auto requests = gateway().requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests[0].sealed);
  EXPECT_EQ(requests[0].url, "/cnc/ping");
}

// The CE IV is 9 bytes and the diversifier matches its start; as a seed has a dash at index 8,
// only the first eight bytes are checked as hex characters.
TEST_F(Handshake, TheCEIVAndDiversifierAreTheClientSeedsFirstBytes) {
  ASSERT_TRUE(start());
  ASSERT_TRUE(settlesIn(1));
  auto& auth = RIVOzavAuthConfig::sharedInstance();
  ASSERT_EQ(auth.initialVectorCE->size(), 9u);
  // Both come from one 16-character seed of a UUID's text form.
  EXPECT_TRUE(std::equal(auth.diversifierCE->begin(), auth.diversifierCE->end(), auth.initialVectorCE->begin()));
  EXPECT_TRUE(std::all_of(auth.initialVectorCE->begin(), auth.initialVectorCE->begin() + 8,
                          [](uint8_t c) { return std::isxdigit(c); }));
}

// RFC 4231 test case 2 and RFC 4648 texts.
TEST(AuthComputations, HmacAndBase64FollowTheirStandards) {
  using Api = RIVOzavAuthenticationApi;
  // The expected value is the known HMAC-SHA-256 result; decodeBase64 returns text and
  // decodeBase64ToData bytes, and both refuse unpadded text or foreign characters.
  EXPECT_EQ(platform::toHex(Api::hmacWithKey(platform::bytesOf("Jefe"), platform::bytesOf("what do ya want for nothing?"))),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  EXPECT_EQ(Api::decodeBase64("aGVsbG8="), "hello");
  EXPECT_EQ(Api::decodeBase64ToData("AAH/"), (platform::Bytes{0x00, 0x01, 0xFF}));
  EXPECT_FALSE(Api::decodeBase64("aGVsbG8"));
  EXPECT_FALSE(Api::decodeBase64ToData("@@@@"));
}

// The keys and proofs the handshake used are those the named computations
// give, each an HMAC of the inputs in the order the gateway expects.
TEST_F(Handshake, TheNamedComputationsAreTheOnesTheHandshakeUsed) {
  using Api = RIVOzavAuthenticationApi;
  ASSERT_TRUE(start());
  ASSERT_TRUE(settlesIn(1));
  auto& api = Api::sharedInstance();
  auto& auth = RIVOzavAuthConfig::sharedInstance();
  const auto& dhmKey = gateway().options().dhmKey;
  const auto concat = [](platform::Bytes a, const platform::Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const auto first16 = [](const platform::Bytes& b) { return platform::Bytes(b.begin(), b.begin() + 16); };
  const auto last16 = [](const platform::Bytes& b) { return platform::Bytes(b.end() - 16, b.end()); };

  // The CE session key is the first 16 bytes of HMAC(dhmKey, label 1 ‖ diversifier); the named
  // helpers return it in Base64.
  const std::string ceKey = api.sessionKeyForDiversifier(*auth.diversifierCE);
  EXPECT_EQ(ceKey, Api::generateSessionKeyWithSecret(dhmKey, *auth.diversifierCE));
  EXPECT_EQ(Api::decodeBase64ToData(ceKey), auth.sessionKeyCE);
  EXPECT_EQ(*auth.sessionKeyCE,
            first16(Api::hmacWithKey(dhmKey, concat(rivozav_gateway::label(1), *auth.diversifierCE))));

  // The gateway's seed is stored in Base64; the mesh-id challenge key is HMAC(network key, seed ‖
  // label 2).
  const platform::Bytes sg = *rivozavBase64Decode(*auth.authSeed);
  EXPECT_EQ(api.getMeshIdChallengeKey(sg),
            Api::hmacWithKey(gateway().options().networkKey, concat(sg, rivozav_gateway::label(2))));

  // A fixed client value sc makes the proofs computable here: the challenge hash is the last 16
  // bytes of HMAC(challenge key, label 3 ‖ sc), in Base64.
  auto seed = RIVOzavAuthSeedResponse::initWithAuthSeed(platform::Json(*auth.authSeed));
  const std::string sc = "0123456789abcdef";
  seed->setAuthSeedResponse(rivozavBase64Encode(platform::bytesOf(sc)));
  EXPECT_EQ(api.challengeHashForAuthSeedResponse(*seed),
            rivozavBase64Encode(last16(Api::hmacWithKey(
                api.getMeshIdChallengeKey(sg), concat(rivozav_gateway::label(3), platform::bytesOf(sc))))));
  // The CE proof keys HMAC with k = HMAC(seed, label 5 ‖ dhmKey) over label 6 ‖ sc, again keeping
  // the last 16 bytes.
  const platform::Bytes k = Api::hmacWithKey(sg, concat(rivozav_gateway::label(5), dhmKey));
  EXPECT_EQ(api.CEChallengeHashForAuthSeedResponse(*seed, sc),
            rivozavBase64Encode(last16(Api::hmacWithKey(k, concat(rivozav_gateway::label(6), platform::bytesOf(sc))))));

  // The gateway's proof for this seed is accepted, one changed byte is not.
  auto meshId = *rivozav_gateway::parseUuid(rest_test::kMeshId);
  const platform::Bytes mask(16, 0x42);
  // The proof is built from the mesh id's 16 bytes, the challenge key, the seed, sc and a mask; it
  // must be accepted as it is and refused after a one-bit change or with a mesh id that does not
  // parse as a UUID.
  platform::Bytes proof = rivozav_gateway::expectedResponse(meshId, api.getMeshIdChallengeKey(sg), sg,
                                                            platform::bytesOf(sc), mask);
  auto reply = RIVOzavAuthenticateGatewayResponse::initWithAuthMaskSeed(platform::Json(rivozavBase64Encode(mask)),
                                                                        platform::Json(rivozavBase64Encode(proof)));
  EXPECT_TRUE(api.verifyChallengeForResponse(*reply, *seed, rest_test::kMeshId));
  proof[0] ^= 1;
  reply->setResponse(platform::Json(rivozavBase64Encode(proof)));
  EXPECT_FALSE(api.verifyChallengeForResponse(*reply, *seed, rest_test::kMeshId));
  EXPECT_FALSE(api.verifyChallengeForResponse(*reply, *seed, "not-a-uuid"));
}

// A missing DHM key or an empty mesh id makes start return false at once: no state is reported and
// no seed request is sent.
TEST_F(Handshake, AStartWithAMissingValueChangesNothing) {
  auto& api = RIVOzavAuthenticationApi::sharedInstance();
  EXPECT_FALSE(api.startAuthentication(rest_test::kPhoneId, rest_test::kMeshId, std::nullopt,
                                       gateway().options().networkKey));
  EXPECT_FALSE(api.startAuthentication(rest_test::kPhoneId, "", gateway().options().dhmKey,
                                       gateway().options().networkKey));
  drain();
  EXPECT_TRUE(states().empty());
  EXPECT_EQ(gateway().handshakeCount("seed"), 0);
}

// Each fault is set for one handshake and then cleared; only wrongSignature gets as far as the
// exchange step, so over the three runs the gateway counts exactly one exchange.
TEST_F(Handshake, EachFailureEndsInStateZeroWithTheSessionCleared) {
  struct Case {
    sim::GatewayFault fault;
    int exchanges;
  };
  const Case cases[] = {{sim::GatewayFault::noAuthSeed, 0},
                        {sim::GatewayFault::wrongResponse, 0},
                        {sim::GatewayFault::wrongSignature, 1}};
  for (const Case& c : cases) {
    states().clear();
    gateway().setFault(c.fault, true);
    ASSERT_TRUE(start());
    EXPECT_TRUE(settlesIn(0)) << static_cast<int>(c.fault);
    EXPECT_EQ(states(), (States{2, 0}));
    EXPECT_FALSE(RIVOzavAuthConfig::sharedInstance().authenticated);
    EXPECT_FALSE(RIVOzavAuthConfig::sharedInstance().sessionKeyGateway);
    EXPECT_FALSE(RIVOzavAuthConfig::sharedInstance().sessionKeyCE);
    gateway().setFault(c.fault, false);
  }
  EXPECT_EQ(gateway().handshakeCount("exchange"), 1);
}

// This mesh id passes the start checks, so start returns true, but the handshake then fails and
// ends in state 0.
TEST_F(Handshake, AMeshIdThatIsNoUuidFails) {
  ASSERT_TRUE(RIVOzavAuthenticationApi::sharedInstance().startAuthentication(
      rest_test::kPhoneId, "mesh-1", gateway().options().dhmKey, gateway().options().networkKey));
  EXPECT_TRUE(settlesIn(0));
}

TEST_F(Handshake, AnUnreachableSecurityServerFails) {
  // Nothing accepts connections on this port, so the seed request fails to connect and no response
  // status exists.
  razad_test::RefusingPort refusing;
  RIVOzavConfig::sharedInstance().setServerUrl(kRIVOzavServerAuth, "http", "127.0.0.1", std::to_string(refusing.port()),
                                               "/cgi-bin/zuzozev/security", kRIVOzavChannelGateway);
  razad_test::CapturedLog log;
  ASSERT_TRUE(start());
  EXPECT_TRUE(settlesIn(0));
  EXPECT_EQ(states(), (States{2, 0}));
  // The failure line carries the error's status (the refused connection's
  // code, there being no response), never a response status of 0.
  EXPECT_TRUE(log.contains("Error received with status " + std::to_string(platform::URLError::kCannotConnectToHost) +
                           " and description : "));
  EXPECT_FALSE(log.contains("Error received with status 0 "));
}

// A 419 inside a sealed reply fails that call with code 419 and renews through one more exchange
// without a new seed or authenticate step, giving a new key and counters that restart.
TEST_F(Handshake, InnerStatus419RenewsWithOneExchange) {
  gateway().on("GET", "/cnc/ping", {200, R"({"pong":true})"});
  ASSERT_TRUE(start());
  ASSERT_TRUE(settlesIn(1));
  const auto oldKey = *RIVOzavAuthConfig::sharedInstance().sessionKeyCE;
  gateway().overrideNextInnerStatus(419);
  auto o = call("/ping");
  ASSERT_TRUE(o->error);
  EXPECT_EQ(o->error->code, 419);
  EXPECT_TRUE(settleUntil([&] { return states().size() >= 4; }));
  EXPECT_EQ(states(), (States{2, 1, 2, 1}));
  EXPECT_EQ(RIVOzavAuthenticationApi::sharedInstance().getAuthenticationState(), 1);
  EXPECT_EQ(gateway().handshakeCount("seed"), 1);
  EXPECT_EQ(gateway().handshakeCount("authenticate"), 1);
  EXPECT_EQ(gateway().handshakeCount("exchange"), 2);
  EXPECT_NE(*RIVOzavAuthConfig::sharedInstance().sessionKeyCE, oldKey);
  auto again = call("/ping");
  EXPECT_FALSE(again->error);
  EXPECT_EQ(RIVOzavAuthConfig::sharedInstance().sequenceNumberCE(), 1);  // counters restarted
}

// A 403 ends the session with state 3 and no renewal; later calls fail locally with
// kRIVOzavErrorNoSession and never reach the gateway, which keeps only the first request.
TEST_F(Handshake, InnerStatus403ExpiresAndLaterRequestsAreNotSent) {
  gateway().on("GET", "/cnc/ping", {200, R"({"pong":true})"});
  ASSERT_TRUE(start());
  ASSERT_TRUE(settlesIn(1));
  gateway().overrideNextInnerStatus(403);
  auto o = call("/ping");
  EXPECT_EQ(o->error->code, 403);
  drain();
  EXPECT_EQ(states(), (States{2, 1, 3}));
  EXPECT_FALSE(RIVOzavAuthConfig::sharedInstance().authenticated);
  EXPECT_EQ(gateway().handshakeCount("exchange"), 1);
  auto refused = call("/ping");
  ASSERT_TRUE(refused->error);
  EXPECT_EQ(refused->error->code, kRIVOzavErrorNoSession);
  EXPECT_EQ(gateway().requests().size(), 1u);
}

// The sign-out: the session ends and the keys the handshake was started with
// go, so nothing is sealed for the gateway and no renewal can start again.
TEST_F(Handshake, ForgettingTheKeysEndsTheSessionAndNoRenewalCanFollow) {
  gateway().on("GET", "/cnc/ping", {200, R"({"pong":true})"});
  ASSERT_TRUE(start());
  ASSERT_TRUE(settlesIn(1));
  // forgetKeys clears the session, the keys and the seed and leaves the state kFailed;
  // reNewSession then has nothing to renew with, so no exchange or request reaches the gateway.
  RIVOzavAuthenticationApi::sharedInstance().forgetKeys();
  auto& auth = RIVOzavAuthConfig::sharedInstance();
  EXPECT_FALSE(auth.authenticated);
  EXPECT_FALSE(auth.hasKeys());
  EXPECT_FALSE(auth.authSeed);
  EXPECT_EQ(RIVOzavAuthenticationApi::sharedInstance().getAuthenticationState(), RIVOzavAuthenticationApi::kFailed);
  auto refused = call("/ping");
  ASSERT_TRUE(refused->error);
  EXPECT_EQ(refused->error->code, kRIVOzavErrorNoSession);
  RIVOzavAuthenticationApi::sharedInstance().reNewSession();
  drain();
  EXPECT_EQ(gateway().handshakeCount("exchange"), 1) << "no renewal without the keys";
  EXPECT_TRUE(gateway().requests().empty());
}

// A reply with a broken tag, or one too short to hold a tag, fails with code 0 and is not counted,
// so the gateway number stays 0; the session survives, so a later call succeeds.
TEST_F(Handshake, BrokenRepliesOfTheGatewayFailTheCall) {
  gateway().on("GET", "/cnc/ping", {200, R"({"pong":true})"});
  ASSERT_TRUE(start());
  ASSERT_TRUE(settlesIn(1));
  for (auto fault : {sim::GatewayFault::brokenTag, sim::GatewayFault::shortBody}) {
    gateway().setFault(fault, true);
    auto o = call("/ping");
    ASSERT_TRUE(o->error);
    EXPECT_EQ(o->error->code, 0);
    EXPECT_EQ(RIVOzavAuthConfig::sharedInstance().sequenceNumberGateway(), 0);
    gateway().setFault(fault, false);
  }
  EXPECT_FALSE(call("/ping")->error);
  // With repeatNumber the gateway reuses a reply number the client has already accepted, and the
  // call fails.
  gateway().setFault(sim::GatewayFault::repeatNumber, true);
  EXPECT_TRUE(call("/ping")->error);  // carries number 3 again: refused as a repeat
}

// A reply number too far ahead is handled like an inner 419: the call fails with 419 and one
// renewal exchange follows.
TEST_F(Handshake, AReplyNumberOutsideTheWindowRenewsTheSession) {
  gateway().on("GET", "/cnc/ping", {200, R"({"pong":true})"});
  ASSERT_TRUE(start());
  ASSERT_TRUE(settlesIn(1));
  gateway().setFault(sim::GatewayFault::numberAhead, true);
  auto o = call("/ping");
  ASSERT_TRUE(o->error);
  EXPECT_EQ(o->error->code, 419);
  EXPECT_TRUE(settleUntil([&] { return states().size() >= 4; }));
  EXPECT_EQ(states(), (States{2, 1, 2, 1}));
  EXPECT_EQ(gateway().handshakeCount("exchange"), 2);
}

}  // namespace
