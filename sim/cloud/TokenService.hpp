#pragma once
// The simulated cloud's OAuth 2 token endpoint (RFC 6749): the password grant
// (section 4.3) and the refresh-token grant (section 6), with the client
// authenticated by HTTP Basic or by form parameters (section 2.3.1). It
// issues random bearer tokens, answers which user a token belongs to, and
// expires tokens on demand so that a client's renewal can be tested.
//
// Token states: issued (valid) -> expired (on demand) ; a refresh token is
// spent when it is used (a new one is issued with every grant).
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/Json.hpp"

namespace sim {

class TokenService {
 public:
  struct Answer {
    int status = 200;
    platform::Json body;
  };
  // The uuid of the user with that user name and password, or nothing.
  using PasswordCheck = std::function<std::optional<std::string>(const std::string&, const std::string&)>;

  TokenService(std::string clientId, std::string clientSecret);

  // Answers one POST to the token endpoint: `form` is the
  // application/x-www-form-urlencoded body.
  Answer grant(const std::string& form, const std::string& authorization, const PasswordCheck& checkPassword);

  // The user of a valid access token.
  std::optional<std::string> userOfAccessToken(const std::string& token) const;

  void expireAccessTokens();
  void expireRefreshTokens();
  int passwordGrants() const;
  int refreshGrants() const;

 private:
  Answer issue(const std::string& userUuid);
  bool clientAuthenticated(const std::map<std::string, std::string>& form, const std::string& authorization) const;

  std::string clientId_;
  std::string clientSecret_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> accessTokens_;   // token -> user uuid
  std::map<std::string, std::string> refreshTokens_;  // token -> user uuid
  int passwordGrants_ = 0;
  int refreshGrants_ = 0;
};

// application/x-www-form-urlencoded text to its fields ("+" is a blank).
std::map<std::string, std::string> parseForm(const std::string& form);
std::string percentDecode(const std::string& text, bool plusIsSpace);
// RFC 4648 Base64; nullopt for malformed text.
std::optional<std::string> base64Decode(const std::string& text);

}  // namespace sim
