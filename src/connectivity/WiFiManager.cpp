/*
 * Keeps the gateway's connected flag from reachability changes and the cloud's live gateway
 * records. A healthy record stores the diagnostics and receive time; the first one while a gateway
 * is configured marks it connected, starts the 5 s staleness timer and stops the 1 s connection
 * check, whose 31st tick otherwise reports a failed connect. startLiveStatusMonitoring arms that
 * check and has the Internet handler poll at once and every 20 s. A separate 1 s timer supervises
 * a provisioned Wi-Fi fan.
 */
#include "connectivity/WiFiManager.hpp"

#include <cmath>

#include "app/model/AppNotifications.hpp"
#include "app/model/StoredKeys.hpp"
#include "connectivity/BLEManager.hpp"
#include "connectivity/ConnectionStatuProtocol.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/MqttCommunicationHandler.hpp"
#include "platform/Log.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/Reachability.hpp"
#include "platform/Singletons.hpp"
#include "platform/UserDefaults.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/TimeUtil.hpp"

namespace {

void wifiConsole(const std::string& line) { platform::Log::write("wifi", line); }

const char* describe(WiFiManager::NetworkStatus status) {
  switch (status) {
    case WiFiManager::NetworkStatus::undetermined:
      return "undetermined";
    case WiFiManager::NetworkStatus::notReachable:
      return "notReachable";
    case WiFiManager::NetworkStatus::cellular:
      return "reachable(cellular)";
    case WiFiManager::NetworkStatus::wifi:
      return "reachable(ethernetOrWiFi)";
  }
  return "";
}

// An unreachable network wins over its kind; a reachable one of any kind other than Wi-Fi or
// cellular stays undetermined, which reachabilityChanged ignores.
WiFiManager::NetworkStatus statusOf(const platform::NetworkState& state) {
  if (!state.reachable) return WiFiManager::NetworkStatus::notReachable;
  if (state.kind == platform::ConnectionKind::WiFi) return WiFiManager::NetworkStatus::wifi;
  if (state.kind == platform::ConnectionKind::Cellular) return WiFiManager::NetworkStatus::cellular;
  return WiFiManager::NetworkStatus::undetermined;
}

// Stops the timer firing, then releases this holder's reference; a null timer is left as it is.
void invalidate(std::shared_ptr<platform::Timer>& timer) {
  if (timer) timer->invalidate();
  timer.reset();
}

}  // namespace

WiFiManager& WiFiManager::shared() { return platform::ResettableSingleton<WiFiManager>::get(); }

WiFiManager::WiFiManager()
    : mqttHandler(MqttCommunicationHandler::shared()), internetHandler(InternetCommunicationHandler::shared()) {
  // The observer captures this, so the destructor removes it before anything else is torn down.
  reachabilityToken_ = platform::Reachability::shared().addObserver(
      [this](const platform::NetworkState& state) { reachabilityChanged(statusOf(state)); });
}

WiFiManager::~WiFiManager() {
  platform::Reachability::shared().removeObserver(reachabilityToken_);
  // Each of these four timers' callbacks captures this, so each is invalidated here.
  for (auto* t : {&timer, &mqttTimer, &liveStatusTimer, &connectionCheckTimer}) invalidate(*t);
}

void WiFiManager::reachabilityChanged(NetworkStatus status) {
  wifiConsole(std::string("Reachability: ") + describe(status));
  if (status == NetworkStatus::undetermined) return;
  if (status == NetworkStatus::notReachable) {
    if (connectivityDelegate) connectivityDelegate->pathLost(false);
    // Losing the network drops a connected gateway at once, without waiting for the 30 s staleness
    // window.
    if (isGWConncted) updateGwDisonnected();
    return;
  }
  AnalyticsManager::shared().logEvent(status == NetworkStatus::wifi ? "wifi_connected" : "cellular_connected");
  wifiConsole(std::string("Reable via: ") + describe(status));
  if (connectivityDelegate) connectivityDelegate->pathAvailable(false);
  // Only Wi-Fi probes the Internet; the SSID is stored only when the probe succeeds and the
  // platform reports one.
  if (status != NetworkStatus::wifi) return;
  Reachability::probeInternet([](bool ok) {
    auto ssid = platform::Reachability::shared().current().ssid;
    if (ok && ssid) platform::UserDefaults::standard().set(user_default::kLastUsedSsid, *ssid);
  });
}

