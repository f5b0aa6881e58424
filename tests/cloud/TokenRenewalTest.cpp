// A 401 renews the bearer token once and sends the request once more; the
// caller's completion runs once, with the re-send's answer.
#include <gtest/gtest.h>

#include "CloudTest.hpp"
#include "cloud/NetworkUtility.hpp"
#include "platform/Keychain.hpp"

namespace cloud_test {
namespace {

using platform::Json;
using sim::CloudFault;

// Each test signs a user in through signIn() and keeps the user's uuid, so reply bodies can be
// matched against it.
class TokenRenewalTest : public CloudTest {
 protected:
  NetworkUtility& utility() { return NetworkUtility::shared(); }

  // This adds the user and takes a token through getAuthToken. It then clears the recorded
  // requests, so later counts cover only the test's own sends. If no token came back, it returns
  // an empty string after the EXPECT fails.
  std::string signIn() {
    userUuid = addSignedInUser();
    std::optional<std::string> token;
    NetworkUtility::getAuthToken(std::nullopt, [&](auto t) { token = plainToken(t); });
    settle();
    EXPECT_TRUE(token);
    cloud().clearRequests();
    return token.value_or("");
  }
  // This reads the token stored under "token.login", which a renewal replaces.
  std::string storedToken() { return platform::Keychain::shared().string("token.login").value_or(""); }
  std::string userAddress() { return cloud().apiBaseUrl() + "/user"; }

  std::string userUuid;
};

// The first send goes out with the old token and gets a 401. One refresh grant follows, which
// replaces the stored token. The re-send goes out with the new token, and the completion runs once
// with the re-send's body as text.
TEST_F(TokenRenewalTest, A401RenewsTheTokenAndSendsOnceMore) {
  std::string token = signIn();
  cloud().expireAccessTokens();
  auto r = receiver();
  CloudLog log;
  utility().get(token, userAddress(), completionInto(r));
  settle();
  std::string out = log.text();

  ASSERT_EQ(r->calls, 1);
  ASSERT_TRUE(r->reply && r->reply->is_string());
  EXPECT_EQ((*platform::parseJson(r->reply->get<std::string>()))["uuid"], userUuid);
  auto sent = cloud().requests("/api/user");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + token);
  EXPECT_EQ(sent[1].header("Authorization"), "Bearer " + storedToken());
  EXPECT_NE(storedToken(), token);
  EXPECT_EQ(cloud().refreshGrants(), 1);
  EXPECT_NE(out.find("NetworkUtility >> Renew token initiated"), std::string::npos);
  // A reply that is not a 401 clears the renewal mark.
  EXPECT_FALSE(utility().isAuthTokenRefreshed);
}

// Three gets and one getData are all refused at once. Between them they need exactly one refresh
// grant, reuse no refresh token, and make no password grant beyond the sign-in's.
TEST_F(TokenRenewalTest, RequestsRefusedTogetherShareOneRenewal) {
  // The access token runs out by its "expires_in" on the run loop's clock; the
  // cloud rotates refresh tokens and revokes the whole line on a replay.
  std::string token = signIn();
  // This advances the virtual clock by the token's 3600-second lifetime.
  runFor(3600);
  std::vector<std::shared_ptr<Received>> replies;
  for (int i = 0; i < 3; ++i) {
    replies.push_back(receiver());
    utility().get(token, userAddress(), completionInto(replies.back()));
  }
  auto data = std::make_shared<int>(0);
  utility().getData(token, cloud().apiBaseUrl() + "/user/profilePicture", [data](auto) { ++*data; });
  settle();

  EXPECT_EQ(cloud().refreshGrants(), 1);
  EXPECT_EQ(cloud().refreshTokenReuses(), 0);
  EXPECT_EQ(cloud().passwordGrants(), 1);  // the sign-in's
  for (const auto& r : replies) {
    ASSERT_EQ(r->calls, 1);
    ASSERT_TRUE(r->reply && r->reply->is_string());
    EXPECT_EQ((*platform::parseJson(r->reply->get<std::string>()))["uuid"], userUuid);
  }
  EXPECT_EQ(*data, 1);
  // Each one re-sent once, with the renewal's token.
  auto sent = cloud().requests("/api/user");
  // The "/api/user" filter also matches the profilePicture path. That gives 4 first sends plus 4
  // re-sends, so 8 requests, and indexes 4 to 7 carry the renewed token.
  ASSERT_EQ(sent.size(), 8u);
  for (size_t i = 4; i < sent.size(); ++i) EXPECT_EQ(sent[i].header("Authorization"), "Bearer " + storedToken());
}

// The token sent differs from the one stored, so the 401 is answered by re-sending with the stored
// token, without any refresh grant.
TEST_F(TokenRenewalTest, A401ForAnOlderTokenIsResentWithTheStoredOneWithoutRenewing) {
  signIn();
  platform::Keychain::shared().set("token.login", storedToken());
  auto r = receiver();
  utility().get("an-older-token", userAddress(), completionInto(r));
  settle();
  ASSERT_EQ(r->calls, 1);
  EXPECT_TRUE(r->reply && r->reply->is_string());
  EXPECT_EQ(cloud().refreshGrants(), 0);
  auto sent = cloud().requests("/api/user");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].header("Authorization"), "Bearer " + storedToken());
}

