/*
 * Sends requests to the cloud and turns their replies into completions. Each public operation
 * builds its headers from header_sets and passes them through makeRequest, which strips
 * "Authorization" for any address that is not the cloud's. It then sends through send() or
 * sendWithRules(); the latter hands the reply to reply() with the operation's ReplyRules,
 * including a ResendRecord for renewal after a 401. The private overloads with isResend are those
 * a re-send calls. getString and getData apply their own status rules. The shared weak flag alive_
 * stops replies and token callbacks once the utility is destroyed.
 */
#include "cloud/NetworkUtility.hpp"

#include "app/model/StoredKeys.hpp"
#include "cloud/CloudSession.hpp"
#include "cloud/CloudSettings.hpp"
#include "cloud/Communication.hpp"
#include "cloud/HeaderSets.hpp"
#include "cloud/OAuthUtility.hpp"
#include "platform/Keychain.hpp"
#include "platform/SecretJson.hpp"
#include "platform/SecureClear.hpp"
#include "platform/Singletons.hpp"

namespace {

// Each canned reply has the code 999 and one fixed message.
platform::Json canned(const char* message) { return platform::Json{{"code", 999}, {"message", message}}; }

}  // namespace

platform::Bytes NetworkUtility::jsonBody(const platform::Json& parameters) {
  // The text is turned into bytes and then cleared, so the only copy left is the body, which the
  // exchange clears later.
  std::string text = platform::dumpSecretJson(parameters);
  platform::Bytes body = platform::bytesOf(text);
  platform::clearText(text);
  return body;
}

NetworkUtility& NetworkUtility::shared() { return platform::ResettableSingleton<NetworkUtility>::get(); }

// alive_ is what the weak references held by callbacks watch. manager_ is built from the
// configured cloud URL, which may be absent.
NetworkUtility::NetworkUtility()
    : timeOutJsonObject(canned("Request timed out. Please try again")),
      unOtherizedJsonObject(canned("Enter valid credentials")),
      notFoundJsonObject(canned("Something went wrong. Please try again")),
      exceptionJsonObject(canned("Something went wrong. Please try again")),
      faiedJsonObject(canned("Request failed. Please try again")),
      alive_(std::make_shared<bool>(true)),
      manager_(std::make_unique<CloudSession>(Communication::cloudURL())) {}

// Defined here because unique_ptr<CloudSession> needs the complete type at destruction, and the
// header only declares CloudSession.
NetworkUtility::~NetworkUtility() = default;

std::optional<long> NetworkUtility::Exchange::status() const {
  if (!response) return std::nullopt;
  return response->statusCode;
}

// ---- Bearer token ----

void NetworkUtility::getAuthToken(std::optional<bool> isPublic, TokenCompletion completion) {
  // A public call gets no token, and the keychain is not read.
  if (isPublic.value_or(false)) {
    completion(std::nullopt);
    return;
  }
  auto& keychain = platform::Keychain::shared();
  // A stored token is handed over as it is, without a grant being run.
  if (Token token = keychain.string(keychain_item::kToken)) {
    completion(std::move(token));
    return;
  }
  // Without both stored credentials no grant can run, so the token item is removed and the caller
  // gets nothing.
  if (!keychain.contains(keychain_item::kUserName) || !keychain.contains(keychain_item::kPassword)) {
    keychain.remove(keychain_item::kToken);
    completion(std::nullopt);
    return;
  }
  // The completion moves into the grant's callback. A failed grant also removes the token item.
  OAuthUtility::passwordGrant([completion = std::move(completion)](Token token) {
    if (!token) platform::Keychain::shared().remove(keychain_item::kToken);
    completion(std::move(token));
  });
}

void NetworkUtility::withToken(std::optional<bool> isPublic, TokenSend send) {
  // The token can arrive after the utility is gone. The weak reference then expires and `send` is
  // not run.
  getAuthToken(isPublic, [this, alive = weakReference(), send = std::move(send)](const Token& token) {
    if (alive.expired()) return;
    send(*this, token);
  });
}

// ---- Sending ----

platform::URLRequest NetworkUtility::makeRequest(const std::string& url, const std::string& method,
                                                 platform::Headers headers) const {
  // Credentials are for the cloud API only, never for an address that came
  // from elsewhere (an incoming link, a device on the local network).
  if (auto credentials = headers.find("Authorization");
      credentials != headers.end() && !manager_->isCloudAddress(url)) {
    // The secret is overwritten before the entry is erased, so the erased string does not leave
    // the token in freed memory.
    platform::clearText(credentials->second);
    headers.erase(credentials);
  }
  platform::URLRequest request;
  request.url = url;
  request.method = method;
  request.headers = std::move(headers);
  // The timeout applies to every request, from settings.
  request.timeoutInterval = cloud_settings::requestTimeoutSeconds();
  return request;
}

