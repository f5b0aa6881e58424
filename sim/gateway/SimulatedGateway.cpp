/*
 * Implements the loopback gateway with one mutex over all its state; server handlers and public
 * calls both take it. The security routes must run in order: the seed sets gatewaySeed,
 * authenticate checks against it, and exchange derives the session keys. Until an exchange
 * succeeds the session path answers 400. Sealed envelopes are opened with the phone's key, routed,
 * and the reply is sealed with the gateway's own key and a running number. Unsealed requests take
 * the same route() with the CGI prefix stripped. route() tries status links, then responders, then
 * canned routes newest first, then the device model, and finally 404.
 */
#include "sim/gateway/SimulatedGateway.hpp"

#include <httplib.h>
#include <netinet/in.h>
#include <arpa/inet.h>

#include <cstring>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <stdexcept>
#include <thread>

#include "mesh/client_restful/impl/RIVOzavBase64.hpp"
#include "mesh/client_restful/impl/RIVOzavGatewayCrypto.hpp"
#include "sim/gateway/GatewayModelDevices.hpp"
#include "platform/Crypto.hpp"
#include "platform/NetService.hpp"
#include "sim/http/LoopbackHttpServer.hpp"

namespace gw = rivozav_gateway;
using platform::Bytes;
using platform::Json;

namespace sim {

namespace {

constexpr const char* kSecurityPath = "/cgi-bin/zuzozev/security";
// start appends "(.+)" to this prefix, so any POST under it is treated as a sealed envelope.
constexpr const char* kSessionPath = "/cgi-bin/zuzozev/session/";

// A canned route; when accepts is above zero, a match answers 202 and opens a status link built
// from pending and final.
struct Route {
  std::string method;
  std::regex pattern;
  GatewayReply reply;
  int accepts = 0;  // answers left that are 202 with a status link
  // How many {"status":"Pending"} answers the opened link gives before final.
  int pending = 0;
  std::string final;
};

// A live status link; each GET to it decrements pendingLeft until it reaches zero, then it answers
// final once and is removed.
struct StatusLink {
  int pendingLeft = 0;
  std::string final;
};

// Each prefix is stripped independently, and only from the start, in this order:
// "/cgi-bin/zuzozev/cnc/x" becomes "/cnc/x", and "/zuzozev/cnc/x" also becomes "/cnc/x".
std::string innerPath(std::string target) {
  for (std::string_view prefix : {"/cgi-bin", "/zuzozev"})
    if (target.rfind(prefix, 0) == 0) target.erase(0, prefix.size());
  return target;
}

// Exceptions are off, so malformed text does not throw; it yields a value that is not an object,
// which callers reject.
Json readJson(const std::string& text) { return Json::parse(text, nullptr, false); }

// Returns none when the value is not an object, the key is absent or its value is not a string;
// otherwise it returns whatever the decoder gives.
std::optional<Bytes> b64At(const Json& object, const char* key) {
  if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return std::nullopt;
  return rivozavBase64Decode(object[key].get<std::string>());
}

}  // namespace

struct SimulatedGateway::Impl {
  Options options;
  httplib::Server server;
  std::thread thread;
  int port = 0;

  mutable std::mutex mutex;
  std::vector<Route> routes;
  std::map<std::string, StatusLink> links;
  int nextLink = 1;
  std::set<GatewayFault> faults;
  std::vector<Responder> responders;
  // Set by overrideNextInnerStatus and cleared by the first sealed reply that uses it.
  std::optional<int> nextInnerStatus;
  std::vector<GatewayInnerRequest> requests;
  // Counts per handshake step ("seed", "authenticate", "exchange"), including attempts that were
  // rejected.
  std::map<std::string, int> handshakes;
  GatewayModelDevices devices;

  // The session as the handshake left it.
  Bytes gatewaySeed, clientSeed;
  // ceKey and ceIV open the phone's envelopes; gatewayKey and gatewayIV seal the replies. All are
  // replaced together only when an exchange succeeds.
  Bytes ceKey, ceIV, gatewayKey, gatewayIV;
  // Reset to 0 by each exchange and raised before each sealed reply, so the first reply of a
  // session carries 1.
  int64_t replyNumber = 0;

  bool fault(GatewayFault f) const { return faults.count(f) > 0; }

