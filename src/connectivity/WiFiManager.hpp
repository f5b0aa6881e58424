#pragma once
// The Internet side of the app: follows the phone's network reachability,
// keeps the gateway's connected state from the live status the cloud reports
// every 20 s, runs the timers that start and supervise that polling, holds
// the gateway's latest healthy diagnostics for the command router, and
// supervises the connection of a freshly provisioned Wi-Fi fan.
//
// Lives on the main thread: timers on the main run loop, the reachability
// callback on the main queue. No locks.
//
// Invariant: isGWConncted is set only by a healthy gateway record (connection
// state 1, US and BAS 1) while a gateway is configured.
//
// Gateway state (isGWConncted):
//   not connected -> connected  healthy record (gateway configured)  handleLiveStatus / updateGwConnected
//   connected -> connected      healthy record: payload and time only  handleLiveStatus
//   connected -> not connected  unhealthy record                       updateGwStatus(false)
//   connected -> not connected  no healthy record for 30 s (5 s tick)  monitorLiveStatus
//   connected -> not connected  Internet unreachable                   updateGwDisonnected
//   any -> not connected        stop the road (no report)              stopConnection
//   not connected, 31st tick of the connection check -> gatewayConnectFailed  monitorMqttConnection
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/LiveStatus.hpp"
#include "connectivity/InternetCommunicationHandler.hpp"
#include "platform/RunLoop.hpp"

class ConnectionStatuProtocol;
class MqttCommunicationHandler;

class WiFiManager : public InternetHandlerProtocol {
 public:
  enum class NetworkStatus { undetermined, notReachable, cellular, wifi };

  static constexpr double kConnectionCheckSeconds = 1.0;
  static constexpr int kConnectionCheckTicks = 30;  // acts on the 31st tick
  static constexpr double kMqttTimerSeconds = 5.0;
  static constexpr double kStalenessCheckSeconds = 5.0;
  static constexpr double kLiveStatusPollSeconds = 20.0;
  static constexpr int kFanCheckTicks = 60;  // ends on the 61st tick

  static WiFiManager& shared();
  WiFiManager();
  ~WiFiManager() override;
  WiFiManager(const WiFiManager&) = delete;
  WiFiManager& operator=(const WiFiManager&) = delete;

  ConnectionStatuProtocol* connectivityDelegate = nullptr;  // the connectivity manager (not owned)
  std::shared_ptr<platform::Timer> timer;                 // gateway connection check
  std::shared_ptr<platform::Timer> mqttTimer;
  std::shared_ptr<platform::Timer> liveStatusTimer;       // staleness check
  std::shared_ptr<platform::Timer> connectionCheckTimer;  // Wi-Fi fan connection check
  int connectionCheckCounter = 0;
  int counter = 0;
  bool isGWConncted = false;
  MqttCommunicationHandler& mqttHandler;
  InternetCommunicationHandler& internetHandler;
  int validTime = 30;  // seconds without a healthy record before the gateway counts as gone
  std::optional<DiagPayload> diagPayload;

  void reachabilityChanged(NetworkStatus status);
  void scheduleMqttTimer();
  void startLiveStatusMonitoring();
  void scheduledTimer();
  void handleLiveStatus(std::optional<int64_t> connState, const std::optional<DiagPayload>& payload) override;
  void updateGwConnected();
  void updateGwStatus(bool connected);
  void updateGwDisonnected();
  void stopConnection();
  void stopTimer(const std::string& label);
  void stopLiveStatusTimer(const std::string& label);
  void stopMqttTimer(const std::string& label);

  // Timer targets.
  void monitorMqttConnection();
  void mqttTimerThread();
  void monitorLiveStatus();
  void monitorFanConnectionStatus();
  // The provisioning screen's start of the fan check (1.0 s ticks).
  void startFanConnectionCheck();
  void stopFanConnectionCheck();

  // Broker topics: with no broker connection the list is dropped, nothing is
  // subscribed and nothing unsubscribed.
  std::vector<std::string> makeSubscriptionList(const std::vector<std::string>& suffixes) const;
  bool isSubscribed(const std::string& topic) const;
  void unsubscribeTopics();

 private:
  // Clears the flag's consequences once the gateway is marked disconnected.
  void reportGatewayDown();
  int reachabilityToken_ = 0;
};
