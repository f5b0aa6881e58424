/*
 * Holds the cloud's single OAuth2Client and runs its two grants for the app, storing the tokens
 * each grant returns in the keychain and passing on only the access token. The password grant
 * takes its credentials from the keychain. The renewal tries the refresh-token grant and, on any
 * failure, falls back to the password grant with the same completion. Both grants go through
 * NetworkUtility's manager and watch its weak reference: when the utility is gone, the tokens
 * received are cleared and the completion is never called.
 */
#include "cloud/OAuthUtility.hpp"

#include "app/model/StoredKeys.hpp"
#include "cloud/CloudSettings.hpp"
#include "cloud/Communication.hpp"
#include "cloud/NetworkUtility.hpp"
#include "platform/Keychain.hpp"
#include "platform/Log.hpp"
#include "platform/SecureClear.hpp"
#include "platform/Singletons.hpp"

namespace {

constexpr const char* kClientId = "joc_tem";
constexpr const char* kScope = "openid";

// The configuration comes from makeClient, read from the cloud address at the time the singleton
// builds this wrapper.
struct SharedClient {
  OAuth2Client client{OAuthUtility::makeClient()};
};

// Both options on, before every grant.
OAuth2Client& preparedClient() {
  // Both options are set again before each grant, whatever they were set to since the last one.
  auto& client = OAuthUtility::client();
  client.clientCredentialsInHeader = true;
  client.requireBearerTokenType = true;
  return client;
}

// The grant's error description (the token endpoint's "error" and
// "error_description"), never a token or a password.
void logFailure(const std::optional<platform::Error>& error) {
  // With no error present, an empty line is written.
  platform::Log::write("cloud", error ? error->localizedDescription() : std::string());
}

void storeTokens(const OAuth2Client::Tokens& tokens) {
  auto& keychain = platform::Keychain::shared();
  keychain.set(keychain_item::kToken, tokens.accessToken);
  // A reply without a refresh token leaves the stored one in place, so the next renewal presents
  // it again.
  if (tokens.refreshToken) keychain.set(keychain_item::kRefreshToken, *tokens.refreshToken);
}

void clearTokens(std::optional<OAuth2Client::Tokens>& tokens) {
  if (tokens) tokens->clear();
}

// Hands the access token on; the reply's copies are cleared.
void handOver(std::optional<OAuth2Client::Tokens>& tokens, const OAuthUtility::TokenCompletion& completion) {
  // The access text is moved out first; clear then overwrites what remains in the reply, including
  // the refresh token already stored.
  std::optional<platform::SecretText> access(std::move(tokens->accessToken));
  clearTokens(tokens);
  completion(std::move(access));
}

}  // namespace

OAuth2Client& OAuthUtility::client() { return platform::ResettableSingleton<SharedClient>::get().client; }

OAuth2Configuration OAuthUtility::makeClient() {
  auto cloud = Communication::cloudURL();
  // Without a cloud address the root is empty, which leaves the bare paths "/api" and
  // "/oauth/token".
  std::string root = cloud ? cloud->root() : std::string();
  return OAuth2Configuration{kClientId, cloud_settings::oauthClientSecret(), root + "/api", root + "/oauth/token",
                             "code"};
}

void OAuthUtility::passwordGrant(TokenCompletion completion) {
  auto& keychain = platform::Keychain::shared();
  auto userName = keychain.string(keychain_item::kUserName);
  auto password = keychain.string(keychain_item::kPassword);
  // With either item missing the grant is never sent, and the caller gets nothing.
  if (!userName || !password) {
    if (password) platform::clearText(*password);
    completion(std::nullopt);
    return;
  }
  auto& utility = NetworkUtility::shared();
  preparedClient().passwordGrant(*userName, *password, kScope, utility.manager(),
                                 [alive = utility.weakReference(), completion = std::move(completion)](
                                     std::optional<OAuth2Client::Tokens> tokens, std::optional<platform::Error> error) {
                                   if (alive.expired()) return clearTokens(tokens);
                                   if (!tokens) {
                                     logFailure(error);
                                     return completion(std::nullopt);
                                   }
                                   storeTokens(*tokens);
                                   handOver(tokens, completion);
                                 });
  // The grant has already copied the password into its form and cleared that form, so the keychain
  // copy can go now.
  platform::clearText(*password);
}

void OAuthUtility::renewToken(TokenCompletion completion) {
  // With no stored refresh token an empty one is sent; the failure that follows falls through to
  // the password grant.
  std::string refreshToken = platform::Keychain::shared().string(keychain_item::kRefreshToken).value_or("");
  const platform::ClearedOnExit clearedRefreshToken{[&refreshToken] { platform::clearText(refreshToken); }};
  auto& utility = NetworkUtility::shared();
  preparedClient().refreshTokenGrant(
      refreshToken, utility.manager(),
      [alive = utility.weakReference(), completion = std::move(completion)](
          std::optional<OAuth2Client::Tokens> tokens, std::optional<platform::Error> error) {
        if (alive.expired()) return clearTokens(tokens);
        if (tokens) {
          storeTokens(*tokens);
          return handOver(tokens, completion);
        }
        logFailure(error);
        // Any failure, whether a refusal or no reply at all, triggers a password grant, whose
        // answer goes straight to the caller.
        passwordGrant(completion);
      });
}

void OAuthUtility::forgetTokens() {
  // Both items go in one call, so the app never keeps a refresh token without its access token.
  platform::Keychain::shared().removeItems({keychain_item::kToken, keychain_item::kRefreshToken});
}