void WiFiManager::reportGatewayDown() {
  // Nothing is posted while the flag still says connected or while a Bluetooth bridge is
  // connected, so callers clear the flag first.
  if (!connectivityDelegate || isGWConncted || BLEManager::shared().isBridgeConnected) return;
  platform::NotificationCenter::defaultCenter().post(AppNotification::bridgeDisconnected);
  connectivityDelegate->gatewayLost();
}

void WiFiManager::updateGwDisonnected() {
  if (isGWConncted) isGWConncted = false;
  reportGatewayDown();
  stopTimer("updateGwDisonnected()");
  stopLiveStatusTimer("updateGwDisonnected()");
}

void WiFiManager::scheduleMqttTimer() {
  auto& defaults = platform::UserDefaults::standard();
  // The 5 s timer runs only when a gateway or a Wi-Fi device is stored, and at most one runs at a
  // time.
  if (!(defaults.boolean(user_default::kIsGatewayExist) || defaults.boolean(user_default::kIsWifiDevice)) || mqttTimer)
    return;
  mqttTimer = platform::Timer::scheduled(kMqttTimerSeconds, true, [this](platform::Timer&) { mqttTimerThread(); });
}

void WiFiManager::mqttTimerThread() {
  if (!Reachability::isConnectedToNetwork()) return;
  // Without a broker connection the list is built and dropped.
  (void)makeSubscriptionList(ConnectivityManager::topicSuffixes());
}

void WiFiManager::startLiveStatusMonitoring() {
  if (!Reachability::isConnectedToNetwork()) return;
  scheduledTimer();
  internetHandler.monitorLiveStatus();
  // Any earlier poll timer is stopped and its counter zeroed so only one 20 s poll runs; the call
  // above already polled once, so the next poll comes 20 s later.
  if (internetHandler.timer) internetHandler.stopTimer("scheduledTimer()");
  internetHandler.counter = 0;
  InternetCommunicationHandler* handler = &internetHandler;
  internetHandler.timer = platform::Timer::scheduled(kLiveStatusPollSeconds, true,
                                                     [handler](platform::Timer&) { handler->monitorLiveStatus(); });
}

void WiFiManager::scheduledTimer() {
  stopTimer("scheduledTimer()");
  counter = 0;
  timer = platform::Timer::scheduled(kConnectionCheckSeconds, true,
                                     [this](platform::Timer&) { monitorMqttConnection(); });
}

void WiFiManager::monitorMqttConnection() {
  // counter counts ticks 1 to 30; on the 31st, about 31 s after scheduling, the check stops and
  // reports a failed connect unless the gateway came up.
  if (counter < kConnectionCheckTicks) {
    ++counter;
    return;
  }
  stopTimer("monitorMqttConnection()");
  if (!isGWConncted && connectivityDelegate) connectivityDelegate->gatewayConnectFailed();
}

void WiFiManager::handleLiveStatus(std::optional<int64_t> connState, const std::optional<DiagPayload>& payload) {
  // An absent connection state compares unequal to 1, so a record without one counts as unhealthy.
  bool healthy = connState == 1 && payload && payload->US == 1 && payload->BAS == 1;
  if (!healthy) return updateGwStatus(false);
  diagPayload = payload;
  // The receive time is rounded to whole seconds before it is stored and later aged.
  double now = static_cast<double>(std::llround(platform::RunLoop::main().now()));
  platform::UserDefaults::standard().set(user_default::kLastReceivedTime, now);
  TimeUtil::shared().recentUpdatedTime = now;
  // Without a configured gateway the payload and time are still kept, but the flag is not set.
  if (ConnectivityManager::gatewayConfigured()) updateGwConnected();
}