  void securityRoutes();
  GatewayReply route(const GatewayInnerRequest& request);
  // A 202 whose status link answers pending `pending` times, then `final`.
  GatewayReply accepted(int pending, std::string final) {
    // Links are numbered from 1 and stored under the inner path. The advertised URL carries the
    // CGI prefix, which innerPath strips again on unsealed polls.
    const std::string linkPath = "/cnc/status/" + std::to_string(nextLink++);
    links[linkPath] = {pending, std::move(final)};
    return {202, Json{{"status_url", "/cgi-bin/zuzozev" + linkPath}}.dump()};
  }
  void session(const httplib::Request& req, httplib::Response& res);
  void plain(const httplib::Request& req, httplib::Response& res);
};

// Only stores the options; nothing listens until start().
SimulatedGateway::SimulatedGateway(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
}

SimulatedGateway::~SimulatedGateway() { stop(); }

const SimulatedGateway::Options& SimulatedGateway::options() const { return impl_->options; }
int SimulatedGateway::port() const { return impl_->port; }

// Called from start before the ".*" catch-alls are added, so these handlers come first in
// httplib's registration order.
void SimulatedGateway::Impl::securityRoutes() {
  const std::string base = kSecurityPath;
  // Every call draws a fresh seed, so an authenticate or exchange built on an earlier seed fails
  // afterwards.
  server.Post(base + "/random/device/(.+)", [this](const httplib::Request&, httplib::Response& res) {
    std::lock_guard lock(mutex);
    ++handshakes["seed"];
    gatewaySeed = platform::crypto::randomBytes(16);
    Json reply = Json::object();
    // With noAuthSeed the seed is still replaced but left out of the reply.
    if (!fault(GatewayFault::noAuthSeed)) reply["auth_seed"] = rivozavBase64Encode(gatewaySeed);
    res.set_content(reply.dump(), "application/json");
  });
  // Recomputes the challenge from the network key, the current gateway seed and the phone's
  // response seed. A missing or malformed field, a mesh_id that does not parse, or a mismatch all
  // give a bare 401.
  server.Post(base + "/authenticate", [this](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    ++handshakes["authenticate"];
    Json body = readJson(req.body);
    auto sc = b64At(body, "auth_response_seed");
    auto challenge = b64At(body, "auth_challenge");
    auto meshId = body.is_object() && body.contains("mesh_id") && body["mesh_id"].is_string()
                      ? gw::parseUuid(body["mesh_id"].get<std::string>())
                      : std::nullopt;
    const Bytes ck = gw::challengeKey(options.networkKey, gatewaySeed);
    if (!sc || !challenge || !meshId || !gw::sameBytes(gw::challenge(ck, *sc), *challenge)) {
      res.status = 401;
      return;
    }
    // The client seed is kept only once the challenge has verified.
    clientSeed = *sc;
    const Bytes mask = platform::crypto::randomBytes(16);
    Bytes response = gw::expectedResponse(*meshId, ck, gatewaySeed, *sc, mask);
    // Flips the lowest bit of byte 15 so the phone's check of the response fails.
    if (fault(GatewayFault::wrongResponse)) response[15] ^= 1;
    res.set_content(Json{{"auth_mask_seed", rivozavBase64Encode(mask)}, {"response", rivozavBase64Encode(response)}}
                        .dump(),
                    "application/json");
  });
  // Checks the echoed seed against the current gatewaySeed, then the identity hash, then the
  // signature under a key derived from dhmKey and the phone's diversifier. A missing device_uuid
  // or mesh_id is signed as "".
  server.Post(base + "/secrets/exchange", [this](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    ++handshakes["exchange"];
    Json body = readJson(req.body);
    auto s2 = b64At(body, "auth_seed2");
    auto hash = b64At(body, "ceid_hash");
    auto iv = b64At(body, "initial_vector");
    auto div = b64At(body, "diversifier");
    auto signature = b64At(body, "signature");
    auto seed = b64At(body, "auth_seed");
    if (!s2 || !hash || !iv || !div || !signature || !seed || !gw::sameBytes(*seed, gatewaySeed) ||
        !gw::sameBytes(gw::ceIdHash(gatewaySeed, options.dhmKey, *s2), *hash)) {
      res.status = 401;
      return;
    }
    const Bytes key = gw::sessionKey(options.dhmKey, *div);
    const Bytes expected = gw::exchangeSignature(key, body.value("device_uuid", ""), body.value("mesh_id", ""),
                                                 gatewaySeed, *s2, *hash, *iv, *div);
    if (!gw::sameBytes(expected, *signature)) {
      res.status = 401;
      return;
    }
    // Reached only after all checks pass. The gateway picks its own diversifier and IV, derives
    // its sealing key, and restarts reply numbering.
    ceKey = key;
    ceIV = *iv;
    const Bytes gwDiv = platform::crypto::randomBytes(gw::kDiversifierLength);
    gatewayIV = platform::crypto::randomBytes(gw::kIVLength);
    gatewayKey = gw::sessionKey(options.dhmKey, gwDiv);
    replyNumber = 0;
    Bytes sig = gw::gatewaySignature(gatewayKey, gwDiv, gatewayIV);
    if (fault(GatewayFault::wrongSignature)) sig[0] ^= 1;
    res.set_content(Json{{"ceid_hash", rivozavBase64Encode(*hash)},
                         {"diversifier", rivozavBase64Encode(gwDiv)},
                         {"initial_vector", rivozavBase64Encode(gatewayIV)},
                         {"signature", rivozavBase64Encode(sig)}}
                        .dump(),
                    "application/json");
  });
}

GatewayReply SimulatedGateway::Impl::route(const GatewayInnerRequest& request) {
  // Matching ignores the query string: "/cnc/x?y=1" matches as "/cnc/x".
  const std::string path = request.url.substr(0, request.url.find('?'));
  // Links answer only GET; other methods on a link path fall through. With pending 2: two Pending
  // answers, then final, and a fourth GET no longer finds the link.
  if (auto link = links.find(path); link != links.end() && request.method == "GET") {
    if (link->second.pendingLeft > 0) {
      --link->second.pendingLeft;
      return {200, R"({"status":"Pending"})"};
    }
    GatewayReply done{200, link->second.final};
    links.erase(link);
    return done;
  }
  // The first responder that returns a reply wins; the canned routes are not consulted.
  for (const auto& responder : responders)
    if (auto reply = responder(request)) return *reply;
  // Walks backwards so that later registrations win.
  for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
    if (it->method != request.method || !std::regex_match(path, it->pattern)) continue;
    // acceptThenComplete stores accepts as 1, so only the first matching request receives the 202.
    if (it->accepts > 0) {
      --it->accepts;
      return accepted(it->pending, it->final);
    }
    return it->reply;
  }
  // A model answer marked accepted becomes a link with zero pending, so the first poll already
  // returns the model's body.
  if (auto model = devices.answer(path, request.body))
    return model->accepted ? accepted(0, model->body) : GatewayReply{model->status, model->body};
  return {404, R"({"code":404,"message":"Not Found"})"};
}

