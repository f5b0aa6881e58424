/*
 * Simulates a Wi-Fi fan or gateway in access-point mode as a loopback HTTP server whose routes all
 * share one handler. Under the mutex the handler logs the request and has answer() build the JSON
 * reply from the options and the set-up state. On the first "complete" after hub details were
 * accepted, it also moves the pending report into the stored report. The provisioned callback then
 * runs on the server thread outside the lock. answer() first asks answersAsGateway() which device
 * replies, and a switch of device resets the set-up progress.
 */
#include "sim/wifi/SimulatedAccessPoint.hpp"

#include <httplib.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "sim/http/LoopbackHttpServer.hpp"

namespace sim {
namespace {

using platform::Json;

// Every reply except the device check has this shape: a numeric code with its message.
Json result(int code, const std::string& message) { return Json{{"code", code}, {"message", message}}; }

// Gives empty text when the key is absent or its value isn't a string, so a wrongly typed field is
// stored as empty instead of throwing.
std::string textOf(const Json& body, const char* key) {
  auto it = body.find(key);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

struct SimulatedAccessPoint::Server {
  httplib::Server http;
  std::thread thread;
  int port = 0;
};

SimulatedAccessPoint::SimulatedAccessPoint() : SimulatedAccessPoint(Options{}) {}

SimulatedAccessPoint::SimulatedAccessPoint(Options options)
    : options_(std::move(options)), server_(std::make_unique<Server>()) {
  auto handle = [this](const httplib::Request& request, httplib::Response& response) {
    // The route's capture group is the path without "/api/"; it is empty when no group matched.
    const std::string path = request.matches.size() > 1 ? request.matches[1].str() : std::string();
    Json reply;
    std::function<void(const AccessPointReport&)> notify;
    std::optional<AccessPointReport> provisioned;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back({request.method, path, request.body});
      reply = answer(path, request.body);
      // reported_ limits the report and callback to once per set-up: a second "complete" still
      // gets a reply but leaves report_ as it was.
      if (path == "complete" && hubAccepted_ && !reported_) {
        reported_ = true;
        report_ = pending_;
        provisioned = report_;
        notify = onProvisioned_;
      }
    }
    // The callback was copied under the lock and runs after the lock is released, so a handler can
    // call the accessors, which take the same non-recursive mutex.
    if (provisioned && notify) notify(*provisioned);
    // options() locks again, so a reconfigure from another thread is seen by the next request.
    const auto body = this->options().deviceIdBody;
    // A deviceIdBody replaces the device-check reply and skips afterReply; the request was logged
    // all the same.
    if (path == "deviceid" && body) return response.set_content(*body, "application/json");
    // With a non-empty afterReply the body is the serialized JSON followed by those extra bytes.
    response.set_content(reply.dump() + this->options().afterReply, "application/json");
  };
  server_->http.Get(R"(/api/(deviceid|Status))", handle);
  server_->http.Post(R"(/api/(WiFiCredential|uuid|IoTHub|complete))", handle);
  // The port returned here is the one baseAddress reports.
  server_->port = sim::listenOnLoopback(server_->http, server_->thread, "simulated access point");
}

SimulatedAccessPoint::~SimulatedAccessPoint() {
  // The handler captures this, so the server thread must finish before the members are destroyed;
  // stopping the server lets the join return.
  server_->http.stop();
  if (server_->thread.joinable()) server_->thread.join();
}

std::string SimulatedAccessPoint::baseAddress() const {
  return "http://127.0.0.1:" + std::to_string(server_->port) + "/api/";
}

// Any other code, 202 included, reads "Connecting".
std::string SimulatedAccessPoint::statusMessage(int code) {
  switch (code) {
    case 200: return "Connected";
    case 401: return "SSID Not Found";
    case 402: return "Wrong Password";
    case 403: return "Connection Failed";
    default: return "Connecting";
  }
}

// Runs under the mutex, and every poll counts, even a failing one. A set statusFailure overrides
// everything else. With joinAfterPolls 3 the polls answer 202, 202 and then 200, and joined_ keeps
// later polls at 200. With 0 every poll answers 202.
Json SimulatedAccessPoint::status() {
  ++polls_;
  if (options_.statusFailure) return result(*options_.statusFailure, statusMessage(*options_.statusFailure));
  if (joined_ || (options_.joinAfterPolls > 0 && polls_ >= options_.joinAfterPolls)) {
    joined_ = true;
    return result(200, statusMessage(200));
  }
  return result(202, statusMessage(202));
}

bool SimulatedAccessPoint::answersAsGateway() {
  // Without a gateway identity or a joinedNetwork callback, the configured kind decides and
  // nothing is reset.
  if (!options_.gateway || !options_.joinedNetwork) return options_.kind == Kind::gateway;
  // An absent network (nullopt) never equals the gateway's SSID, so the fan answers then.
  const bool gateway = options_.joinedNetwork() == options_.gateway->ssid;
  // gatewayAnswered_ starts false, so the first request answered as the gateway also resets the
  // set-up.
  if (gateway != gatewayAnswered_) {
    gatewayAnswered_ = gateway;
    polls_ = 0;
    // The request log and report_ stay; only the set-up progress and the pending report restart.
    joined_ = hubAccepted_ = reported_ = false;
    pending_ = {};
  }
  return gateway;
}

Json SimulatedAccessPoint::answer(const std::string& path, const std::string& bodyText) {
  const bool gateway = answersAsGateway();
  // The gateway's MAC is used only when the gateway answers and its identity is set; a gateway
  // kind without an identity answers with the options' mac.
  const std::string& mac = gateway && options_.gateway ? options_.gateway->mac : options_.mac;
  if (path == "deviceid")
    return Json{{"id", "1"},
                {"name", gateway ? "HW_GW" : "Smart_Fan"},
                {"category", gateway ? "hw_gw" : "FAN"},
                {"type", gateway ? "gateway" : "fan"},
                {"mac", mac}};
  if (path == "Status") return status();
  // Parsed with exceptions off, so malformed text, like any body that isn't a JSON object, gets a
  // 400 reply.
  Json body = Json::parse(bodyText, nullptr, false);
  if (!body.is_object()) return result(400, "Bad Request");
  if (path == "WiFiCredential") {
    if (options_.credentialsCode != 200) return result(options_.credentialsCode, "Refused");
    // The home SSID is only recorded here; the report is gated on IoTHub acceptance alone.
    pending_.homeSsid = textOf(body, "ssid");
    return result(200, "Credentials received");
  }
  if (path == "uuid") {
    if (options_.uuidCode != 200) return result(options_.uuidCode, "Refused");
    pending_.userUuid = textOf(body, "uuid");
    return result(200, "Uuid received");
  }
  if (path == "IoTHub") {
    if (options_.hubCode != 200) return result(options_.hubCode, "Refused");
    // Which device answered, and its MAC, are fixed when the hub details arrive, not at
    // "complete".
    pending_.isGateway = gateway;
    pending_.mac = mac;
    pending_.deviceMetaUid = textOf(body, "deviceid");
    pending_.hubName = textOf(body, "hubname");
    hubAccepted_ = true;
    return result(200, "Hub details received");
  }
  // Here "complete" answers 200; whether a report follows is decided in the handler from
  // hubAccepted_ and the path.
  return result(200, "Completed");
}

SimulatedAccessPoint::Options SimulatedAccessPoint::options() const {
  std::lock_guard lock(mutex_);
  return options_;
}

// Resets only the poll count and the join; hub acceptance, the pending and stored reports, the
// gateway choice and the log all stay.
void SimulatedAccessPoint::reconfigure(Options options) {
  std::lock_guard lock(mutex_);
  options_ = std::move(options);
  polls_ = 0;
  joined_ = false;
}

std::vector<AccessPointRequest> SimulatedAccessPoint::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<std::string> SimulatedAccessPoint::paths() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& request : requests_) out.push_back(request.path);
  return out;
}

int SimulatedAccessPoint::statusPolls() const {
  std::lock_guard lock(mutex_);
  return polls_;
}

std::optional<AccessPointReport> SimulatedAccessPoint::report() const {
  std::lock_guard lock(mutex_);
  return report_;
}

// A handler that has already copied the old callback still calls that one.
void SimulatedAccessPoint::setOnProvisioned(std::function<void(const AccessPointReport&)> handler) {
  std::lock_guard lock(mutex_);
  onProvisioned_ = std::move(handler);
}

}  // namespace sim