void NetworkUtility::send(platform::URLRequest request, ReplyHandler onReply) {
  // Taken from alive_, so a reply that arrives after the utility is destroyed is dropped and
  // onReply never runs.
  std::weak_ptr<bool> alive = alive_;
  manager_->dataTask(std::move(request),
                     [alive, onReply = std::move(onReply)](std::optional<platform::HTTPResponse> response,
                                                           platform::Bytes body, std::optional<platform::Error> error) {
                       if (alive.expired()) return;
                       onReply(Exchange{std::move(response), std::move(body), std::move(error)});
                     });
}

void NetworkUtility::sendWithRules(platform::URLRequest request, ReplyRules rules, Completion completion) {
  send(std::move(request), [this, rules = std::move(rules), completion = std::move(completion)](Exchange exchange) {
    // reply() runs first because the conversions read the body, which is only cleared afterwards.
    reply(exchange, rules, completion);
    platform::clearBytes(exchange.body);  // it may carry secrets
  });
}

// ---- Operations with the reply rules ----

void NetworkUtility::postJSON(const Token& token, const platform::Json& parameters, const std::string& url,
                              std::optional<bool> isPublic, Completion completion) {
  // A first send: isResend is false.
  postJSON(token, parameters, url, isPublic, std::move(completion), false);
}

void NetworkUtility::postJSON(const Token& token, const platform::Json& parameters, const std::string& url,
                              std::optional<bool> isPublic, Completion completion, bool isResend) {
  bool publicCall = isPublic.value_or(false);
  // The bearer set is used only for a token on a non-public call. Otherwise defaults() is used,
  // which has no Authorization header.
  auto headers = token && !publicCall ? header_sets::bearer(token) : header_sets::defaults();
  auto request = makeRequest(url, "POST", std::move(headers));
  request.body = jsonBody(parameters);
  // Default rules: the reply is traced and converted as text.
  ReplyRules rules{.url = url, .isResend = isResend};
  // A public call gets no resend record, so a 401 answers unOtherizedJsonObject instead of
  // renewing.
  if (!publicCall)
    rules.resend = ResendRecord{.kind = HttpMethod::post, .url = url, .sentToken = token, .parameters = parameters};
  sendWithRules(std::move(request), std::move(rules), std::move(completion));
}

void NetworkUtility::postRequest(const Token& token, const std::string& url, const platform::Bytes& body,
                                 Completion completion) {
  postRequest(token, url, body, std::move(completion), false);
}

void NetworkUtility::postRequest(const Token& token, const std::string& url, const platform::Bytes& body,
                                 Completion completion, bool isResend) {
  // The bearer set is used even when no token is given, leaving "Bearer " alone.
  auto request = makeRequest(url, "POST", header_sets::bearer(token));
  request.body = body;
  // Unlike the other operations, the reply is not traced and is converted as JSON.
  sendWithRules(
      std::move(request),
      ReplyRules{.url = url,
                 .trace = false,
                 .conversion = Conversion::json,
                 .resend = ResendRecord{.kind = HttpMethod::post, .url = url, .sentToken = token, .body = body},
                 .isResend = isResend},
      std::move(completion));
}

void NetworkUtility::getJSON(const Token& token, const std::string& url, Completion completion) {
  if (!token) {
    // Without a token, the caller gets the canned credentials reply and nothing is sent. There is
    // no resend record either, so a 401 gives that same reply.
    completion(unOtherizedJsonObject);
    return;
  }
  sendWithRules(makeRequest(url, "GET", header_sets::bearer(token)),
                ReplyRules{.url = url, .conversion = Conversion::json}, std::move(completion));
}

void NetworkUtility::get(const Token& token, const std::string& url, Completion completion) {
  request(token, url, "GET", std::move(completion), false);
}

void NetworkUtility::delete_(const Token& token, const std::string& url, Completion completion) {
  request(token, url, "DELETE", std::move(completion), false);
}

void NetworkUtility::request(const Token& token, const std::string& url, const std::string& method,
                             Completion completion) {
  request(token, url, method, std::move(completion), false);
}

void NetworkUtility::request(const Token& token, const std::string& url, const std::string& method,
                             Completion completion, bool isResend) {
  // Without a token, the caller gets nothing and nothing is sent.
  if (!token) {
    completion(std::nullopt);
    return;
  }
  sendWithRules(
      makeRequest(url, method, header_sets::bearer(token)),
      ReplyRules{.url = url,
                 .resend = ResendRecord{.kind = method == "DELETE" ? HttpMethod::delete_ : HttpMethod::get,
                                        .url = url,
                                        .sentToken = token},
                 .isResend = isResend},
      std::move(completion));
}