void SimulatedGateway::Impl::session(const httplib::Request& req, httplib::Response& res) {
  std::lock_guard lock(mutex);
  Json envelope = readJson(req.body);
  // Also 400 while ceKey is empty, that is, before any successful exchange.
  auto sealed = b64At(envelope, "Body");
  if (!sealed || !envelope.contains("SequenceNumber") || !envelope["SequenceNumber"].is_number_integer() ||
      ceKey.empty()) {
    res.status = 400;
    return;
  }
  // Opened with the phone's own sequence number and its IV; a failed open gives a 400 below.
  auto plain = gw::open(ceKey, envelope["SequenceNumber"].get<int64_t>(), ceIV, *sealed);
  Json inner = plain ? readJson(platform::stringOf(*plain)) : Json();
  if (!inner.is_object()) {
    res.status = 400;
    return;
  }
  // "header" is an array of objects; each key/value pair becomes one header, and non-string values
  // become "".
  GatewayInnerRequest request{inner.value("url", ""), inner.value("method", ""), inner.value("body", ""), {}, true};
  if (inner.contains("header") && inner["header"].is_array())
    for (const Json& field : inner["header"])
      for (auto it = field.begin(); it != field.end(); ++it)
        request.header.emplace_back(it.key(), it.value().is_string() ? it.value().get<std::string>() : "");
  // Recorded before routing, so tests also see requests that end in 404.
  requests.push_back(request);

  GatewayReply reply = route(request);
  // The override replaces only the status; the body still comes from the route.
  if (nextInnerStatus) {
    reply.status = *nextInnerStatus;
    nextInnerStatus.reset();
  }
  Json out = {{"status", reply.status}, {"header", Json::array({Json{{"Content-Type", reply.contentType}}})}};
  // Octet-stream bodies are base64-encoded, since the inner reply is JSON text.
  out["body"] = reply.contentType == "application/octet-stream" ? rivozavBase64Encode(platform::bytesOf(reply.body))
                                                                : reply.body;
  // Normally the numbers run 1, 2, 3. With repeatNumber the first reply still gets 1 and every
  // later one repeats it.
  if (!fault(GatewayFault::repeatNumber) || replyNumber == 0) ++replyNumber;
  // numberAhead changes only the number sent: a counter of 3 goes out as 23, and the stored
  // counter is unaffected.
  int64_t number = replyNumber + (fault(GatewayFault::numberAhead) ? 20 : 0);
  Bytes sealedReply = *gw::seal(gatewayKey, number, gatewayIV, platform::bytesOf(out.dump()));
  if (fault(GatewayFault::brokenTag)) sealedReply.back() ^= 1;
  // Truncated to 2 bytes, shorter than any tag.
  if (fault(GatewayFault::shortBody)) sealedReply.resize(2);
  res.set_content(Json{{"Body", rivozavBase64Encode(sealedReply)}, {"SequenceNumber", number}}.dump(),
                  "application/json");
}

