#pragma once
// The work behind the zone screen's "Smart Device" page: the Wi-Fi fans of
// the cache, their connection state kept live from the cloud's live status,
// one-tap power, and deletion through the cloud and then the cache.
//
// Main thread: taps, notifications and the monitor timer arrive there; cache
// results are brought back to it before the lists change, so the screen's
// data source never sees a list while it changes. Cache writes of the live
// status run on the cache's queue.
//
// Invariants: `filterWifiFanList` holds the Wi-Fi fans of `smartDeviceList`
// (the same objects). A fan is connected while its `recentUpdatedTime` is
// present. The monitor runs only while a live status has arrived and some
// fan of the list is connected.
//
// Transitions of a fan:
//   not connected -> connected   updateLiveStatus (time stamp above 0)
//   connected -> not connected   updateLiveStatus (time stamp 0 or less),
//                                monitorLiveStatus (30 s or more old),
//                                create (times cleared) then getData
// Monitor: stopped -> running    didReceiveLiveStatus
//          running -> stopped    monitorLiveStatus (nobody connected),
//                                getData (no fans), detach
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/SmartDeviceObject.hpp"
#include "app/model/WifiFan.hpp"
#include "platform/Json.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/RunLoop.hpp"

struct SmartDevice;

class DeviceListViewProtocol {
 public:
  virtual ~DeviceListViewProtocol() = default;
  virtual void reloadList() = 0;
  virtual void showMessage(const std::string& message) = 0;
  virtual void showFanDisconnected(std::shared_ptr<WifiFan> fan) = 0;
};

class DeviceListPresenter : public std::enable_shared_from_this<DeviceListPresenter> {
 public:
  static constexpr double kMonitorSeconds = 5.0;
  static constexpr int64_t kStaleSeconds = 30;  // a fan this long unheard is disconnected
  // Whether `macAddress` is the fan being set up (such a fan is left alone).
  static bool isUnderSetUp(const std::optional<std::string>& macAddress);

  // Queues the clearing of every fan's live-status time on the cache queue.
  static std::shared_ptr<DeviceListPresenter> create();
  ~DeviceListPresenter();

  std::weak_ptr<DeviceListViewProtocol> view;
  std::vector<std::shared_ptr<SmartDeviceObject>> smartDeviceList;
  std::vector<std::shared_ptr<WifiFan>> filterWifiFanList;

  void addObservers();
  // Reloads the fans from the cache.
  void getData();
  // The same at once, waiting for the cache: for the page as it appears,
  // whose first frame then shows the place's fans, never the empty list.
  void getDataNow();
  void toggleDevice(size_t index);
  void deleteDevice(size_t index);
  void detach();
  bool liveStatusTimerRunning() const { return liveStatusTimer_ && liveStatusTimer_->isValid(); }

  // The monitor's tick (public for the benchmark and tests that drive it).
  void monitorLiveStatus();

 private:
  DeviceListPresenter() = default;
  std::shared_ptr<WifiFan> fanAt(size_t index) const;
  std::shared_ptr<WifiFan> findWifiFan(const std::optional<std::string>& macAddress) const;
  void applyFans(std::vector<std::shared_ptr<WifiFan>> fans);
  void didReceiveLiveStatus(const platform::Notification& notification);
  void updateLiveStatus(const std::optional<std::string>& macAddress, double timestamp);
  void setRecentUpdatedTime(std::optional<double> time, const std::string& macAddress);
  void markWifiFanDisconnected(const std::string& macAddress);
  void stopLiveStatusTimer(const std::string& from);
  void sendStatusQuery(const WifiFan& fan, const std::string& macAddress, double timestamp);
  void handleDeleteResponse(const std::optional<platform::Json>& reply, std::shared_ptr<SmartDevice> device);
  void didDeleteWifiFan(const std::shared_ptr<SmartDevice>& device);

  std::vector<platform::NotificationCenter::Token> observers_;
  std::shared_ptr<platform::Timer> liveStatusTimer_;
};
