#pragma once
// A Wi-Fi fan or the gateway in access-point mode, simulated on loopback: an
// HTTP server on 127.0.0.1 (a port the system picks) under "/api/", answering
// "deviceid" and "Status" (GET) and "WiFiCredential", "uuid", "IoTHub" and
// "complete" (POST, JSON bodies) as the device's firmware does, with its own
// network name ("kas_Fan_1A2B", "kas_HW-GW_01" ...) for the phone to join.
//
// Per test it joins the home network on the Nth status poll, or answers every
// poll with 401 "SSID Not Found", 402 "Wrong Password" or 403 "Connection
// Failed", or never joins; any step can be refused with a code. After a
// "complete" that follows accepted hub credentials it hands its report (MAC,
// device meta uid, hub name, home network) to `onProvisioned`, which the
// demo home and tests connect to the simulated cloud.
//
// One address serves whichever device's network the phone has joined: with
// `gateway` and `joinedNetwork` set, the gateway answers while the phone is on
// the gateway's network and the fan otherwise; each switch starts the newly
// answering device's set-up afresh.
//
// Threads: the server runs on a thread of its own; accessors lock and may be
// called from any thread; `onProvisioned` runs on the server thread.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/Json.hpp"

namespace sim {

struct AccessPointRequest {
  std::string method;
  std::string path;  // without "/api/"
  std::string body;
};

struct AccessPointReport {
  bool isGateway = false;
  std::string mac;
  std::string deviceMetaUid;
  std::string hubName;
  std::string homeSsid;
  std::string userUuid;
};

class SimulatedAccessPoint {
 public:
  enum class Kind { fan, gateway };
  struct Options {
    Kind kind = Kind::fan;
    std::string ssid = "kas_Fan_1A2B";
    std::string mac = "18fe34a1b2c3";
    // The status poll that answers 200 (1 = the first); 0 never joins.
    int joinAfterPolls = 1;
    // When set, every status poll answers this code (401, 402, 403) instead.
    std::optional<int> statusFailure;
    // Codes of the other steps ("WiFiCredential", "uuid", "IoTHub").
    int credentialsCode = 200;
    int uuidCode = 200;
    int hubCode = 200;
    // The device check answers this body instead of the device's identity.
    std::optional<std::string> deviceIdBody;
    // Written after the JSON of every other reply, as some firmware writes a
    // NUL after its text.
    std::string afterReply;
    // A gateway in access-point mode beside the fan, and the network the
    // phone has joined (asked on the server thread).
    struct Identity {
      std::string ssid;
      std::string mac;
    };
    std::optional<Identity> gateway;
    std::function<std::optional<std::string>()> joinedNetwork;
  };

  SimulatedAccessPoint();
  explicit SimulatedAccessPoint(Options options);
  ~SimulatedAccessPoint();
  SimulatedAccessPoint(const SimulatedAccessPoint&) = delete;
  SimulatedAccessPoint& operator=(const SimulatedAccessPoint&) = delete;

  // "http://127.0.0.1:<port>/api/": the phone's base address setting.
  std::string baseAddress() const;
  Options options() const;
  // Answers from now on as `options` say (the server and its port stay).
  void reconfigure(Options options);

  std::vector<AccessPointRequest> requests() const;
  // The paths in arrival order.
  std::vector<std::string> paths() const;
  int statusPolls() const;
  std::optional<AccessPointReport> report() const;
  void setOnProvisioned(std::function<void(const AccessPointReport&)> handler);

  // The message of a status code ("SSID Not Found" ...).
  static std::string statusMessage(int code);

 private:
  struct Server;
  platform::Json answer(const std::string& path, const std::string& body);
  platform::Json status();
  // Whether the gateway answers this request; a switch of device resets the set-up.
  bool answersAsGateway();

  Options options_;
  mutable std::mutex mutex_;
  std::vector<AccessPointRequest> requests_;
  int polls_ = 0;
  bool joined_ = false;
  bool hubAccepted_ = false;
  bool reported_ = false;
  bool gatewayAnswered_ = false;
  AccessPointReport pending_;
  std::optional<AccessPointReport> report_;
  std::function<void(const AccessPointReport&)> onProvisioned_;
  std::unique_ptr<Server> server_;
};

}  // namespace sim
