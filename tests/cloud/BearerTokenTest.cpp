// The bearer token: kept in the keychain, obtained by the password grant with
// the stored credentials, renewed by the refresh-token grant.
#include <gtest/gtest.h>

#include "CloudTest.hpp"
#include "cloud/CloudSettings.hpp"
#include "cloud/NetworkUtility.hpp"
#include "cloud/OAuthUtility.hpp"
#include "platform/Keychain.hpp"
#include "platform/Settings.hpp"
#include "platform/Singletons.hpp"
#include "sim/cloud/TokenService.hpp"
#include "support/LoopbackServer.hpp"

namespace cloud_test {
namespace {

class BearerTokenTest : public CloudTest {
 protected:
  platform::Keychain& keychain() { return platform::Keychain::shared(); }

  // Runs getAuthToken, lets settle deliver the asynchronous completion, and keeps the last token
  // it handed over. calls reports how often the completion ran, so a test can tell "no token" from
  // "no answer".
  std::optional<std::string> askToken(std::optional<bool> isPublic, int* calls = nullptr) {
    std::optional<std::string> token;
    int count = 0;
    NetworkUtility::getAuthToken(isPublic, [&](auto t) {
      ++count;
      token = plainToken(t);
    });
    settle();
    if (calls) *calls = count;
    return token;
  }
};

TEST_F(BearerTokenTest, APublicCallGetsNoToken) {
  keychain().set("token.login", "stored");
  int calls = 0;
  // A public call gets no token even when one is stored, yet its completion still runs exactly
  // once.
  EXPECT_FALSE(askToken(true, &calls));
  EXPECT_EQ(calls, 1);
}

TEST_F(BearerTokenTest, AStoredTokenIsUsedWithoutAskingTheCloud) {
  keychain().set("token.login", "stored");
  // A stored token is handed back as it is, for both an unspecified and a non-public call, and no
  // request is made.
  EXPECT_EQ(askToken(std::nullopt), "stored");
  EXPECT_EQ(askToken(false), "stored");
  EXPECT_TRUE(cloud().requests().empty());
}

TEST_F(BearerTokenTest, WithoutBothCredentialsNothingIsAsked) {
  // Only the user name is stored, not the password, so no grant is attempted and no token is
  // stored.
  keychain().set("UserName", kUserName);
  EXPECT_FALSE(askToken(std::nullopt));
  EXPECT_FALSE(keychain().contains("token.login"));
  EXPECT_TRUE(cloud().requests().empty());
}

TEST_F(BearerTokenTest, ThePasswordGrantStoresBothTokens) {
  addSignedInUser();
  auto token = askToken(std::nullopt);
  ASSERT_TRUE(token);
  EXPECT_EQ(keychain().string("token.login"), token);
  EXPECT_TRUE(keychain().contains("refreshToken.login"));

  auto grants = cloud().requests("/oauth/token");
  ASSERT_EQ(grants.size(), 1u);
  const auto& grant = grants[0];
  EXPECT_EQ(grant.method, "POST");
  EXPECT_EQ(grant.header("Content-Type"), "application/x-www-form-urlencoded");
  // HTTP Basic client authentication with the client id and the secret setting.
  EXPECT_EQ(grant.header("Authorization"), "Basic " + std::string("am9jX3RlbTp0ZXN0LWNsaWVudC1zZWNyZXQ="));
  auto form = sim::parseForm(grant.body);
  EXPECT_EQ(form["grant_type"], "password");
  EXPECT_EQ(form["username"], kUserName);
  EXPECT_EQ(form["password"], kPassword);
  EXPECT_EQ(form["scope"], "openid");
}

TEST_F(BearerTokenTest, ARefusedPasswordGrantGivesNothingAndRemovesTheToken) {
  // The cloud knows this user with another password, so the password grant is refused.
  cloud().addUser(kUserName, "another-password");
  keychain().set("UserName", kUserName);
  keychain().set("Password", kPassword);
  // Created before the call so that it captures the cloud lines the refusal writes. The checks
  // below want the grant error in them and the password nowhere.
  CloudLog log;
  EXPECT_FALSE(askToken(std::nullopt));
  std::string out = log.text();
  EXPECT_FALSE(keychain().contains("token.login"));
  EXPECT_NE(out.find("invalid_grant"), std::string::npos);
  EXPECT_EQ(out.find(kPassword), std::string::npos);
}

TEST_F(BearerTokenTest, RenewalWithoutRefreshTokenOrCredentialsGivesNothing) {
  // Starting from a non-empty value makes the check below prove that the completion ran and handed
  // over nothing.
  std::optional<std::string> renewed = "unset";
  OAuthUtility::renewToken([&](auto token) { renewed = plainToken(token); });
  settle();
  EXPECT_FALSE(renewed);
  // The refresh grant is still asked, with the empty text.
  auto grants = cloud().requests("/oauth/token");
  ASSERT_EQ(grants.size(), 1u);
  auto form = sim::parseForm(grants[0].body);
  EXPECT_EQ(form["grant_type"], "refresh_token");
  EXPECT_EQ(form["refresh_token"], "");
}

TEST_F(BearerTokenTest, ASuccessfulRefreshReplacesBothTokens) {
  addSignedInUser();
  auto first = askToken(std::nullopt);
  auto firstRefresh = keychain().string("refreshToken.login");
  std::optional<std::string> renewed;
  OAuthUtility::renewToken([&](auto token) { renewed = plainToken(token); });
  settle();
  ASSERT_TRUE(renewed);
  EXPECT_NE(renewed, first);
  EXPECT_EQ(keychain().string("token.login"), renewed);
  EXPECT_NE(keychain().string("refreshToken.login"), firstRefresh);
  // The single password grant comes from askToken above; the renewal adds one refresh grant and no
  // password grant.
  EXPECT_EQ(cloud().passwordGrants(), 1);
  EXPECT_EQ(cloud().refreshGrants(), 1);
}

// A token reply may begin with a UTF-8 byte-order mark, as any other reply.
TEST_F(BearerTokenTest, ATokenReplyThatBeginsWithAByteOrderMarkIsRead) {
  razad_test::LoopbackServer endpoint;
  endpoint.on("POST", "/oauth/token", [](const razad_test::LoopbackRequest&, razad_test::LoopbackResponse& reply) {
    reply.contentType = "application/json";
    reply.body =
        "\xEF\xBB\xBF{\"access_token\":\"access-1\",\"token_type\":\"bearer\",\"refresh_token\":\"refresh-1\"}";
  });
  // Points the base address at the loopback server, whose /oauth/token handler answers every grant
  // with the same reply.
  platform::Settings::set(cloud_settings::kBaseUrl, endpoint.url("/api"));
  platform::Singletons::resetAll();  // the cloud client made afresh for that address
  addSignedInUser();
  EXPECT_EQ(askToken(std::nullopt), "access-1");
  EXPECT_EQ(keychain().string("refreshToken.login"), "refresh-1");
}

TEST_F(BearerTokenTest, TheClientIsConfiguredForTheCloudHost) {
  auto configuration = OAuthUtility::makeClient();
  EXPECT_EQ(configuration.clientId, "joc_tem");
  EXPECT_EQ(configuration.clientSecret, "test-client-secret");
  EXPECT_EQ(configuration.tokenUri, cloud().origin() + "/oauth/token");
  // The authorize address is the cloud origin followed by /api, while the token address sits under
  // /oauth/token.
  EXPECT_EQ(configuration.authorizeUri, cloud().origin() + "/api");
  EXPECT_EQ(configuration.responseType, "code");
}

}  // namespace
}  // namespace cloud_test