// Once the refresh grant fails, renewal falls back to a password grant. The request is still
// re-sent only once.
TEST_F(TokenRenewalTest, AFailedRefreshFallsBackToThePasswordGrant) {
  std::string token = signIn();
  cloud().expireAccessTokens();
  cloud().expireRefreshTokens();
  auto r = receiver();
  utility().get(token, userAddress(), completionInto(r));
  settle();
  ASSERT_EQ(r->calls, 1);
  EXPECT_TRUE(r->reply && r->reply->is_string());
  EXPECT_EQ(cloud().refreshGrants(), 1);
  EXPECT_EQ(cloud().passwordGrants(), 2);  // sign-in, then the fall-back
  EXPECT_EQ(cloud().requests("/api/user").size(), 2u);
}

// Two injected 401s answer both the send and the re-send. The second 401 is not renewed again: the
// caller gets exceptionJsonObject, nothing is sent a third time, "Blocked" is logged after
// "Renew", and the renewal mark is cleared.
TEST_F(TokenRenewalTest, A401OnTheResendIsBlocked) {
  std::string token = signIn();
  cloud().injectFault(CloudFault::unauthorized, "/api/user", 2);
  auto r = receiver();
  CloudLog log;
  utility().get(token, userAddress(), completionInto(r));
  settle();
  std::string out = log.text();
  ASSERT_EQ(r->calls, 1);
  EXPECT_EQ(*r->reply, utility().exceptionJsonObject);
  EXPECT_EQ(cloud().requests("/api/user").size(), 2u);
  auto renewed = out.find("NetworkUtility >> Renew token initiated");
  auto blocked = out.find("NetworkUtility >> Blocked infinity loop");
  ASSERT_NE(renewed, std::string::npos);
  ASSERT_NE(blocked, std::string::npos);
  EXPECT_LT(renewed, blocked);
  EXPECT_FALSE(utility().isAuthTokenRefreshed);
}

// Each of the two rounds renews once, so the mark does not stay set after a successful re-send.
TEST_F(TokenRenewalTest, ALater401RenewsAgainAfterASuccessfulResend) {
  std::string token = signIn();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    cloud().expireAccessTokens();
    auto r = receiver();
    utility().get(storedToken(), userAddress(), completionInto(r));
    settle();
    ASSERT_EQ(r->calls, 1);
    EXPECT_TRUE(r->reply && r->reply->is_string());
  }
  EXPECT_EQ(cloud().refreshGrants(), 2);
}

// Each operation is answered with a 401 at /echo. Its re-send repeats the same method and body
// with the renewed token and receives /echo's 404, which becomes notFoundJsonObject.
TEST_F(TokenRenewalTest, EachKindIsResentWithItsMethodAndBody) {
  struct Case {
    const char* name;
    const char* method;
    std::function<void(NetworkUtility&, const std::string&, const std::string&, CloudCompletion)> send;
    std::string body;
  };
  const std::vector<Case> cases = {
      {"get", "GET", [](auto& u, auto& t, auto& url, auto c) { u.get(t, url, c); }, ""},
      {"delete", "DELETE", [](auto& u, auto& t, auto& url, auto c) { u.delete_(t, url, c); }, ""},
      {"put", "PUT", [](auto& u, auto& t, auto& url, auto c) { u.putRequest(t, url, platform::bytesOf("{\"a\":1}"), c); },
       "{\"a\":1}"},
      {"post with a body", "POST",
       [](auto& u, auto& t, auto& url, auto c) { u.postRequest(t, url, platform::bytesOf("[1,2]"), c); }, "[1,2]"},
      {"post without a body", "POST",
       [](auto& u, auto& t, auto& url, auto c) { u.postJSON(t, Json{{"k", "v"}}, url, std::nullopt, c); },
       "{\"k\":\"v\"}"},
  };
  std::string token = signIn();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cloud().clearRequests();
    cloud().injectFault(CloudFault::unauthorized, "/echo");
    auto r = receiver();
    c.send(utility(), storedToken(), cloud().origin() + "/echo", completionInto(r));
    settle();
    ASSERT_EQ(r->calls, 1);
    EXPECT_EQ(*r->reply, utility().notFoundJsonObject);  // the re-send's answer
    auto sent = cloud().requests("/echo");
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& request : sent) {
      EXPECT_EQ(request.method, c.method);
      EXPECT_EQ(request.body, c.body);
    }
    EXPECT_EQ(sent[1].header("Authorization"), "Bearer " + storedToken());
  }
}

