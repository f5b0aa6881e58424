#pragma once
// The work behind one Wi-Fi fan's control screen: keeps the screen's copy of
// the fan fresh from the cache, turns taps into fan commands (SmartFanManager),
// waits for the fan's acknowledgements and, after a confirmed delete, removes
// the fan from the cache and the cloud. Main thread: taps, timer ticks and
// notifications arrive there; cache and cloud results are brought back to it.
//
// Invariants: at most one wait of each kind runs (`timer` for a reboot or a
// self-diagnostics request, `deleteTimer` for a delete); starting one restarts
// it from 0. A wait ends on the acknowledgement or on its ninth 1-second tick.
//
// Transitions:
//   idle -> waiting        rebootFan, runSelfDiagnostics (timer), deleteFan (deleteTimer)
//   waiting -> idle        updateConfigDetails (17, 15, or a diagnostics answer),
//                          monitorConfiguration / monitorDelete (ninth tick)
//   delete acknowledged    deleteSequence (cache, then the cloud), then close
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/WifiFan.hpp"
#include "platform/Json.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/RunLoop.hpp"

struct SmartDevice;

class WifiFanViewProtocol {
 public:
  virtual ~WifiFanViewProtocol() = default;
  virtual void showFan(std::shared_ptr<WifiFan> fan) = 0;
  virtual void showDisconnectedAlert() = 0;
  virtual void showMessage(const std::string& message) = 0;
  virtual void showDeleteFailed() = 0;
  virtual void close() = 0;
  virtual void showAlert(const std::string& title, const std::string& message) = 0;
};

class WifiFanViewPresenter : public std::enable_shared_from_this<WifiFanViewPresenter> {
 public:
  static constexpr double kTickSeconds = 1.0;
  static constexpr int kTicks = 8;  // the ninth tick gives up

  // Stores the fan, reads it again from the cache and observes the fan's
  // notifications.
  static std::shared_ptr<WifiFanViewPresenter> create(std::shared_ptr<WifiFan> fan);
  ~WifiFanViewPresenter();

  std::weak_ptr<WifiFanViewProtocol> view;
  std::shared_ptr<WifiFan> smartWifiFan;
  int counter = 0;
  int deleteCounter = 0;

  void changeSpeed(uint8_t level);
  void toggleFan();
  void rebootFan();
  void runSelfDiagnostics();
  void deleteFan();
  void forceDelete();
  void removeObservers();

  bool timerRunning() const { return timer_ && timer_->isValid(); }
  bool deleteTimerRunning() const { return deleteTimer_ && deleteTimer_->isValid(); }

 private:
  WifiFanViewPresenter() = default;
  void observe(const std::string& name,
               std::function<void(WifiFanViewPresenter&, const platform::Notification&)> handler);
  void updateUI();
  void applyFan(std::shared_ptr<WifiFan> fan);
  void updateConfigDetails(const platform::Notification& notification);
  void didReceiveLiveStatus(const platform::Notification& notification);
  void fanDisconnected(const platform::Notification& notification);
  void startWait(std::shared_ptr<platform::Timer>& timer, int& ticks, void (WifiFanViewPresenter::*tick)());
  using Sender = void (*)(const std::optional<std::string>& macAddress, const std::optional<std::string>& deviceUid);
  // Starts the wait, shows the overlay and sends, for a fan with a MAC.
  void request(std::shared_ptr<platform::Timer>& timer, int& ticks, void (WifiFanViewPresenter::*tick)(),
               const char* overlay, Sender send);
  // One tick of a wait: true on the ninth, when the wait has ended.
  bool givesUp(std::shared_ptr<platform::Timer>& timer, int& ticks);
  void monitorConfiguration();
  void monitorDelete();
  void stop(std::shared_ptr<platform::Timer>& timer);
  void deleteSequence(const std::string& macAddress, const std::string& deviceMetaUid);
  void syncDeletedDevice(const std::shared_ptr<SmartDevice>& device);
  void deviceSynced(const std::optional<platform::Json>& reply, const std::shared_ptr<SmartDevice>& device);
  void logEvent(const std::string& name) const;
  bool internetReachable() const;

  std::vector<platform::NotificationCenter::Token> observers_;
  std::shared_ptr<platform::Timer> timer_;
  std::shared_ptr<platform::Timer> deleteTimer_;
};
