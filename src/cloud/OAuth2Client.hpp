#pragma once
// An OAuth 2 client (RFC 6749) for the two grants the cloud client uses: the
// resource owner password credentials grant (section 4.3) and the refresh
// token grant (section 6), both posted as form parameters to the token
// address. Replies are read as in section 5: "access_token" and, optionally,
// "refresh_token" on success; "error" and "error_description" on failure.
#include <functional>
#include <optional>
#include <string>

#include "platform/Error.hpp"

class CloudSession;

struct OAuth2Configuration {
  std::string clientId;
  std::string clientSecret;
  std::string authorizeUri;
  std::string tokenUri;
  std::string responseType;
};

class OAuth2Client {
 public:
  struct Tokens {
    std::string accessToken;
    std::optional<std::string> refreshToken;
    // Overwrites both: a holder clears them before it lets them go.
    void clear();
  };
  // Exactly one of the two is set. Runs on the main queue.
  using Completion = std::function<void(std::optional<Tokens>, std::optional<platform::Error>)>;
  static constexpr const char* kErrorDomain = "OAuth2";

  explicit OAuth2Client(OAuth2Configuration configuration);
  const OAuth2Configuration& configuration() const { return configuration_; }

  // The two options the cloud client switches on before every grant.
  // Client authentication with HTTP Basic (section 2.3.1); off: the client
  // identifier and secret travel as form parameters.
  bool clientCredentialsInHeader = false;
  // Refuse a token reply whose "token_type" is not "bearer" (section 7.1).
  bool requireBearerTokenType = false;

  void passwordGrant(const std::string& userName, const std::string& password, const std::string& scope,
                     CloudSession& session, Completion completion);
  void refreshTokenGrant(const std::string& refreshToken, CloudSession& session, Completion completion);

 private:
  void requestToken(std::string form, CloudSession& session, Completion completion);
  OAuth2Configuration configuration_;
};
