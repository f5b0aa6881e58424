#pragma once
// The simulated cloud's OAuth 2 token endpoint (RFC 6749): the password grant
// (section 4.3) and the refresh-token grant (section 6), with the client
// authenticated by HTTP Basic or by form parameters (section 2.3.1). It
// issues random bearer tokens, answers which user a token belongs to, and
// expires tokens by their "expires_in" on the main run loop's clock (so the
// test clock ages them) or on demand. Errors are those of section 5.2: a
// repeated parameter is "invalid_request", a scope other than "openid"
// "invalid_scope".
//
// Refresh tokens rotate: each is spent by its one use and the grant issues a
// new one of the same family (the tokens that descend from one password
// grant). A spent refresh token presented again revokes its whole family, as
// a server that detects a replay does, and is counted (refreshTokenReuses()).
//
// Token states
//   access:  issued --expires_in passes, expireAccessTokens()--> expired
//            issued --its family revoked--> revoked
//   refresh: issued --grant()--> spent --grant() again--> family revoked
//            issued --expireRefreshTokens()--> gone
// Thread-safe: the server's threads call it under its own lock.
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Json.hpp"

namespace sim {

class TokenService {
 public:
  struct Answer {
    int status = 200;
    platform::Json body;
    std::string wwwAuthenticate{};  // for a 401
  };
  // The uuid of the user with that user name and password, or nothing.
  using PasswordCheck = std::function<std::optional<std::string>(const std::string&, const std::string&)>;

  TokenService(std::string clientId, std::string clientSecret, int accessTokenLifetimeSeconds = 3600);

  // Answers one POST to the token endpoint: `form` is the
  // application/x-www-form-urlencoded body.
  Answer grant(const std::string& form, const std::string& authorization, const PasswordCheck& checkPassword);

  // The user of a valid access token.
  std::optional<std::string> userOfAccessToken(const std::string& token) const;

  void expireAccessTokens();
  void expireRefreshTokens();
  int passwordGrants() const;
  int refreshGrants() const;
  // How often a spent refresh token was presented again.
  int refreshTokenReuses() const;

 private:
  struct AccessToken {
    std::string user;
    uint64_t family;
    double expiresAt;  // run-loop time
  };
  struct RefreshToken {
    std::string user;
    uint64_t family;
  };
  Answer issue(const std::string& userUuid, uint64_t family);
  Answer refresh(const std::string& token);
  void revokeFamily(uint64_t family);
  bool clientAuthenticated(const std::map<std::string, std::string>& form, const std::string& authorization) const;

  std::string clientId_;
  std::string clientSecret_;
  int accessTokenLifetimeSeconds_;
  mutable std::mutex mutex_;
  std::map<std::string, AccessToken> accessTokens_;
  std::map<std::string, RefreshToken> refreshTokens_;
  std::map<std::string, uint64_t> spentRefreshTokens_;  // token -> family
  uint64_t nextFamily_ = 1;
  int passwordGrants_ = 0;
  int refreshGrants_ = 0;
  int refreshTokenReuses_ = 0;
};

// application/x-www-form-urlencoded text to its fields ("+" is a blank); a
// repeated name keeps its first value.
std::map<std::string, std::string> parseForm(const std::string& form);
// The same fields in order, repeats included.
std::vector<std::pair<std::string, std::string>> parseFormFields(const std::string& form);
std::string percentDecode(const std::string& text, bool plusIsSpace);
// RFC 4648 Base64; nullopt for malformed text.
std::optional<std::string> base64Decode(const std::string& text);

}  // namespace sim
