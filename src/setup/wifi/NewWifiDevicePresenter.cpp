/*
 * Drives the new Wi-Fi device entry. loadHints fills the hint rows, cellIdentifier and
 * reconfigureItem pick the row kind and its text, and checkDevice asks the device on its access
 * point who it is. handleDeviceCheckResponse vets the reply and passes a valid one to
 * proceedWithDevice, which opens the set-up screen, first naming a new fan from the cached fans.
 * Each failure ends in a message on the view. The shared wifiDevice or gateway object is changed
 * in place: its mac, and a fan's name.
 */
#include "setup/wifi/NewWifiDevicePresenter.hpp"

#include <charconv>
#include <limits>

#include "app/model/Parser.hpp"
#include "cache/CacheManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/WhileAlive.hpp"
#include "setup/wifi/ConfigWifiDevicePresenter.hpp"
#include "setup/wifi/WiFiDeviceNetworkInterface.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/NWLog.hpp"
#include "utilities/ProgressView.hpp"

using platform::onMainWhileAlive;
using platform::whileAlive;

namespace {

constexpr const char* kNotKastrel = "Not a valid kastrel device";

// The unsigned char cast keeps tolower's argument in range for bytes above 127; only ASCII letters
// change.
std::string lowered(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void failed(const std::string& reason) {
  AnalyticsManager::shared().logEvent("fan_verification_failed", platform::Value::Map{{"Reason", reason}});
}

// The number after "Smart_Fan", when the rest is wholly a decimal integer
// (a leading sign allowed) that fits.
std::optional<int64_t> fanNumber(const std::string& name) {
  static const std::string kStem = "Smart_Fan";
  const size_t at = name.find(kStem);
  if (at == std::string::npos) return std::nullopt;
  // Only the text between the first "Smart_Fan" and the next one counts, so "My
  // Smart_Fan3Smart_Fan9" gives 3.
  std::string rest = name.substr(at + kStem.size());
  const size_t next = rest.find(kStem);
  if (next != std::string::npos) rest = rest.substr(0, next);
  const bool plus = !rest.empty() && rest[0] == '+';
  if (plus) rest.erase(0, 1);
  // One leading plus is dropped, but a second plus, or a plus then a minus, rejects the name; a
  // lone minus passes on, so "Smart_Fan-2" gives -2.
  if (rest.empty() || rest[0] == '+' || (plus && rest[0] == '-')) return std::nullopt;
  int64_t number = 0;
  auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
  // from_chars skips no white space and stops at the first non-digit, so "Smart_Fan 4",
  // "Smart_Fan4a" and any number beyond int64_t give nothing.
  if (error != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
  return number;
}

}  // namespace

NewWifiDevicePresenter::NewWifiDevicePresenter(std::shared_ptr<GatewayDevice> hub, std::shared_ptr<WifiFan> fan)
    : gateway(std::move(hub)), wifiDevice(std::move(fan)) {}

bool NewWifiDevicePresenter::isKnownDevice() const {
  // A fan decides alone: with wifiDevice set, the gateway's mac is never looked at.
  if (wifiDevice) return wifiDevice->macAddress.has_value();
  return gateway && gateway->macAddress.has_value();
}

void NewWifiDevicePresenter::loadHints() {
  list.push_back({"Make Sure Location permissions have been provided to Kastrel Veloria App", "location"});
  list.push_back({"Make sure device is in powered ON position (through the physical switch) at this point", "power_add"});
  list.push_back({"2.4GHz WiFi is only supported", "wifi_add"});
  list.push_back({"Password for WiFi should not be a mismatch ", "lock_add"});
  // Hints are appended, so a second call shows each of the four twice.
  if (auto screen = view.lock()) screen->reloadHints();
}

std::string NewWifiDevicePresenter::cellIdentifier() const {
  if (!wifiDevice && !gateway) return "";
  return isKnownDevice() ? "EditApModeTableViewCell" : "AddNewWifiDeviceTVCell";
}

std::optional<ApModeProgress> NewWifiDevicePresenter::reconfigureItem() const {
  std::optional<std::string> name;
  std::string image;
  if (wifiDevice) {
    name = wifiDevice->name, image = "remote_fan";
  } else if (gateway) {
    name = gateway->name, image = "remote_gateway";
  } else {
    return std::nullopt;
  }
  return ApModeProgress{"", image, "Reconfigure \u2018" + name.value_or("") + "\u2019",
                        "\u201CLong press Blue button on your remote for 5 seconds\u201D to start re-configuration "
                        "process",
                        false};
}

bool NewWifiDevicePresenter::isValidDevice(const WifiDevice& answer) const {
  // Names and categories compare case-insensitively; a fan's answer must also carry a mac, while a
  // gateway's need not.
  if (wifiDevice)
    return answer.category && answer.name && answer.mac && lowered(*answer.category) == "fan" &&
           lowered(*answer.name) == "smart_fan";
  if (gateway) return answer.category && answer.name && lowered(*answer.category) == "hw_gw" && lowered(*answer.name) == "hw_gw";
  return false;
}

std::string NewWifiDevicePresenter::defaultFanName(const std::string& base, const std::vector<std::string>& names) {
  std::optional<int64_t> largest;
  for (const auto& name : names) {
    auto number = fanNumber(name);
    if (!number || *number == std::numeric_limits<int64_t>::max()) continue;
    if (!largest || *number > *largest) largest = number;
  }
  // Example: "Smart_Fan2", "Smart_Fan7" and "Lamp" give base plus "8"; "Smart_Fan-2" alone gives
  // base plus "-1".
  return base + std::to_string(largest ? *largest + 1 : 1);
}

void NewWifiDevicePresenter::checkDevice() {
  if (view.lock()) ProgressView::showWithStatus("Loading...");
  AnalyticsManager::shared().logEvent("apmode_started");
  auto& device = WiFiDeviceNetworkInterface::shared();
  NWLog::log("Request to checkis Kas device or not, url : " + device.address(device.isKasDevice), LogCategory::apMode);
  auto handle = whileAlive(this, [](NewWifiDevicePresenter& self, const std::optional<platform::Json>& reply) {
    self.handleDeviceCheckResponse(reply);
  });
  // The log and the hand-off run in the network layer's callback; handle then passes the reply on
  // to handleDeviceCheckResponse.
  device.getJSON(device.isKasDevice, [handle](const std::optional<platform::Json>& reply) {
    NWLog::log("Response From isKasdevice : " + (reply ? reply->dump() : std::string()), LogCategory::apMode);
    handle(reply);
  });
}

void NewWifiDevicePresenter::handleDeviceCheckResponse(const std::optional<platform::Json>& reply) {
  // The overlay is hidden first, so every outcome below leaves it closed.
  if (view.lock()) ProgressView::hide();
  if (!reply) {
    failed("No response from device");
    return reportCheckFailure("No response from device");
  }
  // A bare value (a text, number, true, false or null) is no JSON document.
  if (!reply->is_object() && !reply->is_array()) {
    reportCheckFailure("Failed, try again");
    return failed("Not a valid valid json response");
  }
  // A JSON array passes the check above but has no object to parse, so it ends as "not a Kastrel
  // device" rather than as a retry.
  const Parser::Object* object = reply->is_object() ? &*reply : nullptr;
  const WifiDevice answer = Parser::shared().parseWifiDevice(object);
  if (!object || !isValidDevice(answer)) {
    failed(kNotKastrel);
    return showMessage(kNotKastrel);
  }
  AnalyticsManager::shared().logEvent("fan_verification_success");
  proceedWithDevice(answer);
}

void NewWifiDevicePresenter::proceedWithDevice(const WifiDevice& answer) {
  if (wifiDevice && wifiDevice->macAddress) {
    // The mac compare is exact, so the same address in another letter case counts as another
    // device.
    if (!answer.mac || *answer.mac != *wifiDevice->macAddress)
      return showMessage("Make sure connected device and selected device should be same");
    // A known fan with a name keeps it; one with no name or an empty name falls through and is
    // renamed like a new fan.
    if (wifiDevice->name && !wifiDevice->name->empty()) {
      wifiDevice->macAddress = answer.mac;
      return openWifiConfiguration();
    }
  }
  if (wifiDevice) {
    // The answer's name is stored first, then replaced by the default name built from it.
    wifiDevice->macAddress = answer.mac;
    wifiDevice->name = answer.name;
    return assignDefaultFanName(answer.name.value_or(""));
  }
  if (gateway) {
    gateway->macAddress = answer.mac;
    openWifiConfiguration();
  }
}

void NewWifiDevicePresenter::assignDefaultFanName(const std::string& base) {
  if (!CacheManager::shared().isOpen()) {
    // With the cache closed, existing fans are not consulted, so the name always ends in 1.
    wifiDevice->name = base + "1";
    return openWifiConfiguration();
  }
  auto useName = onMainWhileAlive(this, [](NewWifiDevicePresenter& self, const std::string& name) {
    self.wifiDevice->name = name;
    self.openWifiConfiguration();
  });
  CacheManager::shared().fetchWifiFans([useName, base](CacheManager::WifiFans fans) {
    std::vector<std::string> names;
    for (const auto& fan : fans)
      if (fan->name) names.push_back(*fan->name);
    useName(defaultFanName(base, names));
  });
}

void NewWifiDevicePresenter::reportCheckFailure(const std::string& message) {
  WiFiDeviceNetworkInterface::shared().postComplete();
  auto attempt = ConfigWifiDevicePresenter::phoneRecord(0);
  // The gateway's uid is used only when non-empty; otherwise a fan's uid is copied even when
  // unset, and with neither the record keeps its own.
  if (gateway && gateway->smartDeviceUid && !gateway->smartDeviceUid->empty())
    attempt->uid = gateway->smartDeviceUid;
  else if (wifiDevice)
    attempt->uid = wifiDevice->smartDeviceUid;
  auto show = onMainWhileAlive(this, [message](NewWifiDevicePresenter& self) { self.showMessage(message); });
  if (!CacheManager::shared().isOpen()) return show();
  // The message waits for the diagnostics write and is shown whatever its result.
  CacheManager::shared().updateSwitchboardDiagnostics(attempt, [show](bool) { show(); });
}

void NewWifiDevicePresenter::showMessage(const std::string& text) {
  if (auto screen = view.lock()) screen->showMessage(text);
}

void NewWifiDevicePresenter::openWifiConfiguration() {
  if (auto screen = view.lock()) screen->openWifiConfiguration();
}
