#pragma once
// The one gateway between the application and the maker's cloud REST API:
// the session with public-key pinning for the cloud host (`manager`), the
// header rule of each request operation, the request operations themselves,
// the reply rules with the five canned replies, and the renewal of the
// bearer token after a 401 with one re-send (requests refused at the same
// time share one renewal).
//
// Lives on the main thread: every operation is called there, and every reply
// is handled there (the URL session delivers on the main queue).
//
// Every operation calls its completion exactly once. A completion that follows
// an HTTP exchange runs on the main queue; one that an operation calls without
// sending anything (no token, no picture, an address that is not a URL) runs
// on the caller's thread before the operation returns.
//
// Credentials ("Authorization") go only to the cloud API's own origin: a
// request to any other address is sent without that header.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/CloudReply.hpp"
#include "cloud/HttpMethod.hpp"
#include "platform/Bytes.hpp"
#include "platform/SecureClear.hpp"
#include "platform/URLSession.hpp"

class CloudSession;

class NetworkUtility {
 public:
  // The bearer token: each copy clears itself when it goes.
  using Token = std::optional<platform::SecretText>;
  using Completion = CloudCompletion;
  // The reply value and the HTTP status (absent when there was no reply).
  using StringCompletion = std::function<void(CloudReply, std::optional<long>)>;
  using DataCompletion = std::function<void(std::optional<platform::Bytes>)>;
  using TokenCompletion = std::function<void(Token)>;
  // Sends a request with the token it is given.
  using TokenSend = std::function<void(NetworkUtility&, const Token&)>;

  static NetworkUtility& shared();
  NetworkUtility();
  ~NetworkUtility();
  NetworkUtility(const NetworkUtility&) = delete;
  NetworkUtility& operator=(const NetworkUtility&) = delete;

  // The canned replies: "code" 999 and a fixed "message" each.
  const platform::Json timeOutJsonObject;      // "Request timed out. Please try again"
  const platform::Json unOtherizedJsonObject;  // "Enter valid credentials"
  const platform::Json notFoundJsonObject;     // "Something went wrong. Please try again"
  const platform::Json exceptionJsonObject;    // "Something went wrong. Please try again"
  const platform::Json faiedJsonObject;        // "Request failed. Please try again"
  // Whether `reply` is the canned reply of an exchange that failed or timed
  // out: the request never reached the cloud.
  bool reachedNoCloud(const platform::Json& reply) const {
    return reply == faiedJsonObject || reply == timeOutJsonObject;
  }

  // The renewal mark (see NetworkUtilityRenewal.cpp).
  bool isAuthTokenRefreshed = false;

  CloudSession& manager() { return *manager_; }
  // Held by callbacks that must not outlive the utility.
  std::weak_ptr<void> weakReference() const { return alive_; }

  // The bearer token to use: nothing for a public call; else the stored token,
  // else one from the password grant with the stored credentials, else nothing.
  static void getAuthToken(std::optional<bool> isPublic, TokenCompletion completion);
  // Asks getAuthToken for the token and calls `send` with this utility and
  // it, unless the utility is gone by the time the token comes.
  void withToken(std::optional<bool> isPublic, TokenSend send);

  // ---- Requests with the reply rules ----
  void postJSON(const Token& token, const platform::Json& parameters, const std::string& url,
                std::optional<bool> isPublic, Completion completion);
  void postRequest(const Token& token, const std::string& url, const platform::Bytes& body, Completion completion);
  void getJSON(const Token& token, const std::string& url, Completion completion);
  void get(const Token& token, const std::string& url, Completion completion);
  // DELETE (`delete` is a C++ keyword).
  void delete_(const Token& token, const std::string& url, Completion completion);
  void request(const Token& token, const std::string& url, const std::string& method, Completion completion);
  void getString(const Token& token, const std::string& url, StringCompletion completion);
  void getData(const Token& token, const std::string& url, DataCompletion completion);
  void putRequest(const Token& token, const std::string& url, const std::optional<platform::Bytes>& body,
                  Completion completion);
  void uploadMultipart(const Token& token, const std::optional<platform::Bytes>& picture, const std::string& url,
                       Completion completion);