void NetworkUtility::getString(const Token& token, const std::string& url, StringCompletion completion) {
  getString(token, url, std::move(completion), false);
}

void NetworkUtility::getString(const Token& token, const std::string& url, StringCompletion completion,
                               bool isResend) {
  if (!token) {
    // Without a token, the caller gets nothing with status 400 and nothing is sent.
    completion(std::nullopt, 400);
    return;
  }
  send(makeRequest(url, "GET", header_sets::bearer(token)),
       [this, url, token, isResend, completion = std::move(completion)](Exchange exchange) {
         // This operation uses the same steps as reply() but gives its own values, each paired
         // with a status.
         traceReply(url, exchange);
         auto verdict = verdictOf(exchange);
         noteReply(verdict);
         switch (verdict) {
           case Verdict::internalServerError: return completion(exceptionJsonObject, 500);
           case Verdict::notFound: return completion(notFoundJsonObject, 404);
           case Verdict::unauthorized:
             // The record carries stringCompletion, so the re-send answers this caller. When no
             // renewal may run, the caller gets exceptionJsonObject with status 401.
             return renewAndResend(
                 ResendRecord{.kind = HttpMethod::get, .url = url, .sentToken = token, .stringCompletion = completion},
                 isResend,
                 [this, completion] { completion(exceptionJsonObject, 401); });
           // Any other status gives the converted text together with the actual status, which is
           // absent when there was no response.
           case Verdict::other: return completion(textConversion(exchange), exchange.status());
         }
       });
}

void NetworkUtility::getData(const Token& token, const std::string& url, DataCompletion completion) {
  getData(token, url, std::move(completion), false);
}

void NetworkUtility::getData(const Token& token, const std::string& url, DataCompletion completion, bool isResend) {
  if (!token) {
    completion(std::nullopt);
    return;
  }
  // The picture set has no tenantUid.
  send(makeRequest(url, "GET", header_sets::picture(token)),
       [this, url, token, isResend, completion = std::move(completion)](Exchange exchange) {
         traceReply(url, exchange);
         auto verdict = verdictOf(exchange);
         noteReply(verdict);
         if (verdict == Verdict::unauthorized) {
           return renewAndResend(
               ResendRecord{.kind = HttpMethod::getImage, .url = url, .sentToken = token, .dataCompletion = completion},
               isResend, [completion] { completion(std::nullopt); });
         }
         // Only a missing response gives nothing. Any status other than 401, 404 and 500 included,
         // hands over the body as it came.
         if (!exchange.response) return completion(std::nullopt);
         completion(std::move(exchange.body));
       });
}

void NetworkUtility::putRequest(const Token& token, const std::string& url, const std::optional<platform::Bytes>& body,
                                Completion completion) {
  putRequest(token, url, body, std::move(completion), false);
}

void NetworkUtility::putRequest(const Token& token, const std::string& url, const std::optional<platform::Bytes>& body,
                                Completion completion, bool isResend) {
  // Without a token, the defaults are used and no Authorization header is sent.
  auto request = makeRequest(url, "PUT", token ? header_sets::bearer(token) : header_sets::defaults());
  // An absent body sends the PUT without one.
  if (body) request.body = *body;
  sendWithRules(
      std::move(request),
      ReplyRules{.url = url,
                 .resend = ResendRecord{.kind = HttpMethod::put, .url = url, .sentToken = token, .body = body},
                 .isResend = isResend},
      std::move(completion));
}

void NetworkUtility::uploadMultipart(const Token& token, const std::optional<platform::Bytes>& picture,
                                     const std::string& url, Completion completion) {
  uploadMultipart(token, picture, url, std::move(completion), false);
}

void NetworkUtility::uploadMultipart(const Token& token, const std::optional<platform::Bytes>& picture,
                                     const std::string& url, Completion completion, bool isResend) {
  // Both a token and a picture are needed; otherwise the caller gets nothing and nothing is sent.
  if (!token || !picture) {
    completion(std::nullopt);
    return;
  }
  auto request = makeRequest(url, "POST", header_sets::bearer(token));
  // The session writes its own multipart Content-Type with the boundary.
  request.headers.erase("Content-Type");
  // The picture is sent as a single multipart part.
  request.multipart.push_back(platform::MultipartPart{"file", "name", "image/png", *picture});
  sendWithRules(std::move(request),
                ReplyRules{.url = url,
                           .resend = ResendRecord{.kind = HttpMethod::upload,
                                                  .url = url,
                                                  .sentToken = token,
                                                  .body = picture},
                           .isResend = isResend},
                std::move(completion));
}
