#pragma once
// The maker's cloud, simulated on loopback for tests and the launcher: an
// HTTP or HTTPS server on 127.0.0.1 (a port the system picks) that keeps its
// data in memory and answers the token endpoint "/oauth/token" and the REST
// operations under "/api" that Communication.plist names. It checks bearer
// tokens (and Basic credentials for the history upload) as a conforming
// OAuth 2.0 server does (see TokenService; every 401 carries its
// WWW-Authenticate challenge, token replies are never to be cached), records
// every request, and can be told to answer 401, 404 or 500, to answer slowly
// (real time), or not to answer at all. As a peer named "cloud" (its own
// peers(), the launcher's `peer cloud quiet|back`) it can go quiet: then it
// cuts every connection before answering, so that a request fails at once as
// one to a cloud that cannot be reached does.
//
// Its TLS certificate is self-signed and made when the cloud is made, in a
// folder of its own (CloudFolder: one a killed process left behind goes at
// the next cloud's making); a client pins it by reading that folder (see
// certificateFolder()).
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/URLSession.hpp"
#include "sim/cloud/CloudData.hpp"
#include "sim/cloud/PeerDirectory.hpp"
#include "sim/cloud/ServerCertificate.hpp"

namespace sim {

struct CloudRequest {
  struct Part {
    std::string name;
    std::string filename;
    std::string contentType;
    std::string content;
  };
  std::string method;
  std::string target;  // as sent: path and query, still percent-encoded
  std::string path;    // `target` without the query
  platform::Headers headers;
  std::string body;
  std::vector<Part> parts;  // multipart form
  // The user whose access token the request carried, when the token was
  // valid as the request arrived; empty otherwise.
  std::string bearerUser;

  std::string header(const std::string& name) const;
  bool hasHeader(const std::string& name) const;
};

enum class CloudFault {
  unauthorized,  // 401 with an OAuth "invalid_token" body
  notFound,      // 404
  serverError,   // 500
  slow,          // answers normally after the delay
  noAnswer,      // holds the request until released or the cloud stops
  refusal,       // HTTP 200 with {"code": 999, "message": <the fault's message>}
};

class SimulatedCloud {
 public:
  struct Options {
    bool https = true;
    std::string clientId = "joc_tem";
    // Default: the setting "cloud.oauth.clientSecret", the client's own.
    std::optional<std::string> clientSecret{};
    // Longest time a request with the noAnswer fault is held.
    int maxHoldMilliseconds = 30000;
    // "expires_in" of the access tokens, on the main run loop's clock.
    int accessTokenLifetimeSeconds = 3600;
  };

  SimulatedCloud();
  explicit SimulatedCloud(Options options);
  ~SimulatedCloud();
  SimulatedCloud(const SimulatedCloud&) = delete;
  SimulatedCloud& operator=(const SimulatedCloud&) = delete;

  // Starts listening on 127.0.0.1; throws std::runtime_error on failure.
  void start();
  void stop();

  int port() const;
  // "https://127.0.0.1:<port>" (or http).
  std::string origin() const;
  // The base address for Communication.plist: origin() + "/api".
  std::string apiBaseUrl() const;
  // The folder holding the server's certificate (PEM), for pinning.
  std::string certificateFolder() const;
  // The client secret and tenant the tests use and the request time-out in
  // seconds, set before a cloud is made (it takes the secret then).
  static void prepareClient(const std::string& requestTimeoutSeconds = "5");
  // Points the phone's cloud client at this cloud: base address and pinned
  // certificate folder.
  void configureClient() const;
  const ServerCertificate& certificate() const;

  // ---- Accounts and tokens ----
  // Adds a verified user; returns its uuid.
  std::string addUser(const std::string& contactNumber, const std::string& password,
                      const std::string& firstName = "User", const std::string& email = "");
  // ---- Account cases the sign-in routes on (AccountCases.cpp) ----
  // A registered user who has not verified the one-time password yet.
  std::string addUnverifiedUser(const std::string& contactNumber, const std::string& password,
                                const std::string& firstName = "User", const std::string& email = "");
  // A place owned by `ownerUuid`; `status` absent leaves the key out (a place
  // still being named). Returns its uuid.
  std::string addPlace(const std::string& ownerUuid, const std::string& name, std::optional<int64_t> status = 0);
  // An installer's authorisation of the place: its configuration status
  // (absent: no "status" key) and the installer's one-time password text.
  std::string addInstallerAuthorisation(const std::string& placeUuid, std::optional<int64_t> status,
                                        const std::string& otp = "-1");
  // The code new one-time passwords get: the setting "sim.cloud.otp" ("1234").
  std::string oneTimePassword();

  void expireAccessTokens();
  void expireRefreshTokens();
  int passwordGrants() const;
  int refreshGrants() const;
  // Spent refresh tokens presented again (each revoked its family).
  int refreshTokenReuses() const;

  // ---- Data ----
  // Runs `f` with the data under the cloud's lock.
  template <typename F>
  auto withData(F&& f) {
    std::lock_guard<std::mutex> lock(dataMutex());
    return f(data());
  }

  // ---- Faults ----
  // The next `times` requests whose path contains `pathContains` (every
  // request for the empty text) get the fault.
  void injectFault(CloudFault fault, const std::string& pathContains = "", int times = 1, int delayMilliseconds = 0);
  // The next `times` requests whose path contains `pathContains` are refused
  // with code 999 and `message`, as the cloud refuses an operation.
  void injectRefusal(const std::string& pathContains, const std::string& message, int times = 1);
  void clearFaults();
  // Lets every held (noAnswer) request go.
  void releaseHeldRequests();
  // Quiet: every request (still recorded) has its connection cut before any
  // answer; back: answers again. The peer "cloud" turns the same switch.
  void setQuiet(bool quiet);
  static constexpr const char* kPeerName = "cloud";

  // ---- Requests received ----
  std::vector<CloudRequest> requests() const;
  // Those whose path contains `pathContains`.
  std::vector<CloudRequest> requests(const std::string& pathContains) const;
  void clearRequests();

  // The simulated devices behind this cloud that a run can silence by name.
  PeerDirectory& peers() { return peers_; }

 private:
  std::mutex& dataMutex();
  CloudData& data();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  PeerDirectory peers_;
};

}  // namespace sim
