// The simulated cloud on its own: its token endpoint (RFC 6749), its bearer
// and Basic checks, its fault injection and its request records, spoken to
// with the platform's URL session pinned to its certificate.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/Json.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Settings.hpp"
#include "platform/URLSession.hpp"
#include "sim/cloud/SimulatedCloud.hpp"
#include "sim/cloud/TokenService.hpp"
#include "support/AppTest.hpp"
#include "support/PeerWaits.hpp"

namespace {

using platform::Json;
using sim::CloudFault;

struct Reply {
  long status = 0;
  std::string body;
  std::optional<platform::Error> error;
  platform::Headers headers;
  Json json() const { return platform::parseJson(body).value_or(Json()); }
};

class SimulatedCloudTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    platform::Settings::set("cloud.oauth.clientSecret", "s3cret");
    cloud = std::make_unique<sim::SimulatedCloud>();
    cloud->start();
    platform::URLSessionConfiguration configuration;
    configuration.pinnedPublicKeySha256 = {cloud->certificate().publicKeySha256};
    configuration.anchorCertificatePaths = {cloud->certificate().certificatePath};
    configuration.timeoutIntervalForRequest = 5;
    session = std::make_unique<platform::URLSession>(configuration);
  }
  void TearDown() override {
    cloud->stop();
    AppTest::TearDown();
  }

  Reply send(const std::string& method, const std::string& target, platform::Headers headers = {},
             const std::string& body = "", double timeout = 5) {
    platform::URLRequest request;
    request.url = cloud->origin() + target;
    request.method = method;
    request.headers = std::move(headers);
    request.body = platform::bytesOf(body);
    request.timeoutInterval = timeout;
    return exchange(*session, std::move(request));
  }
  // Sends and waits for the answer (the server answers by itself).
  Reply exchange(platform::URLSession& via, platform::URLRequest request) {
    Reply reply;
    start(via, std::move(request), reply);
    drain();
    return reply;
  }
  // Sends; `reply` is filled in when the answer comes.
  static void start(platform::URLSession& via, platform::URLRequest request, Reply& reply) {
    via.dataTask(std::move(request), [&reply](std::optional<platform::HTTPResponse> response, platform::Bytes bytes,
                                              std::optional<platform::Error> error) {
      if (response) {
        reply.status = response->statusCode;
        reply.headers = response->headers;
      }
      reply.body = platform::stringOf(bytes);
      reply.error = std::move(error);
    });
  }
  Reply grant(const std::string& form, const std::string& clientAuthorization = "Basic am9jX3RlbTpzM2NyZXQ=") {
    platform::Headers headers{{"Content-Type", "application/x-www-form-urlencoded"}};
    if (!clientAuthorization.empty()) headers["Authorization"] = clientAuthorization;
    return send("POST", "/oauth/token", headers, form);
  }
  Reply passwordGrant() { return grant("grant_type=password&username=9000000001&password=pw%26x&scope=openid"); }

  std::unique_ptr<sim::SimulatedCloud> cloud;
  std::unique_ptr<platform::URLSession> session;
};

TEST_F(SimulatedCloudTest, ThePasswordGrantIssuesBearerTokens) {
  cloud->addUser("9000000001", "pw&x");
  Reply reply = passwordGrant();
  ASSERT_EQ(reply.status, 200);
  EXPECT_NE(reply.headers["Content-Type"].find("application/json"), std::string::npos);
  Json tokens = reply.json();
  EXPECT_TRUE(tokens["access_token"].is_string());
  EXPECT_TRUE(tokens["refresh_token"].is_string());
  EXPECT_EQ(tokens["token_type"], "bearer");
  EXPECT_TRUE(tokens["expires_in"].is_number_integer());
  EXPECT_EQ(cloud->passwordGrants(), 1);
}

TEST_F(SimulatedCloudTest, TheTokenEndpointAnswersErrorsAsTheStandardSays) {
  cloud->addUser("9000000001", "pw&x");
  struct Case {
    std::string form;
    std::string clientAuthorization;
    long status;
    const char* error;
  };
  for (const auto& c : std::vector<Case>{
           {"grant_type=password&username=9000000001&password=pw%26x", "Basic am9jX3RlbTp3cm9uZw==", 401,
            "invalid_client"},
           {"grant_type=password&username=9000000001&password=pw%26x", "", 401, "invalid_client"},
           {"grant_type=password&username=9000000001&password=wrong", "Basic am9jX3RlbTpzM2NyZXQ=", 400,
            "invalid_grant"},
           {"grant_type=password&username=9000000001", "Basic am9jX3RlbTpzM2NyZXQ=", 400, "invalid_request"},
           {"grant_type=refresh_token&refresh_token=nope", "Basic am9jX3RlbTpzM2NyZXQ=", 400, "invalid_grant"},
           {"grant_type=client_credentials", "Basic am9jX3RlbTpzM2NyZXQ=", 400, "unsupported_grant_type"},
           // Section 3.1: no parameter twice; one without a value is omitted.
           {"grant_type=password&username=9000000001&password=pw%26x&password=pw%26x", "Basic am9jX3RlbTpzM2NyZXQ=",
            400, "invalid_request"},
           {"grant_type=password&grant_type=refresh_token&username=9000000001&password=pw%26x",
            "Basic am9jX3RlbTpzM2NyZXQ=", 400, "invalid_request"},
           {"grant_type=password&username=9000000001&password=", "Basic am9jX3RlbTpzM2NyZXQ=", 400,
            "invalid_request"},
           {"grant_type=password&username=9000000001&password=pw%26x&scope=openid+admin",
            "Basic am9jX3RlbTpzM2NyZXQ=", 400, "invalid_scope"},
       }) {
    SCOPED_TRACE(c.form);
    Reply reply = grant(c.form, c.clientAuthorization);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.json()["error"], c.error);
    EXPECT_EQ(reply.headers["Cache-Control"], "no-store");
    EXPECT_EQ(reply.headers["Pragma"], "no-cache");
    // Section 5.2: a 401 names the authentication scheme.
    if (c.status == 401) {
      EXPECT_EQ(reply.headers["WWW-Authenticate"].rfind("Basic realm=", 0), 0u);
    }
  }
  // The client may authenticate with form parameters instead.
  EXPECT_EQ(grant("grant_type=password&username=9000000001&password=pw%26x&client_id=joc_tem&client_secret=s3cret", "")
                .status,
            200);
}

