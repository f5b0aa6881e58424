// Reply rules of the cloud requests: which statuses turn into canned replies,
// how a body or a failed exchange becomes the reply value, and the operations
// that have no status rules at all.
//
// Only 500, 404 and 401 are judged; every other status (2xx, 3xx, other 4xx
// and 5xx) hands its body to the conversion, as does a failed exchange (no
// connection, time-out, refused pinning): a time-out (-1001) becomes
// `timeOutJsonObject`, any other failure `faiedJsonObject`.
//
// The log (channel "cloud") gets at most one line per reply, with its address
// and status, never a body: bodies carry password digests, tokens and device
// keys.
#include "app/model/StoredKeys.hpp"
#include "cloud/HeaderSets.hpp"
#include "cloud/NetworkUtility.hpp"
#include "cloud/ReplyText.hpp"
#include "platform/Keychain.hpp"
#include "platform/Log.hpp"
#include "platform/SecretJson.hpp"
#include "platform/SecureClear.hpp"
#include "utilities/NWLog.hpp"

namespace {

void logReply(const std::string& url, const std::optional<platform::HTTPResponse>& response, size_t bodySize,
              const std::optional<platform::Error>& error) {
  platform::Log::write("cloud", "response: " + describeExchange(url, response, bodySize, error));
}

}  // namespace

NetworkUtility::Verdict NetworkUtility::verdictOf(const Exchange& exchange) {
  switch (exchange.status().value_or(0)) {
    case 500: return Verdict::internalServerError;
    case 404: return Verdict::notFound;
    case 401: return Verdict::unauthorized;
    default: return Verdict::other;
  }
}

void NetworkUtility::noteReply(Verdict verdict) {
  if (verdict != Verdict::unauthorized) isAuthTokenRefreshed = false;
}

void NetworkUtility::traceReply(const std::string& url, const Exchange& exchange) const {
  logReply(url, exchange.response, exchange.body.size(), exchange.error);
}

void NetworkUtility::reply(const Exchange& exchange, const ReplyRules& rules, const Completion& completion) {
  if (rules.trace) traceReply(rules.url, exchange);
  auto verdict = verdictOf(exchange);
  noteReply(verdict);
  switch (verdict) {
    case Verdict::internalServerError: return completion(exceptionJsonObject);
    case Verdict::notFound: return completion(notFoundJsonObject);
    case Verdict::unauthorized: {
      if (!rules.resend) return completion(unOtherizedJsonObject);
      ResendRecord record = *rules.resend;
      record.completion = completion;
      return renewAndResend(std::move(record), rules.isResend,
                            [this, completion] { completion(exceptionJsonObject); });
    }
    case Verdict::other:
      return completion(rules.conversion == Conversion::json ? jsonConversion(exchange) : textConversion(exchange));
  }
}

platform::Json NetworkUtility::textConversion(const Exchange& exchange) const {
  if (exchange.error || !exchange.response) {
    if (exchange.error && exchange.error->code == platform::URLError::kTimedOut) {
      platform::Log::write("cloud", "timeOut");
      return timeOutJsonObject;
    }
    return faiedJsonObject;
  }
  return platform::Json(replyText(exchange.body, exchange.response->headers));
}

platform::Json NetworkUtility::jsonConversion(const Exchange& exchange) const {
  if (exchange.error || !exchange.response) {
    bool timedOut = exchange.error && exchange.error->code == platform::URLError::kTimedOut;
    return timedOut ? timeOutJsonObject : faiedJsonObject;
  }
  // A body that is not JSON fails the reply reader like a failed exchange.
  // A reply may carry secrets (the sign-in's pass-phrase salts): its text is
  // read so that it leaves no copy behind (the body is cleared after).
  auto document = parseSecretReply(exchange.body, exchange.response->headers);
  if (!document) return faiedJsonObject;
  return std::move(*document);  // the parsed document is moved, never copied
}

// ---- Operations without status rules ----

void NetworkUtility::plainGetJSON(const std::string& url, Completion completion) {
  send(makeRequest(url, "GET", header_sets::plain()), [url, completion = std::move(completion)](Exchange exchange) {
    std::optional<platform::Json> document;
    if (exchange.response && !exchange.error)
      document = platform::parseJson(replyText(exchange.body, exchange.response->headers));
    if (!document) {
      NWLog::log("URL: " + url + " \n Response: " +
                     describeExchange(url, exchange.response, exchange.body.size(), exchange.error),
                 LogCategory::apMode);
      return completion(std::nullopt);
    }
    logReply(url, exchange.response, exchange.body.size(), exchange.error);
    completion(std::move(document));
  });
}

void NetworkUtility::plainPostString(const std::string& url, const platform::Json& parameters,
                                     Completion completion) {
  auto request = makeRequest(url, "POST", header_sets::plain());
  request.body = jsonBody(parameters);
  send(std::move(request), [url, completion = std::move(completion)](Exchange exchange) {
    logReply(url, exchange.response, exchange.body.size(), exchange.error);
    if (!exchange.response || exchange.error) {
      NWLog::log("URL: " + url + " \n Response: " +
                     describeExchange(url, exchange.response, exchange.body.size(), exchange.error),
                 LogCategory::apMode);
      return completion(std::nullopt);
    }
    completion(platform::Json(replyText(exchange.body, exchange.response->headers)));
  });
}

void NetworkUtility::postBasicAuth(const std::string& url, const platform::Bytes& body, Completion completion) {
  auto& keychain = platform::Keychain::shared();
  auto password = keychain.string(keychain_item::kPassword);
  auto request = makeRequest(url, "POST", header_sets::basic(keychain.string(keychain_item::kUserName), password));
  if (password) platform::clearText(*password);
  request.body = body;
  // Sent through the pinned session like every other cloud request: the
  // header carries the user's password digest.
  send(std::move(request), [completion = std::move(completion)](Exchange exchange) {
    if (!exchange.response || exchange.error) return completion(std::nullopt);
    completion(platform::parseJson(replyText(exchange.body, exchange.response->headers)));
  });
}
