#pragma once
// A mesh gateway on the local network, simulated on loopback for tests and
// the launcher: an HTTP server on 127.0.0.1 (a port the system picks) that
//  - runs the gateway's side of the authentication handshake at its security
//    path (seed, authenticate, exchange secret), checking the phone's
//    challenge, identity hash and signature with the shared derivations;
//  - opens the sealed envelopes posted to its session path, routes the inner
//    request, records it, and seals the reply under its own session key;
//  - answers the same routes unsealed, standing in for the mesh cloud's
//    command-and-control and configuration servers.
// Routes answer canned replies that tests set; power and light messages also
// keep a state per device (GatewayModelDevices). Switches make it misbehave in the ways a client
// must survive (see GatewayFault).
//
// Thread: the server runs on its own thread; every public call is
// thread-safe.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bytes.hpp"
#include "platform/Json.hpp"

namespace sim {

enum class GatewayFault {
  noAuthSeed,      // the seed reply has no "auth_seed"
  wrongResponse,   // the authenticate reply's "response" is off by one bit
  wrongSignature,  // the exchange reply's "signature" is off by one bit
  brokenTag,       // sealed replies carry a tag that does not verify
  shortBody,       // sealed replies carry a "Body" shorter than the tag
  repeatNumber,    // sealed replies repeat the number of the previous one
  numberAhead,     // sealed replies jump 20 numbers ahead (outside the window)
};

struct GatewayReply {
  int status = 200;
  std::string body;  // JSON text, or the raw bytes for octet-stream
  std::string contentType = "application/json";
};

struct GatewayInnerRequest {
  std::string url;  // as the phone sealed it: path (still encoded) and query
  std::string method;
  std::string body;
  std::vector<std::pair<std::string, std::string>> header;
  bool sealed = false;
};

class SimulatedGateway {
 public:
  struct Options {
    std::string gatewayUUID = "6D1C3A52-8E0B-4F6A-9C1D-2B7E4F9A0C11";
    platform::Bytes networkKey;  // the key the phone hands to the handshake
    platform::Bytes dhmKey;
  };

  explicit SimulatedGateway(Options options);
  ~SimulatedGateway();
  SimulatedGateway(const SimulatedGateway&) = delete;
  SimulatedGateway& operator=(const SimulatedGateway&) = delete;

  // Starts listening on 127.0.0.1; throws std::runtime_error on failure.
  void start();
  void stop();
  int port() const;
  const Options& options() const;

  // Answers requests whose inner path (without "/cgi-bin" and "/zuzozev")
  // matches `pathPattern` (an ECMAScript expression over the path without
  // query) and `method`. Later registrations win.
  void on(const std::string& method, const std::string& pathPattern, GatewayReply reply);
  // The next `count` answers of the route are 202 with a status link; the
  // link answers {"status":"Pending"} `pending` times, then `final`.
  void acceptThenComplete(const std::string& method, const std::string& pathPattern, int pending,
                          std::string final);
  // A server behind the gateway (such as the configuration server): asked,
  // in the order added, before the canned routes and the built-in device
  // states; the first reply given answers, so a responder serves only its
  // own paths. It runs under the gateway's lock and must not call back into
  // the gateway.
  using Responder = std::function<std::optional<GatewayReply>(const GatewayInnerRequest&)>;
  void addResponder(Responder responder);
  // The next sealed reply carries this inner status instead (once).
  void overrideNextInnerStatus(int status);
  void setFault(GatewayFault fault, bool on);

  std::vector<GatewayInnerRequest> requests() const;
  // Handshake requests by step: "seed", "authenticate", "exchange".
  int handshakeCount(const std::string& step) const;
  // The power or light state of a device (null when never set).
  platform::Json deviceState(const std::string& deviceId, const std::string& model) const;

  // Announces the gateway on the in-process service directory as
  // "_radezarev._tcp." in "local" with its UUID and CGI base path.
  void publish(const std::string& name = "Gateway");

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sim