TEST_F(SimulatedCloudTest, ARefreshTokenIsSpentWhenUsedAndItsReuseRevokesItsFamily) {
  cloud->addUser("9000000001", "pw&x");
  Reply first = passwordGrant();
  EXPECT_EQ(first.headers["Cache-Control"], "no-store");
  EXPECT_EQ(first.headers["Pragma"], "no-cache");
  std::string refresh = first.json()["refresh_token"];
  Reply renewed = grant("grant_type=refresh_token&refresh_token=" + refresh);
  ASSERT_EQ(renewed.status, 200);
  std::string rotated = renewed.json()["refresh_token"];
  std::string access = renewed.json()["access_token"];
  EXPECT_NE(rotated, refresh);
  EXPECT_EQ(send("GET", "/api/user", {{"Authorization", "Bearer " + access}}).status, 200);
  EXPECT_EQ(cloud->refreshTokenReuses(), 0);

  // A replay of the spent token: refused, and every token of its line dies.
  Reply replay = grant("grant_type=refresh_token&refresh_token=" + refresh);
  EXPECT_EQ(replay.status, 400);
  EXPECT_EQ(replay.json()["error"], "invalid_grant");
  EXPECT_EQ(cloud->refreshTokenReuses(), 1);
  EXPECT_EQ(send("GET", "/api/user", {{"Authorization", "Bearer " + access}}).status, 401);
  EXPECT_EQ(grant("grant_type=refresh_token&refresh_token=" + rotated).status, 400);
  EXPECT_EQ(cloud->refreshGrants(), 3);
}

TEST_F(SimulatedCloudTest, BearerTokensAreCheckedAndExpire) {
  std::string uuid = cloud->addUser("9000000001", "pw&x");
  Json tokens = passwordGrant().json();
  std::string token = tokens["access_token"];
  // RFC 6750 section 3: the challenge, with an error only when a token came.
  Reply anonymous = send("GET", "/api/user");
  EXPECT_EQ(anonymous.status, 401);
  EXPECT_EQ(anonymous.headers["WWW-Authenticate"], "Bearer realm=\"razad\"");
  Reply wrong = send("GET", "/api/user", {{"Authorization", "Bearer wrong"}});
  EXPECT_EQ(wrong.status, 401);
  EXPECT_EQ(wrong.headers["WWW-Authenticate"].rfind("Bearer realm=\"razad\", error=\"invalid_token\"", 0), 0u);
  Reply user = send("GET", "/api/user", {{"Authorization", "Bearer " + token}});
  ASSERT_EQ(user.status, 200);
  EXPECT_EQ(user.json()["uuid"], uuid);
  EXPECT_FALSE(user.json().contains("password"));
  // The token lives "expires_in" seconds of the run loop's clock.
  const double lifetime = tokens["expires_in"].get<double>();
  runFor(lifetime - 1);
  EXPECT_EQ(send("GET", "/api/user", {{"Authorization", "Bearer " + token}}).status, 200);
  runFor(1);
  Reply expired = send("GET", "/api/user", {{"Authorization", "Bearer " + token}});
  EXPECT_EQ(expired.status, 401);
  EXPECT_EQ(expired.json()["error"], "invalid_token");

  // Or at once, on demand.
  token = passwordGrant().json()["access_token"];
  cloud->expireAccessTokens();
  EXPECT_EQ(send("GET", "/api/user", {{"Authorization", "Bearer " + token}}).status, 401);
}

