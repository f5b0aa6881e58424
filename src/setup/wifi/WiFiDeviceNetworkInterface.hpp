#pragma once
// The HTTP interface a Wi-Fi fan or the gateway opens on its own access point
// while it waits for the home network: its identity ("deviceid", GET), the
// home network's credentials ("WiFiCredential"), whether it has joined
// ("Status", GET), the signed-in user ("uuid"), the hub credentials
// ("IoTHub") and the end of the set-up ("complete"). The base address is the
// setting "wifi.accessPoint.baseUrl" (the device's fixed private address by
// default), read when the instance is made; a request's address is the base
// followed directly by the path.
//
// The device speaks plain HTTP without authentication (its firmware fixes
// that), so no token goes with a request, and the home network's password and
// the hub keys never reach a log line: the lines name the address only.
//
// Stateless after construction. Requests are started on the main queue and
// their completions arrive there; every completion is called exactly once.
#include <functional>
#include <optional>
#include <string>

#include "app/model/StatusStruct.hpp"
#include "app/model/WifiDevice.hpp"
#include "platform/Json.hpp"
#include "platform/SecureClear.hpp"

class WiFiDeviceNetworkInterface {
 public:
  static constexpr const char* kBaseAddressSetting = "wifi.accessPoint.baseUrl";
  static constexpr const char* kDefaultBaseAddress = "http://192.168.7.1/api/";
  // The reply (a POST's as a JSON string holding its text, a GET's parsed),
  // or nothing when the request failed or could not be formed.
  using Completion = std::function<void(std::optional<platform::Json>)>;

  static WiFiDeviceNetworkInterface& shared();
  WiFiDeviceNetworkInterface();

  const std::string ipAddress;
  const std::string isKasDevice = "deviceid";
  const std::string sendWifiDetails = "WiFiCredential";
  const std::string checkIsWifiConnected = "Status";
  const std::string sendUuid = "uuid";
  const std::string sendHubDetails = "IoTHub";
  const std::string getHubStatus = "complete";

  std::string address(const std::string& path) const { return ipAddress + path; }

  void postWifiDetails(const std::string& ssid, const platform::SecretText& password, Completion completion);
  // An absent identifier is sent as the empty text.
  void postUuid(const std::optional<std::string>& uuid, Completion completion);
  // Absent values are sent as empty texts.
  void postHubDetails(const std::optional<std::string>& primaryKey, const std::optional<std::string>& hubName,
                      const std::optional<std::string>& deviceMetaUid, const std::optional<std::string>& secondaryKey,
                      Completion completion);
  // The reply is dropped.
  void postComplete();
  // GET of `path` with the reply read as JSON (a bare value accepted).
  void getJSON(const std::string& path, Completion completion);

  // A result reply as {"code", "message"}: a missing or mistyped key leaves
  // its field empty; a reply that is no JSON object gives an empty status.
  static StatusStruct readStatus(const std::optional<platform::Json>& reply);
  // The reply's text for a log line (the empty text for none).
  static std::string replyText(const std::optional<platform::Json>& reply);

 private:
  void post(const std::string& path, const platform::Json& body, Completion completion);
};