void WiFiManager::updateGwConnected() {
  // A record that arrives while already connected returns here, so the delegate hears of the
  // connect only once.
  if (isGWConncted) return;
  if (!liveStatusTimer)
    liveStatusTimer = platform::Timer::scheduled(kStalenessCheckSeconds, true,
                                                 [this](platform::Timer&) { monitorLiveStatus(); });
  isGWConncted = true;
  if (connectivityDelegate) connectivityDelegate->connected(DeviceIdentifier::wifi);
  // Stopping the 1 s check here keeps its 31st tick from reporting a failed connect.
  stopTimer("updateGwConnected()");
}

void WiFiManager::updateGwStatus(bool connected) {
  if (!ConnectivityManager::gatewayConfigured()) return;
  if (connected) return updateGwConnected();
  if (isGWConncted) isGWConncted = false;
  reportGatewayDown();
}

void WiFiManager::monitorLiveStatus() {
  auto [age, text] = TimeUtil::shared().secondsSinceLastReceived();
  // With validTime 30, an age of 29 keeps the gateway and an age of 30 drops it; a gateway already
  // marked disconnected is left alone.
  if (age < validTime || !isGWConncted) return;
  isGWConncted = false;
  reportGatewayDown();
}

void WiFiManager::stopConnection() {
  stopLiveStatusTimer("stopConnection()");
  stopTimer("stopConnection()");
  stopMqttTimer("stopConnection()");
  // The flag is cleared without reportGatewayDown, so the delegate is not told.
  isGWConncted = false;
  internetHandler.stopTimer("stopConnection()");
}

void WiFiManager::stopTimer(const std::string& label) {
  wifiConsole(label);
  invalidate(timer);
  counter = 0;
}

void WiFiManager::stopLiveStatusTimer(const std::string& label) {
  wifiConsole(label);
  invalidate(liveStatusTimer);
}

void WiFiManager::stopMqttTimer(const std::string& label) {
  wifiConsole(label);
  invalidate(mqttTimer);
}

void WiFiManager::startFanConnectionCheck() {
  // A second call while the check runs restarts the count without starting a second timer.
  connectionCheckCounter = 0;
  if (connectionCheckTimer) return;
  connectionCheckTimer = platform::Timer::scheduled(kConnectionCheckSeconds, true,
                                                    [this](platform::Timer&) { monitorFanConnectionStatus(); });
}

void WiFiManager::monitorFanConnectionStatus() {
  if (!platform::UserDefaults::standard().stringIfPresent(user_default::kConfigMacAddress))
    return stopFanConnectionCheck();
  // The counter reaches 60 after 60 ticks; the 61st tick ends the check.
  if (connectionCheckCounter >= kFanCheckTicks) return stopFanConnectionCheck();
  ++connectionCheckCounter;
}

void WiFiManager::stopFanConnectionCheck() {
  // The top status screen's banner is removed together with the stored MAC, then the timer ends.
  if (auto screen = ConnectivityManager::shared().messageDelegate.lock()) screen->removeStatusMessage();
  platform::UserDefaults::standard().remove(user_default::kConfigMacAddress);
  invalidate(connectionCheckTimer);
}

std::vector<std::string> WiFiManager::makeSubscriptionList(const std::vector<std::string>&) const {
  return {};  // no broker connection to subscribe on
}

// A topic counts as subscribed exactly when the handler has a session; the topic itself is not
// looked at.
bool WiFiManager::isSubscribed(const std::string&) const { return mqttHandler.hasSession(); }

void WiFiManager::unsubscribeTopics() {}