// The query is rebuilt from httplib's decoded, key-sorted params: "?b=2&a=1" arrives at the routes
// as "?a=1&b=2".
void SimulatedGateway::Impl::plain(const httplib::Request& req, httplib::Response& res) {
  std::lock_guard lock(mutex);
  std::string target = innerPath(req.path);
  if (!req.params.empty()) {
    std::string query;
    for (const auto& [k, v] : req.params) query += (query.empty() ? "?" : "&") + k + "=" + v;
    target += query;
  }
  GatewayInnerRequest request{target, req.method, req.body, {}, false};
  // Every transport header is recorded, Host included, and sealed is false.
  for (const auto& [name, value] : req.headers) request.header.emplace_back(name, value);
  requests.push_back(request);
  GatewayReply reply = route(request);
  res.status = reply.status;
  res.set_content(reply.body, reply.contentType);
}

void SimulatedGateway::start() {
  auto& s = impl_->server;
  impl_->securityRoutes();
  s.Post(std::string(kSessionPath) + "(.+)",
         [this](const httplib::Request& req, httplib::Response& res) { impl_->session(req, res); });
  auto plain = [this](const httplib::Request& req, httplib::Response& res) { impl_->plain(req, res); };
  s.Get(".*", plain);
  s.Post(".*", plain);
  s.Put(".*", plain);
  s.Patch(".*", plain);
  s.Delete(".*", plain);
  // The port is 0 until this returns; the listener then runs on impl_->thread.
  impl_->port = sim::listenOnLoopback(s, impl_->thread, "simulated gateway");
}

void SimulatedGateway::stop() {
  // A no-op if the gateway was never started or is already stopped, since the thread is not
  // joinable after join.
  if (!impl_->thread.joinable()) return;
  impl_->server.stop();
  impl_->thread.join();
}

void SimulatedGateway::on(const std::string& method, const std::string& pathPattern, GatewayReply reply) {
  std::lock_guard lock(impl_->mutex);
  // The pattern is compiled here, so an invalid expression throws std::regex_error at registration
  // rather than on a request.
  impl_->routes.push_back({method, std::regex(pathPattern), std::move(reply), 0, 0, {}});
}

void SimulatedGateway::acceptThenComplete(const std::string& method, const std::string& pathPattern, int pending,
                                          std::string final) {
  std::lock_guard lock(impl_->mutex);
  impl_->routes.push_back({method, std::regex(pathPattern), {}, 1, pending, std::move(final)});
}

void SimulatedGateway::addResponder(Responder responder) {
  std::lock_guard lock(impl_->mutex);
  impl_->responders.push_back(std::move(responder));
}

void SimulatedGateway::overrideNextInnerStatus(int status) {
  std::lock_guard lock(impl_->mutex);
  impl_->nextInnerStatus = status;
}

void SimulatedGateway::setFault(GatewayFault fault, bool on) {
  std::lock_guard lock(impl_->mutex);
  if (on)
    impl_->faults.insert(fault);
  else
    impl_->faults.erase(fault);
}

std::vector<GatewayInnerRequest> SimulatedGateway::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

// Returns 0 for a step that has never been seen.
int SimulatedGateway::handshakeCount(const std::string& step) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->handshakes.find(step);
  return it == impl_->handshakes.end() ? 0 : it->second;
}

Json SimulatedGateway::deviceState(const std::string& deviceId, const std::string& model) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->devices.state(deviceId, model);
}

void SimulatedGateway::publish(const std::string& name) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // Reads the port without the lock; before start it is 0.
  address.sin_port = htons(static_cast<uint16_t>(impl_->port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  Bytes record(sizeof(address));
  // The record is the raw sockaddr_in bytes, with port and address already in network order.
  std::memcpy(record.data(), &address, sizeof(address));
  platform::NetServiceRecord service;
  service.name = name;
  service.type = "_radezarev._tcp.";
  service.domain = "local";
  service.addresses = {record};
  service.txtRecord = {{"gw_uuid", platform::bytesOf(impl_->options.gatewayUUID)},
                       {"cgi_base_path", platform::bytesOf("/cgi-bin/zuzozev")}};
  platform::NetServiceDirectory::shared().publish(std::move(service));
}

}  // namespace sim
