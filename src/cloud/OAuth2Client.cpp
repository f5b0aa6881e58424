/*
 * Builds the form of a password or refresh-token grant, posts it to the configured token address
 * through the given CloudSession, and turns the reply into Tokens or an error. Each grant writes
 * its fields with addField into a buffer reserved up front. requestToken then adds the client
 * credentials, as a Basic header or as two more fields, copies the form into the body and clears
 * the form before the request goes out. The reply callback checks the status, the JSON shape, the
 * access token and, when the option is on, the token type, and stops at the first check that
 * fails.
 */
#include "cloud/OAuth2Client.hpp"

#include <algorithm>
#include <cctype>

#include "cloud/CloudSession.hpp"
#include "cloud/CloudSettings.hpp"
#include "cloud/HeaderSets.hpp"
#include "cloud/ReplyText.hpp"
#include "platform/Json.hpp"
#include "platform/SecretJson.hpp"
#include "platform/SecureClear.hpp"

namespace {

// Room in a grant's form beyond three times its values (each may triple when
// percent-encoded), in bytes: the field names and the client's credentials.
constexpr size_t kFormRoom = 512;

// application/x-www-form-urlencoded (RFC 6749 appendix B).
std::string formEncode(const std::string& text) { return platform::percentEncode(text); }

// The form carries a password digest or a refresh token: the encoded copy is
// cleared once appended.
void addField(std::string& form, const char* name, const std::string& value) {
  // A separator goes only between fields, so the first field starts the form with no leading '&'.
  if (!form.empty()) form += '&';
  form += name;
  form += '=';
  std::string encoded = formEncode(value);
  form += encoded;
  platform::clearText(encoded);
}

// The code is the HTTP status, or -1 when there was no reply at all.
platform::Error oauthError(long long code, const std::string& description) {
  return platform::Error(OAuth2Client::kErrorDomain, code, {{"NSLocalizedDescription", description}});
}

// Compared case-insensitively, so "Bearer" and "BEARER" pass; any other text fails, including one
// with extra spaces.
bool isBearer(const std::string& type) {
  std::string lower = type;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower == "bearer";
}

}  // namespace

// The refresh token is overwritten and then reset, so it reads as absent afterwards.
void OAuth2Client::Tokens::clear() {
  platform::clearText(accessToken);
  if (refreshToken) platform::clearText(*refreshToken);
  refreshToken.reset();
}

OAuth2Client::OAuth2Client(OAuth2Configuration configuration) : configuration_(std::move(configuration)) {}

void OAuth2Client::passwordGrant(const std::string& userName, const std::string& password, const std::string& scope,
                                 CloudSession& session, Completion completion) {
  std::string form;
  // Example: a 4-byte user name, 64-byte password and 6-byte scope reserve 512 + 3 × 74 = 734
  // bytes.
  form.reserve(kFormRoom + 3 * (userName.size() + password.size() + scope.size()));  // grown, it would leave copies
  addField(form, "grant_type", "password");
  addField(form, "username", userName);
  addField(form, "password", password);
  if (!scope.empty()) addField(form, "scope", scope);
  requestToken(std::move(form), session, std::move(completion));
}

void OAuth2Client::refreshTokenGrant(const std::string& refreshToken, CloudSession& session,
                                     Completion completion) {
  std::string form;
  form.reserve(kFormRoom + 3 * refreshToken.size());  // grown, it would leave copies
  addField(form, "grant_type", "refresh_token");
  addField(form, "refresh_token", refreshToken);
  requestToken(std::move(form), session, std::move(completion));
}

void OAuth2Client::requestToken(std::string form, CloudSession& session, Completion completion) {
  platform::URLRequest request;
  request.url = configuration_.tokenUri;
  request.method = "POST";
  request.timeoutInterval = cloud_settings::requestTimeoutSeconds();
  request.headers["Accept"] = "application/json";
  request.headers["Content-Type"] = "application/x-www-form-urlencoded";
  // With the option on, the Authorization value is the form-encoded client id and secret, joined
  // by ':' and base64-encoded.
  if (clientCredentialsInHeader) {
    request.headers["Authorization"] =
        "Basic " + header_sets::base64(formEncode(configuration_.clientId) + ":" +
                                       formEncode(configuration_.clientSecret));
  } else {
    addField(form, "client_id", configuration_.clientId);
    addField(form, "client_secret", configuration_.clientSecret);
  }
  request.body = platform::bytesOf(form);
  // The option is read once, when the request is built, and captured by value: changing it later
  // does not affect a reply already on its way.
  bool needBearer = requireBearerTokenType;
  platform::clearText(form);  // it may hold the password digest or the refresh token
  session.dataTask(std::move(request), [needBearer, completion = std::move(completion)](
                                std::optional<platform::HTTPResponse> response, platform::Bytes body,
                                std::optional<platform::Error> error) {
    // A transport failure passes on the session's own error; a missing response with no error
    // becomes code -1.
    if (error || !response) {
      platform::clearBytes(body);
      completion(std::nullopt, error ? *error : oauthError(-1, "No reply from the token endpoint"));
      return;
    }
    // The reply carries the tokens: its body, its text and its JSON are
    // cleared before they are let go.
    auto reply = parseSecretReply(body, response->headers);
    platform::clearBytes(body);
    // The guard clears the parsed JSON on every return path, after the completion has already run.
    const platform::ClearedOnExit cleared{[&reply] {
      if (reply) platform::clearJson(*reply);
    }};
    bool isObject = reply && reply->is_object();
    // Any status other than 200 fails, even another 2xx. A string "error" replaces the generic
    // text and a string "error_description" is appended to it: a 400 with error "invalid_grant"
    // and description "expired" yields "invalid_grant: expired", code 400.
    if (response->statusCode != 200) {
      std::string description = "The token endpoint answered " + std::to_string(response->statusCode);
      if (isObject) {
        if (auto e = reply->find("error"); e != reply->end() && e->is_string()) description = e->get<std::string>();
        if (auto d = reply->find("error_description"); d != reply->end() && d->is_string())
          description += ": " + d->get<std::string>();
      }
      completion(std::nullopt, oauthError(response->statusCode, description));
      return;
    }
    // A 200 whose body is not JSON, or is JSON but not an object, fails here.
    if (!isObject) {
      completion(std::nullopt, oauthError(response->statusCode, "The token reply is not a JSON object"));
      return;
    }
    auto access = reply->find("access_token");
    // An empty access-token string counts as missing.
    if (access == reply->end() || !access->is_string() || access->get_ref<const std::string&>().empty()) {
      completion(std::nullopt, oauthError(response->statusCode, "The token reply has no access token"));
      return;
    }
    // With the option off, "token_type" is never read.
    if (needBearer) {
      auto type = reply->find("token_type");
      if (type == reply->end() || !type->is_string() || !isBearer(type->get<std::string>())) {
        completion(std::nullopt, oauthError(response->statusCode, "The token reply is not a bearer token"));
        return;
      }
    }
    // The values are copied out before the guard clears the JSON. A "refresh_token" that is not a
    // string is ignored, so refreshToken stays unset, and the completion then owns the copies.
    std::optional<Tokens> tokens(Tokens{access->get<std::string>(), std::nullopt});
    if (auto refresh = reply->find("refresh_token"); refresh != reply->end() && refresh->is_string())
      tokens->refreshToken = refresh->get<std::string>();
    completion(std::move(tokens), std::nullopt);
  });
}