// The multipart re-send carries the same part bytes. getData is re-sent as well, and receives the
// 404 body as bytes.
TEST_F(TokenRenewalTest, UploadAndPictureDownloadAreResentToo) {
  std::string token = signIn();
  cloud().injectFault(CloudFault::unauthorized, "/echo");
  auto r = receiver();
  utility().uploadMultipart(token, platform::Bytes{7, 8, 9}, cloud().origin() + "/echo", completionInto(r));
  settle();
  auto sent = cloud().requests("/echo");
  ASSERT_EQ(sent.size(), 2u);
  ASSERT_EQ(sent[1].parts.size(), 1u);
  EXPECT_EQ(sent[1].parts[0].content, "\x07\x08\x09");
  EXPECT_EQ(r->calls, 1);

  cloud().clearRequests();
  cloud().injectFault(CloudFault::unauthorized, "/echo");
  std::optional<platform::Bytes> bytes;
  int calls = 0;
  utility().getData(storedToken(), cloud().origin() + "/echo", [&](auto b) {
    ++calls;
    bytes = std::move(b);
  });
  settle();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(cloud().requests("/echo").size(), 2u);
  ASSERT_TRUE(bytes);  // the 404 body of the re-send
}

// The caller gets the re-send's status, 200, not the first send's 401.
TEST_F(TokenRenewalTest, GetStringGivesTheResendsStatus) {
  std::string token = signIn();
  cloud().expireAccessTokens();
  std::optional<long> status;
  CloudReply reply;
  utility().getString(token, userAddress(), [&](CloudReply r, std::optional<long> s) {
    reply = std::move(r);
    status = s;
  });
  settle();
  EXPECT_EQ(status, 200);
  EXPECT_TRUE(reply && reply->is_string());
}

// Two faults cover both requests, since the register path also falls under "/api/user". A public
// postJSON and getJSON turn the 401 into unOtherizedJsonObject without any renewal.
TEST_F(TokenRenewalTest, PublicPostAndTheSignInReadAreNeverRenewed) {
  std::string token = signIn();
  cloud().injectFault(CloudFault::unauthorized, "/api/user", 2);
  auto r = receiver();
  utility().postJSON(token, Json::object(), cloud().apiBaseUrl() + "/user/register", true, completionInto(r));
  auto j = receiver();
  utility().getJSON(token, userAddress(), completionInto(j));
  settle();
  ASSERT_EQ(r->calls, 1);
  ASSERT_EQ(j->calls, 1);
  EXPECT_EQ(*r->reply, utility().unOtherizedJsonObject);
  EXPECT_EQ(*j->reply, utility().unOtherizedJsonObject);
  EXPECT_EQ(cloud().refreshGrants(), 0);
  EXPECT_FALSE(utility().isAuthTokenRefreshed);
}

TEST_F(TokenRenewalTest, ARenewalWithoutTokenResendsWithout) {
  // No refresh token and no credentials: the renewal gives nothing, the stored
  // token is removed, and the re-send follows the no-token rule.
  platform::Keychain::shared().set("token.login", "stale");
  auto r = receiver();
  utility().get("stale", userAddress(), completionInto(r));
  settle();
  ASSERT_EQ(r->calls, 1);
  EXPECT_FALSE(r->reply.has_value());
  EXPECT_FALSE(platform::Keychain::shared().contains("token.login"));
  // Only the first send reached the cloud. The re-send had no token, so it was answered without
  // sending and gave an empty reply.
  EXPECT_EQ(cloud().requests("/api/user").size(), 1u);
}

}  // namespace
}  // namespace cloud_test
