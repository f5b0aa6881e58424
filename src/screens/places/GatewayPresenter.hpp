#pragma once
// The work behind the gateway card: provisioning the gateway on the cloud's
// IoT hub, the self-diagnostic (loop-back) test, reboot, delete and the
// upload of smart devices the cloud has not stored yet. Main thread: user
// actions, timer ticks, cloud replies and notifications arrive there, and
// cache results are brought back to it before anything is written or shown.
//
// Invariants: one response timer (`timer`) is shared by provisioning (2 s)
// and the reboot/test wait (1 s); starting one restarts it from 0. The delete
// wait has its own timer, which runs to its limit even after the answer.
//
// Test states:
//   idle    -> running  startLoopBackTest (Internet reachable)
//   running -> idle     loopBackTestCompleted (all four values 1),
//                       scheduleTimerForGatewayResponse (ninth tick)
//   running -> running  updateGatewayUI with a failed result
// Ending a test drops only the test's own observer ("UpdateUI.gateway"), so
// a later delete on the same card still hears "Delete.gateway".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Json.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/RunLoop.hpp"
#include "screens/places/GatewayViewProtocol.hpp"

class GatewayDevice;
struct SmartDevice;

class GatewayPresenter : public std::enable_shared_from_this<GatewayPresenter> {
 public:
  static constexpr int64_t kGatewayDeviceId = 32768;
  static constexpr const char* kEntityType = "SmartGateway";
  static constexpr const char* kStartTestManually = " Self-Diagnostic Test manually from 3-dot menu";
  static constexpr double kProvisionSeconds = 2.0;
  static constexpr double kResponseSeconds = 1.0;

  // Registers the observers, so it is made only through create().
  static std::shared_ptr<GatewayPresenter> create(std::shared_ptr<GatewayDevice> gateway);
  ~GatewayPresenter();

  std::vector<std::shared_ptr<GatewayDevice>> gatewayDeviceList;
  std::weak_ptr<GatewayViewProtocol> view;  // the screen holds the presenter
  bool isLoopBackTestStarted = false;
  int counter = 0;
  int deleteCounter = 0;
  std::shared_ptr<GatewayDevice> gateway;

  void fetchGateways();
  void syncSmartDevices();
  void provisionDeviceToHub(std::shared_ptr<GatewayDevice> gatewayDevice);
  void selfDiagnosticTest(const std::optional<std::string>& uuid);
  void rebootGateway(const std::optional<std::string>& uuid);
  void deleteGateway(std::shared_ptr<GatewayDevice> gatewayDevice);
  void deleteGatewayRecord();
  void stopTimer(const std::string& label);
  void detach();

  bool timerRunning() const { return timer_ && timer_->isValid(); }
  bool deleteTimerRunning() const { return deleteTimer_ && deleteTimer_->isValid(); }

 private:
  GatewayPresenter() = default;
  void observe(const std::string& name, void (GatewayPresenter::*handler)(const platform::Notification&));
  void removeObserver(const std::string& name);
  void removeAllObservers();

  void updateUI(const platform::Notification&);
  void updateGatewayUI(const platform::Notification& notification);
  void deletGateway(const platform::Notification&);

  void uploadSmartDevices(const std::vector<std::shared_ptr<SmartDevice>>& devices);
  void sendProvisionRequest();
  void handleProvisionResponse(const std::optional<platform::Json>& reply, std::shared_ptr<GatewayDevice> requested);
  void monitorProvisioning();
  void startLoopBackTest(const std::string& uuid);
  void startResponseTimer();
  void scheduleTimerForGatewayResponse();
  void loopBackTestCompleted();
  void resetLoopBackTest();
  void monitorDelete();
  void stopDeleteTimer();
  void deleteGatewayOnServer(std::shared_ptr<SmartDevice> device);
  void handleDeleteResponse(const std::optional<platform::Json>& reply, const std::string& hardwareUid);
  std::shared_ptr<platform::Timer> repeating(double seconds, void (GatewayPresenter::*tick)());

  std::vector<std::pair<std::string, platform::NotificationCenter::Token>> observers_;
  std::shared_ptr<platform::Timer> timer_;
  std::shared_ptr<platform::Timer> deleteTimer_;
};
