#pragma once
// The OAuth 2 side of the bearer token: the one client of the cloud (client
// "joc_tem", secret from the setting "cloud.oauth.clientSecret", token address
// "/oauth/token" on the cloud API host), the password grant with the stored
// credentials, and the renewal by the refresh-token grant with a fall-back to
// the password grant. Tokens obtained are stored in the keychain
// ("token.login", "refreshToken.login"); none is ever printed or logged.
#include <functional>
#include <optional>
#include <string>

#include "cloud/OAuth2Client.hpp"
#include "platform/SecureClear.hpp"

class OAuthUtility {
 public:
  using TokenCompletion = std::function<void(std::optional<platform::SecretText>)>;

  // The shared client, made on first use.
  static OAuth2Client& client();
  static OAuth2Configuration makeClient();

  // Refresh-token grant with "refreshToken.login" (the empty text when there
  // is none); on failure the password grant when credentials are stored.
  // Answers the new access token or nothing.
  static void renewToken(TokenCompletion completion);

  // Password grant with the keychain items "UserName" and "Password" and the
  // scope "openid"; answers nothing when either is missing or the grant fails.
  static void passwordGrant(TokenCompletion completion);

  // Drops the tokens of the last grant, access and refresh, in one write: the
  // next request is granted afresh with the credentials stored then, and no
  // renewal can bring back a session of other credentials.
  static void forgetTokens();
};
