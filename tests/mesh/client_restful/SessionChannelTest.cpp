// The sealed channel on its own: sealing requests and opening envelopes with
// a session whose keys the test sets, so every number and byte is known.
#include <gtest/gtest.h>

#include "ApiClientFixture.hpp"
#include "mesh/client_restful/impl/RIVOzavAuthConfig.hpp"
#include "mesh/client_restful/impl/RIVOzavBase64.hpp"
#include "mesh/client_restful/impl/RIVOzavGatewayCrypto.hpp"
#include "mesh/client_restful/impl/RIVOzavGatewaySessionChannel.hpp"
#include "platform/NotificationCenter.hpp"

namespace {

namespace gw = rivozav_gateway;
using platform::Bytes;
using platform::Json;
using rest_test::Outcome;

// Each key and IV is one byte repeated: 16-byte keys and 9-byte IVs. Requests are sealed with the
// CE pair and replies with the Gateway pair.
const Bytes kKeyCE(16, 0x11), kKeyGateway(16, 0x22);
const Bytes kIVCE(9, 0x33), kIVGateway(9, 0x44);

class SessionChannel : public razad_test::AppTest {
 protected:
  // SetUp stores a session with the fixed keys and sends the auth server over the gateway channel.
  // It also records the status of every expiry notification in expiries_ for the tests to compare.
  void SetUp() override {
    razad_test::AppTest::SetUp();
    RIVOzavAuthConfig::sharedInstance().storeSession(kKeyCE, kIVCE, kKeyGateway, kIVGateway);
    RIVOzavConfig::sharedInstance().setServerUrl(kRIVOzavServerAuth, "http", "127.0.0.1", "8081",
                                                 "/zuzozev/security", kRIVOzavChannelGateway);
    observer_ = platform::NotificationCenter::defaultCenter().addObserver(
        kDizRestExpiryNotification,
        [this](const platform::Notification& n) { expiries_.push_back(*n.userInfo.at(kDizRestExpiryStatusKey).asInt()); });
  }
  // The observer's callback captures this. It is removed before the base teardown so no later
  // notification reaches a fixture that no longer exists.
  void TearDown() override {
    platform::NotificationCenter::defaultCenter().removeObserver(observer_);
    razad_test::AppTest::TearDown();
  }

  // Builds a reply as the gateway would send it. The inner JSON text is sealed with the Gateway
  // key, number n and the Gateway IV, and Base64 goes in Body next to SequenceNumber.
  static Json envelope(int64_t n, const Json& inner) {
    auto sealed = gw::seal(kKeyGateway, n, kIVGateway, platform::bytesOf(inner.dump()));
    return {{"Body", rivozavBase64Encode(*sealed)}, {"SequenceNumber", n}};
  }
  // Opens `env` through the dictionary handler.
  std::shared_ptr<Outcome> open(const Json& env, bool dictionary = true) {
    // Only one of the two completions passed below is set, so the flag picks which handler records
    // into the outcome. Request id 7 goes along with it.
    auto o = std::make_shared<Outcome>();
    // The outer HTTP response is always 200, so the result is decided by the envelope and its
    // inner status.
    platform::HTTPResponse response{200, {}, "http://127.0.0.1:8081/cgi-bin/zuzozev/session/x"};
    if (dictionary)
      channel_.handelEncryptedResponseWith(env, env.dump(), response, 7, rest_test::recordInto(o), nullptr);
    else
      channel_.handelEncryptedResponseWith(env, env.dump(), response, 7, nullptr, rest_test::recordInto(o));
    return o;
  }

