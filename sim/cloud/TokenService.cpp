/*
 * Implements the token endpoint and its text helpers. grant checks the form for repeated fields,
 * authenticates the client, checks the scope and then sends the request to the password or refresh
 * branch. issue stores random tokens in maps keyed by token. refresh rotates refresh tokens,
 * keeping spent ones so that a replay revokes every token of its family. grant, userOfAccessToken
 * and the expire and counter methods take mutex_, and issue, refresh and revokeFamily run only
 * inside grant's lock.
 */
#include "sim/cloud/TokenService.hpp"

#include <cctype>

#include <sstream>

#include "platform/Bytes.hpp"
#include "platform/Crypto.hpp"
#include "platform/RunLoop.hpp"

namespace sim {
namespace {

// The only scope the cloud knows.
constexpr const char* kScope = "openid";

platform::Json oauthError(const char* error, const char* description) {
  return {{"error", error}, {"error_description", description}};
}

// 24 random bytes, written as 48 hex characters.
std::string newToken() { return platform::toHex(platform::crypto::randomBytes(24)); }

}  // namespace

std::string percentDecode(const std::string& text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // A '%' escape needs two hex digits after it; otherwise the '%' is copied as it is. For
    // example, "a%41b" becomes "aAb", while "%zz" stays "%zz".
    if (c == '%' && i + 2 < text.size() && platform::hexDigitValue(text[i + 1]) >= 0 && platform::hexDigitValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(platform::hexDigitValue(text[i + 1]) * 16 + platform::hexDigitValue(text[i + 2])));
      i += 2;
    } else if (c == '+' && plusIsSpace) {
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> parseFormFields(const std::string& form) {
  std::vector<std::pair<std::string, std::string>> fields;
  size_t start = 0;
  // The `<=` lets the piece after the last '&' be read. Empty pieces, as in "a=1&&b" or an empty
  // form, are skipped, and "b" with no '=' gets an empty value.
  while (start <= form.size()) {
    size_t end = form.find('&', start);
    if (end == std::string::npos) end = form.size();
    std::string pair = form.substr(start, end - start);
    if (!pair.empty()) {
      size_t eq = pair.find('=');
      std::string name = percentDecode(pair.substr(0, eq), true);
      std::string value = eq == std::string::npos ? "" : percentDecode(pair.substr(eq + 1), true);
      fields.emplace_back(std::move(name), std::move(value));
    }
    start = end + 1;
  }
  return fields;
}

std::map<std::string, std::string> parseForm(const std::string& form) {
  std::map<std::string, std::string> fields;
  // emplace leaves an existing name alone, so a repeated name keeps its first value.
  for (auto& [name, value] : parseFormFields(form)) fields.emplace(std::move(name), std::move(value));
  return fields;
}

std::optional<std::string> base64Decode(const std::string& text) {
  static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // Base64 text must come in whole groups of four characters.
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  uint32_t buffer = 0;
  int bits = 0;
  size_t padding = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '=') {
      // '=' may stand only in the last two places, and only '=' may follow it.
      if (i + 2 < text.size()) return std::nullopt;
      ++padding;
      continue;
    }
    if (padding > 0) return std::nullopt;
    size_t value = kAlphabet.find(c);
    if (value == std::string::npos) return std::nullopt;
    // Each character adds six bits, and once eight or more are pending the top eight are sent out.
    // Bits shifted past the 32-bit buffer are never read again. For example, "TWE=" gives 18 bits,
    // which make the two bytes "Ma", and the 2 leftover bits are dropped.
    buffer = (buffer << 6) | static_cast<uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  return out;
}

TokenService::TokenService(std::string clientId, std::string clientSecret, int accessTokenLifetimeSeconds)
    : clientId_(std::move(clientId)),
      clientSecret_(std::move(clientSecret)),
      accessTokenLifetimeSeconds_(accessTokenLifetimeSeconds) {}

bool TokenService::clientAuthenticated(const std::map<std::string, std::string>& form,
                                       const std::string& authorization) const {
  std::string id, secret;
  // HTTP Basic is used whenever the header has the case-sensitive "Basic " prefix; the form fields
  // are checked only without it.
  if (authorization.rfind("Basic ", 0) == 0) {
    auto decoded = base64Decode(authorization.substr(6));
    if (!decoded) return false;
    size_t colon = decoded->find(':');
    if (colon == std::string::npos) return false;
    // Under RFC 6749 section 2.3.1 the id and secret are form-encoded before Base64, so they are
    // decoded again here, with '+' read as a space.
    id = percentDecode(decoded->substr(0, colon), true);
    secret = percentDecode(decoded->substr(colon + 1), true);
  } else {
    auto i = form.find("client_id");
    auto s = form.find("client_secret");
    // Both fields are required. grant drops empty values, so an empty secret sent in the form
    // counts as absent.
    if (i == form.end() || s == form.end()) return false;
    id = i->second;
    secret = s->second;
  }
  return id == clientId_ && secret == clientSecret_;
}

// Runs under grant's lock. For example, with run-loop time 100 and a lifetime of 3600, the access
// token is valid while the time is below 3700. Refresh tokens carry no expiry.
TokenService::Answer TokenService::issue(const std::string& userUuid, uint64_t family) {
  std::string access = newToken();
  std::string refresh = newToken();
  double expiresAt = platform::RunLoop::main().now() + accessTokenLifetimeSeconds_;
  accessTokens_[access] = AccessToken{userUuid, family, expiresAt};
  refreshTokens_[refresh] = RefreshToken{userUuid, family};
  return {200,
          {{"access_token", access},
           {"token_type", "bearer"},
           {"refresh_token", refresh},
           {"expires_in", accessTokenLifetimeSeconds_},
           {"scope", kScope}}};
}

TokenService::Answer TokenService::refresh(const std::string& token) {
  if (auto it = refreshTokens_.find(token); it != refreshTokens_.end()) {
    // The token is copied out before erase, because erase invalidates the iterator.
    RefreshToken spent = it->second;
    refreshTokens_.erase(it);
    // The token stays in the spent map, so a second use is recognised as reuse rather than as an
    // unknown token.
    spentRefreshTokens_[token] = spent.family;
    return issue(spent.user, spent.family);
  }
  if (auto spent = spentRefreshTokens_.find(token); spent != spentRefreshTokens_.end()) {
    ++refreshTokenReuses_;
    // Reuse revokes every live access and refresh token of the family, including those from the
    // latest rotation. The spent entry stays, so each further replay is counted again.
    revokeFamily(spent->second);
    return {400, oauthError("invalid_grant", "Refresh token already used")};
  }
  return {400, oauthError("invalid_grant", "Invalid refresh token")};
}

void TokenService::revokeFamily(uint64_t family) {
  std::erase_if(accessTokens_, [family](const auto& entry) { return entry.second.family == family; });
  std::erase_if(refreshTokens_, [family](const auto& entry) { return entry.second.family == family; });
}

TokenService::Answer TokenService::grant(const std::string& form, const std::string& authorization,
                                         const PasswordCheck& checkPassword) {
  // Section 3.1: a parameter sent without a value counts as omitted, and none
  // may be sent twice.
  std::map<std::string, std::string> fields;
  // The repeated-parameter check runs before the lock because it touches no shared state.
  for (auto& [name, value] : parseFormFields(form)) {
    if (value.empty()) continue;
    if (!fields.emplace(name, value).second)
      return {400, oauthError("invalid_request", "A request parameter is repeated")};
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (!clientAuthenticated(fields, authorization))
    return {401, oauthError("invalid_client", "Client authentication failed"), "Basic realm=\"razad\""};
  if (auto scope = fields.find("scope"); scope != fields.end()) {
    std::istringstream words(scope->second);
    // The scope is split on whitespace, and every word must be the one known scope. For example,
    // "openid profile" is refused.
    for (std::string word; words >> word;)
      if (word != kScope) return {400, oauthError("invalid_scope", "The requested scope is unknown")};
  }
  std::string grantType = fields.count("grant_type") ? fields["grant_type"] : "";
  if (grantType == "password") {
    // Counts every password-grant attempt, failed ones included.
    ++passwordGrants_;
    if (!fields.count("username") || !fields.count("password"))
      return {400, oauthError("invalid_request", "username and password are required")};
    auto user = checkPassword(fields["username"], fields["password"]);
    if (!user) return {400, oauthError("invalid_grant", "Bad credentials")};
    // Each successful password grant starts a new family.
    return issue(*user, nextFamily_++);
  }
  if (grantType == "refresh_token") {
    ++refreshGrants_;
    if (!fields.count("refresh_token")) return {400, oauthError("invalid_request", "refresh_token is required")};
    return refresh(fields["refresh_token"]);
  }
  if (grantType.empty()) return {400, oauthError("invalid_request", "grant_type is required")};
  return {400, oauthError("unsupported_grant_type", "Unsupported grant type")};
}

std::optional<std::string> TokenService::userOfAccessToken(const std::string& token) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = accessTokens_.find(token);
  // Expired tokens stay in the map but are refused once run-loop time reaches expiresAt.
  if (it == accessTokens_.end() || platform::RunLoop::main().now() >= it->second.expiresAt) return std::nullopt;
  return it->second.user;
}

void TokenService::expireAccessTokens() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Access tokens go, but refresh tokens remain usable.
  accessTokens_.clear();
}

void TokenService::expireRefreshTokens() {
  std::lock_guard<std::mutex> lock(mutex_);
  // The spent map is left alone. A spent token presented afterwards still counts as reuse, while a
  // cleared unspent token gets "Invalid refresh token".
  refreshTokens_.clear();
}

int TokenService::passwordGrants() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return passwordGrants_;
}

int TokenService::refreshGrants() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return refreshGrants_;
}

int TokenService::refreshTokenReuses() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return refreshTokenReuses_;
}

}  // namespace sim