TEST_F(SimulatedCloudTest, TheHistoryUploadNeedsTheUsersBasicCredentials) {
  cloud->addUser("9000000001", "pw&x");
  const std::string good = "Basic OTAwMDAwMDAwMTpwdyZ4";  // 9000000001:pw&x
  Reply refused = send("POST", "/api/deviceHistory", {{"Authorization", "Basic OTAwMDAwMDAwMTp4"}}, "[]");
  EXPECT_EQ(refused.status, 401);
  EXPECT_EQ(refused.headers["WWW-Authenticate"].rfind("Basic realm=", 0), 0u);
  EXPECT_EQ(send("POST", "/api/deviceHistory", {{"Authorization", good}}, "[{\"id\":1}]").status, 200);
  cloud->withData([](sim::CloudData& data) { EXPECT_EQ(data.deviceHistory.size(), 1u); });
}

TEST_F(SimulatedCloudTest, FaultsApplyToMatchingRequestsAsOftenAsAsked) {
  cloud->injectFault(CloudFault::serverError, "/a", 2);
  cloud->injectFault(CloudFault::notFound, "/b");
  cloud->injectFault(CloudFault::unauthorized, "/c");
  EXPECT_EQ(send("GET", "/b").status, 404);
  EXPECT_EQ(send("GET", "/b").status, 404);  // no fault left: an unknown operation
  EXPECT_EQ(send("GET", "/a").status, 500);
  EXPECT_EQ(send("POST", "/a", {}, "x").status, 500);
  EXPECT_EQ(send("GET", "/a").status, 404);
  EXPECT_EQ(send("GET", "/c").status, 401);
  EXPECT_EQ(send("GET", "/c").json()["code"], "404");
}

TEST_F(SimulatedCloudTest, ASlowAnswerComesLateAndAHeldOneNever) {
  cloud->injectFault(CloudFault::slow, "", 1, 300);
  auto began = std::chrono::steady_clock::now();
  EXPECT_EQ(send("GET", "/slow").status, 404);
  EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(300));

  cloud->injectFault(CloudFault::noAnswer);
  platform::URLRequest request;
  request.url = cloud->origin() + "/held";
  request.timeoutInterval = 0.3;
  Reply held;
  start(*session, request, held);
  ASSERT_TRUE(razad_test::runUntilRequests(*cloud, "/held", 1));
  platform::RunLoop::main().runFor(0.3);  // the client's time-out, on the test clock
  ASSERT_TRUE(held.error);
  EXPECT_EQ(held.error->code, platform::URLError::kTimedOut);
  cloud->releaseHeldRequests();
}

TEST_F(SimulatedCloudTest, PathsAreMatchedOnTheirEncodedSegments) {
  std::string uuid = cloud->addUser("9000000001", "pw&x");
  cloud->withData([&](sim::CloudData& data) {
    data.places["a/b"] = Json{{"uuid", "a/b"}, {"userUid", uuid}, {"name", "Home"}};
  });
  std::string token = passwordGrant().json()["access_token"];
  Reply place = send("GET", "/api/place/a%2Fb", {{"Authorization", "Bearer " + token}});
  EXPECT_EQ(place.status, 200);
  EXPECT_EQ(place.json()["entity"]["name"], "Home");
  EXPECT_EQ(send("GET", "/api/place/a/b", {{"Authorization", "Bearer " + token}}).json()["message"],
            "No such operation");
}

TEST_F(SimulatedCloudTest, EveryRequestIsRecordedAsSent) {
  send("PUT", "/x/y%20z?q=1", {{"Accept", "application/json"}, {"tenantUid", "t"}}, "{\"a\":1}");
  auto requests = cloud->requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "PUT");
  EXPECT_EQ(requests[0].target, "/x/y%20z?q=1");
  EXPECT_EQ(requests[0].path, "/x/y%20z");
  EXPECT_EQ(requests[0].header("tenantuid"), "t");
  EXPECT_EQ(requests[0].body, "{\"a\":1}");
  EXPECT_EQ(cloud->requests("/x/").size(), 1u);
  EXPECT_TRUE(cloud->requests("/nothing").empty());
}

TEST_F(SimulatedCloudTest, ServesPlainHttpToo) {
  sim::SimulatedCloud plain(sim::SimulatedCloud::Options{.https = false});
  plain.start();
  EXPECT_EQ(plain.origin().rfind("http://127.0.0.1:", 0), 0u);
  EXPECT_TRUE(plain.certificateFolder().empty());
  platform::URLSession unpinned;
  platform::URLRequest request;
  request.url = plain.origin() + "/api/user";
  EXPECT_EQ(exchange(unpinned, request).status, 401);
}

TEST(SimulatedCloudFormTest, FormsAndBase64Decode) {
  auto form = sim::parseForm("a=1&b=x%20y+z&c=&d");
  EXPECT_EQ(form["a"], "1");
  EXPECT_EQ(form["b"], "x y z");
  EXPECT_EQ(form["c"], "");
  EXPECT_TRUE(form.count("d"));
  // RFC 4648 section 10.
  EXPECT_EQ(sim::base64Decode("Zm9vYmFy"), "foobar");
  EXPECT_EQ(sim::base64Decode("Zm9vYg=="), "foob");
  EXPECT_EQ(sim::base64Decode("Zm8="), "fo");
  EXPECT_EQ(sim::base64Decode(""), "");
  EXPECT_FALSE(sim::base64Decode("Zm9"));
  EXPECT_FALSE(sim::base64Decode("Zm=v"));
}

}  // namespace