  // ---- Requests without status rules ----
  void plainGetJSON(const std::string& url, Completion completion);
  void plainPostString(const std::string& url, const platform::Json& parameters, Completion completion);
  void postBasicAuth(const std::string& url, const platform::Bytes& body, Completion completion);

 private:
  // What one HTTP exchange gave.
  struct Exchange {
    std::optional<platform::HTTPResponse> response;
    platform::Bytes body;
    std::optional<platform::Error> error;
    std::optional<long> status() const;
  };
  using ReplyHandler = std::function<void(Exchange)>;
  enum class Conversion { text, json };
  // The rules of an operation answered with a CloudReply: a 500 and a 404
  // give their canned replies, a 401 renews the token and re-sends `resend`
  // (without one it gives unOtherizedJsonObject), anything else goes through
  // the conversion. `trace` writes the reply's console line first.
  struct ReplyRules {
    std::string url{};
    bool trace = true;
    Conversion conversion = Conversion::text;
    std::optional<ResendRecord> resend{};  // its completion is the operation's
    bool isResend = false;
  };

  // The operations with the flag telling a re-send from a first send.
  void postJSON(const Token& token, const platform::Json& parameters, const std::string& url,
                std::optional<bool> isPublic, Completion completion, bool isResend);
  void postRequest(const Token& token, const std::string& url, const platform::Bytes& body, Completion completion,
                   bool isResend);
  void request(const Token& token, const std::string& url, const std::string& method, Completion completion,
               bool isResend);
  void getString(const Token& token, const std::string& url, StringCompletion completion, bool isResend);
  void getData(const Token& token, const std::string& url, DataCompletion completion, bool isResend);
  void putRequest(const Token& token, const std::string& url, const std::optional<platform::Bytes>& body,
                  Completion completion, bool isResend);
  void uploadMultipart(const Token& token, const std::optional<platform::Bytes>& picture, const std::string& url,
                       Completion completion, bool isResend);

  // Builds and sends one request; `onReply` runs on the main queue while the
  // utility exists.
  void send(platform::URLRequest request, ReplyHandler onReply);
  // send() whose reply is answered by reply() with `rules`.
  void sendWithRules(platform::URLRequest request, ReplyRules rules, Completion completion);
  platform::URLRequest makeRequest(const std::string& url, const std::string& method,
                                   platform::Headers headers) const;
  // A body may carry a password digest or a network's password: its text
  // (that of dump()) is written without partial copies and cleared once it is
  // the body, which the exchange clears in turn.
  static platform::Bytes jsonBody(const platform::Json& parameters);

  // Reply rules (NetworkUtilityReplies.cpp).
  enum class Verdict { internalServerError, notFound, unauthorized, other };
  static Verdict verdictOf(const Exchange& exchange);
  platform::Json textConversion(const Exchange& exchange) const;
  platform::Json jsonConversion(const Exchange& exchange) const;
  void traceReply(const std::string& url, const Exchange& exchange) const;
  void reply(const Exchange& exchange, const ReplyRules& rules, const Completion& completion);
  // Any reply but a 401 clears the renewal mark.
  void noteReply(Verdict verdict);

  // Renewal after a 401 (NetworkUtilityRenewal.cpp). `blocked` answers the
  // caller when no renewal may run.
  void renewAndResend(ResendRecord record, bool isResend, std::function<void()> blocked);
  void renewed(const Token& token);
  void resend(ResendRecord record);

  // The requests waiting for the renewal that is running; absent when none
  // runs.
  std::optional<std::vector<ResendRecord>> renewalWaiters_;
  std::shared_ptr<bool> alive_;
  std::unique_ptr<CloudSession> manager_;
};
