/*
 * Sets up and tears down the connectivity tests' world and gives them helpers to drive and read
 * it. SetUp starts the simulated cloud, records every notification the observer receives, and
 * registers the recording screen with the manager. TearDown undoes this in reverse order: it
 * releases held cloud requests and drains their answers before stopping the cloud, and it hands
 * reachability back to the system state last. The other helpers set the phone's network and
 * configuration flags, step the clock, seed the gateway's live record, and read back cloud
 * envelopes, notifications, toasts and built commands.
 */
#include "ConnectivityTest.hpp"

#include "cloud/NetworkUtility.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "platform/Reachability.hpp"
#include "platform/UserDefaults.hpp"
#include "utilities/Helper.hpp"
#include "utilities/KeyWindowBanner.hpp"

namespace connectivity_test {

std::vector<int> StatusScreen::codes() const {
  std::vector<int> out;
  // The family is dropped, so tables compare codes only.
  for (const auto& [code, family] : shown) out.push_back(code);
  return out;
}

void ConnectivityTest::SetUp() {
  AppTest::SetUp();
  cloud_.start();
  token_ = platform::NotificationCenter::defaultCenter().addObserver(
      "", [n = notifications_](const platform::Notification& note) {
        n->names.push_back(note.name);
        n->all.push_back(note);
      });
  ConnectivityManager::shared().messageDelegate.hear(screen);
}

void ConnectivityTest::TearDown() {
  platform::NotificationCenter::defaultCenter().removeObserver(token_);
  cloud_->releaseHeldRequests();
  drain();
  cloud_.stop();
  AppTest::TearDown();
  platform::Reachability::shared().useSystemState();
}

void ConnectivityTest::setNetwork(bool reachable, bool cellular) {
  platform::NetworkState state;
  state.reachable = reachable;
  // An unreachable network is always None, whatever cellular says. A reachable one is Cellular or
  // WiFi.
  state.kind = !reachable ? platform::ConnectionKind::None
                          : (cellular ? platform::ConnectionKind::Cellular : platform::ConnectionKind::WiFi);
  state.flags = reachable ? (platform::Reachability::kReachable | (cellular ? platform::Reachability::kIsWWAN : 0u)) : 0u;
  // Only a Wi-Fi connection gets an SSID; cellular and none get nullopt.
  state.ssid = reachable && !cellular ? std::optional<std::string>("HomeNet") : std::nullopt;
  platform::Reachability::shared().setState(state);
}

void ConnectivityTest::signIn() {
  // The token is fetched and drained now, then the request record is cleared, so a test's request
  // counts start at zero.
  NetworkUtility::getAuthToken(std::nullopt, [](auto) {});
  drain();
  cloud_->clearRequests();
}

void ConnectivityTest::setConfigured(bool gateway, bool wifi, bool ble) {
  auto& defaults = platform::UserDefaults::standard();
  defaults.set("isGatewayExist", gateway);
  defaults.set("isWifiDevice.wifi", wifi);
  defaults.set("isBleDeviceExist", ble);
}

void ConnectivityTest::advance(double seconds, double step) {
  // Each pass runs min(step, remaining), so advance(1.0, 0.4) runs 0.4, 0.4 and then 0.2. The 1e-9
  // slack keeps float rounding from adding a tiny extra pass, for example after ten additions of
  // 0.1.
  for (double done = 0; done + 1e-9 < seconds; done += step) runFor(std::min(step, seconds - done));
}

void ConnectivityTest::setGatewayRecord(int connState, int US, int MP, int BAS, int GWOOS) {
  platform::Json record = {{"deviceId", "32768"},
                           {"connState", connState},
                           {"firmwareVersion", "2.1"},
                           {"diagPayload", platform::Json{{"US", US}, {"MP", MP}, {"BAS", BAS}, {"GWOOS", GWOOS}}.dump()}};
  cloud_->withData([&](sim::CloudData& data) { data.liveStatus["gateway"] = record; });
}

std::vector<platform::Json> ConnectivityTest::envelopes() const {
  std::vector<platform::Json> out;
  for (const auto& request : cloud_->requests("/api/iot/operation"))
    out.push_back(platform::parseJson(request.body).value_or(platform::Json()));
  return out;
}

platform::Json ConnectivityTest::payloadOf(const platform::Json& envelope) {
  return platform::parseJson(envelope.value("payload", "")).value_or(platform::Json());
}

size_t ConnectivityTest::postedCount(const std::string& name) const {
  return static_cast<size_t>(std::count(notifications_->names.begin(), notifications_->names.end(), name));
}

platform::Value::Map ConnectivityTest::lastInfo(const std::string& name) const {
  // The search walks backwards, so the latest notification with that name wins. It returns an
  // empty map if none was posted.
  for (auto it = notifications_->all.rbegin(); it != notifications_->all.rend(); ++it)
    if (it->name == name) return it->userInfo;
  return {};
}

std::string ConnectivityTest::toast() const { return Helper::banner().label()->text().value_or(""); }

ControlObject ConnectivityTest::command(int64_t deviceId, uint8_t withSwitch, int64_t status,
                                       std::optional<CommandModeType> mode) {
  ControlObject object;
  object.deviceID = deviceId;
  object.withSwitch = withSwitch;
  object.status = status;
  // For example, command(5, 3, 1) gets the uid "load-5-3".
  object.deviceUid = "load-" + std::to_string(deviceId) + "-" + std::to_string(withSwitch);
  object.type = CommandType::deviceOp;
  object.entityType = "SmartDevice";
  object.typeOfCommand = mode;
  return object;
}

}  // namespace connectivity_test