  RIVOzavGatewaySessionChannel channel_;
  std::vector<int64_t> expiries_;
  platform::NotificationCenter::Token observer_ = 0;
};

const Json kOk = {{"status", 200}, {"body", R"({"a":1})"}};

// The first sealed request uses number 1 and becomes a POST to the session path. The opened body
// below shows that the inner url is written as /cnc/x?a=1, that headers become an array of one-key
// objects, and that the next seal uses number 2.
TEST_F(SessionChannel, SealsTheFirstRequestWithNumberOneToTheSessionPath) {
  platform::URLRequest plain;
  plain.url = "http://127.0.0.1:8081/zuzozev/cnc/x?a=1";
  plain.method = "GET";
  plain.headers["Accept"] = "application/json";
  auto sealed = channel_.formEncryptedRequest(plain);
  ASSERT_TRUE(sealed);
  EXPECT_EQ(sealed->method, "POST");
  EXPECT_EQ(sealed->url, "http://127.0.0.1:8081/cgi-bin/zuzozev/session/1BFBE308-940D-6CDD-D1AE-1B23BF58569D");
  auto env = Json::parse(platform::stringOf(sealed->body));
  EXPECT_EQ(env["SequenceNumber"], 1);
  // It opens with the CE key and number 1, which shows that requests are sealed with the CE pair.
  auto opened = gw::open(kKeyCE, 1, kIVCE, *rivozavBase64Decode(env["Body"].get<std::string>()));
  ASSERT_TRUE(opened);
  EXPECT_EQ(platform::stringOf(*opened), R"({"url":"/cnc/x?a=1","method":"GET","header":[{"Accept":"application/json"}]})");
  EXPECT_EQ(Json::parse(platform::stringOf(channel_.formEncryptedRequest(plain)->body))["SequenceNumber"], 2);
}

// Sealing is refused when the authenticated flag is false. It is also refused when the session is
// cleared, even with the flag true. Neither refusal uses up a sequence number, so the CE counter
// stays at 0.
TEST_F(SessionChannel, RefusesToSealWithoutAnAuthenticatedSession) {
  platform::URLRequest plain;
  plain.url = "http://127.0.0.1:8081/zuzozev/cnc/x";
  RIVOzavAuthConfig::sharedInstance().authenticated = false;
  EXPECT_FALSE(channel_.formEncryptedRequest(plain));
  RIVOzavAuthConfig::sharedInstance().clearSession();
  RIVOzavAuthConfig::sharedInstance().authenticated = true;
  EXPECT_FALSE(channel_.formEncryptedRequest(plain));
  EXPECT_EQ(RIVOzavAuthConfig::sharedInstance().sequenceNumberCE(), 0);
}

// The counter is advanced to one below kLargestSequenceNumber. The next seal takes the last
// number, and the one after is refused, which posts one expiry with status 419.
TEST_F(SessionChannel, RenewsBeforeTheNonceCounterWraps) {
  auto& auth = RIVOzavAuthConfig::sharedInstance();
  while (auth.sequenceNumberCE() < gw::kLargestSequenceNumber - 1) auth.nextSequenceNumber();
  platform::URLRequest plain;
  plain.url = "http://127.0.0.1:8081/zuzozev/cnc/x";
  ASSERT_TRUE(channel_.formEncryptedRequest(plain));  // number 2^24 - 1, counter bytes ff ff ff
  EXPECT_FALSE(channel_.formEncryptedRequest(plain));
  // The expiry is checked only after drain(), so it may be posted through a queue.
  drain();
  EXPECT_EQ(expiries_, std::vector<int64_t>{419});
}

// With 10 as the last accepted number, numbers 6 to 16 open and become the new last number. For
// example, 5 and 17 fail with code 419 and an empty domain, post one expiry and leave the number
// at 10.
TEST_F(SessionChannel, WindowAroundTheLastAcceptedNumber) {
  for (int64_t n = 4; n <= 18; ++n) {
    auto& auth = RIVOzavAuthConfig::sharedInstance();
    auth.resetSequenceNumber();
    auth.setSequenceNumberGateway(10);
    expiries_.clear();
    auto o = open(envelope(n, kOk));
    ASSERT_EQ(o->calls, 1);
    const bool inside = n >= 6 && n <= 16;
    EXPECT_EQ(!o->error, inside) << n;
    EXPECT_EQ(auth.sequenceNumberGateway(), inside ? n : 10) << n;
    if (!inside) {
      EXPECT_EQ(o->error->code, 419);
      EXPECT_EQ(o->error->domain, "");
      EXPECT_EQ(expiries_, std::vector<int64_t>{419});
    }
  }
}

// From 10, number 8 opens, and then 4 opens from 8, each step within the window. A second 4 fails
// with code 0 and posts no expiry, unlike a number outside the window.
TEST_F(SessionChannel, StepsBackButNeverAcceptsANumberTwice) {
  auto& auth = RIVOzavAuthConfig::sharedInstance();
  auth.setSequenceNumberGateway(10);
  EXPECT_FALSE(open(envelope(8, kOk))->error);
  EXPECT_EQ(auth.sequenceNumberGateway(), 8);
  EXPECT_FALSE(open(envelope(4, kOk))->error);
  auto replay = open(envelope(4, kOk));
  ASSERT_TRUE(replay->error);
  EXPECT_EQ(replay->error->code, 0);
  EXPECT_TRUE(expiries_.empty());
}

// The cases are: one flipped bit in the last octet of Body, a body too short, text that is not
// Base64, no Body, a number given as a string, and an array in place of an object. Each must
// complete once with code 0 and no reply, leaving the gateway number at 0.
TEST_F(SessionChannel, MalformedEnvelopesFailWithoutMovingTheNumber) {
  Json broken = envelope(1, kOk);
  auto body = *rivozavBase64Decode(broken["Body"].get<std::string>());
  body.back() ^= 1;
  broken["Body"] = rivozavBase64Encode(body);
  const Json cases[] = {
      broken,
      {{"Body", "AAE="}, {"SequenceNumber", 1}},    // shorter than the tag
      {{"Body", "not base64"}, {"SequenceNumber", 1}},
      {{"SequenceNumber", 1}},
      {{"Body", "AAECAwQ="}, {"SequenceNumber", "1"}},
      Json::array(),
  };
  for (const Json& env : cases) {
    auto o = open(env);
    ASSERT_EQ(o->calls, 1) << env;
    ASSERT_TRUE(o->error) << env;
    EXPECT_EQ(o->error->code, 0) << env;
    EXPECT_FALSE(o->reply) << env;
    EXPECT_EQ(RIVOzavAuthConfig::sharedInstance().sequenceNumberGateway(), 0) << env;
  }
  // The genuine envelope 1 still opens after the failures, so none of them used up the number.
  EXPECT_FALSE(open(envelope(1, kOk))->error);  // the real reply 1 still opens
}

// Inner statuses 200, 202 and 204 succeed, and 203 and 500 fail without an expiry. 403 and 419
// fail and post an expiry carrying that status. A failure still hands over the inner body as
// errorReply. n counts up so each envelope stays inside the window.
TEST_F(SessionChannel, InnerStatusDecidesSuccessOrFailure) {
  struct Case {
    int status;
    bool success;
    std::vector<int64_t> expiry;
  };
  const Case cases[] = {{200, true, {}}, {204, true, {}}, {202, true, {}}, {203, false, {}},
                        {403, false, {403}}, {419, false, {419}}, {500, false, {}}};
  int64_t n = 0;
  for (const Case& c : cases) {
    expiries_.clear();
    Json inner = {{"status", c.status}, {"body", R"({"code":7,"message":"m"})"}};
    auto o = open(envelope(++n, inner));
    EXPECT_EQ(!o->error, c.success) << c.status;
    EXPECT_EQ(expiries_, c.expiry) << c.status;
    if (c.success) {
      EXPECT_EQ(o->response->statusCode, c.status);
      EXPECT_EQ(*o->reply, Json::parse(R"({"code":7,"message":"m"})"));
    } else {
      EXPECT_EQ(o->error->code, c.status);
      EXPECT_TRUE(o->errorReply) << c.status;
    }
    // The request id 7 given to open comes back in every outcome, whether it succeeded or failed.
    EXPECT_EQ(o->requestId, 7);
  }
}

// With an application/octet-stream content type, the Base64 body is decoded into a binary
// "content" entry, and each one-key header object becomes a response header. A body that is not
// Base64, like "@@", fails with code 500 and no response.
TEST_F(SessionChannel, OctetStreamRepliesComeAsContentBytes) {
  Json inner = {{"status", 200}, {"header", Json::array({{{"Content-Type", "application/octet-stream"}}, {{"X", "1"}}})},
                {"body", "AAE="}};
  auto o = open(envelope(1, inner));
  ASSERT_FALSE(o->error);
  const auto& content = o->reply->at("content").get_binary();
  EXPECT_EQ(std::vector<uint8_t>(content.begin(), content.end()), (std::vector<uint8_t>{0, 1}));
  EXPECT_EQ(o->response->headers.at("X"), "1");
  inner["body"] = "@@";
  auto bad = open(envelope(2, inner));
  ASSERT_TRUE(bad->error);
  EXPECT_EQ(bad->error->code, 500);
  EXPECT_FALSE(bad->response);
}

// The string handler gets env.dump() unchanged, the outer reply text as received, together with
// the outer status 200.
TEST_F(SessionChannel, StringHandlerGetsTheHttpReplyTextAsReceived) {
  const Json env = envelope(1, kOk);
  auto o = open(env, false);
  ASSERT_FALSE(o->error);
  EXPECT_EQ(*o->reply, env.dump());
  EXPECT_EQ(o->response->statusCode, 200);
}

}  // namespace
