#pragma once
// What the simulated cloud keeps, in memory: accounts, places with their
// trees, installer authorisations, device records, device history, IoT-hub
// commands, live status and provisioning. Guarded by the cloud's data lock
// (SimulatedCloud::withData).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bytes.hpp"
#include "platform/Json.hpp"

namespace sim {

// The one-time password every new code of the simulated cloud gets.
inline constexpr const char* kOneTimePasswordSetting = "sim.cloud.otp";

// The cloud's error code for a command to a device it cannot reach now.
inline constexpr int64_t kDeviceOfflineError = 404103;
// What a command post answers then (a Wi-Fi fan offline, a quiet gateway or a
// board behind one): code "404" and, as its message, the error record as
// JSON text ("errorCode" 404103, "trackingId", "message" "Device is offline").
platform::Json deviceOfflineAnswer();

struct CloudUser {
  int64_t id = 0;
  std::string uuid;
  std::string firstName;
  std::string email;
  std::string contactNumber;  // the user name of the password grant
  std::string password;       // as the application sends it (SHA-512 hex)
  int64_t status = 1;         // 0: one-time password not verified yet
  std::string otp;            // the code the next verification expects
  int64_t passphraseRandomPos = 3;
  std::string passphraseSalt = "salt";
  std::string passphraseHashSalt = "hashSalt";
  platform::Bytes profilePicture;
};

struct CloudData {
  std::map<std::string, CloudUser> users;               // by uuid
  std::map<std::string, platform::Json> places;         // place trees by uuid; "userUid" is the owner
  std::map<std::string, platform::Json> placeAuths;     // installer authorisations by uuid
  std::map<std::string, std::vector<platform::Json>> placeDevices;  // device records by place uuid
  std::vector<platform::Json> deviceHistory;            // uploaded records in arrival order
  std::vector<platform::Json> commands;                 // posted command envelopes
  std::map<std::string, platform::Json> liveStatus;     // live-status records by device uid
  std::map<std::string, platform::Json> provisioned;    // provisioning answers by device uuid
  std::map<std::string, platform::Json> accountLinks;   // voice-assistant links by user uuid: "code", "linked"
  // What a command post answers.
  platform::Json commandReply = {{"code", "200"}, {"message", "Success"}, {"payload", "{}"}};
  // Hands each posted command envelope on to the gateway (a test or the demo
  // home connects it to a simulated mesh gateway). It runs on the cloud's
  // server thread with the data locked: a hook that reaches the main run loop
  // posts to it. Its answer replaces commandReply; nothing keeps commandReply.
  std::function<std::optional<platform::Json>(const platform::Json& envelope)> commandRelay;
  // Answers a provisioning poll for a device it knows (the whole reply), on
  // the server thread with the data locked; nothing leaves the poll to the
  // stored or invented answer.
  std::function<std::optional<platform::Json>(const std::string& uuid, const std::string& entityType)> provisionRelay;
  std::string otpForNewCodes = "1234";  // the setting kOneTimePasswordSetting
  int64_t nextId = 1;

  // "<n as 8 digits>-0000-4000-8000-<n as 12 digits>": a UUID in form, unique and stable within one run.
  std::string newUuid();
  CloudUser* userByName(const std::string& userName);
  CloudUser* user(const std::string& uuid);
  // The user's record as replies carry it (without the password).
  platform::Json userJson(const CloudUser& user) const;
  // The place of `userUuid` (owner), if any.
  const platform::Json* placeOf(const std::string& userUuid) const;
};

}  // namespace sim
