/*
 * Keeps the smart-device page's fan list in step with the cache and with the cloud's live-status
 * notifications, and carries the page's power and delete taps out to the fan manager and the
 * cloud. applyFans rebuilds both lists from a cache answer and asks the view to reload.
 * Live-status notifications set or clear each fan's recentUpdatedTime and start a repeating
 * monitor that clears times older than kStaleSeconds. Deletion is a chain: cache lookup, cloud
 * delete, cache delete, then a reload. Callbacks reach the presenter only through the whileAlive
 * wrappers; detach and the destructor both stop the timer and drop the observers.
 */
#include "screens/home/DeviceListPresenter.hpp"

#include <algorithm>
#include <cmath>

#include "app/model/AppNotifications.hpp"
#include "app/model/SmartDevice.hpp"
#include "app/model/StoredKeys.hpp"
#include "cache/CacheManager.hpp"
#include "cloud/IotHubRestCallHandler.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/FanFrames.hpp"
#include "connectivity/SmartFanManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/Log.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/WhileAlive.hpp"
#include "screens/common/CloudReplyReading.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/NWLog.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/Reachability.hpp"

using platform::onMainWhileAlive;
using platform::runOnMainWhileAlive;
using platform::whileAlive;

// A fan with no MAC address never counts as under set-up, and while the setting is absent no fan
// does.
bool DeviceListPresenter::isUnderSetUp(const std::optional<std::string>& macAddress) {
  auto configuring = platform::UserDefaults::standard().stringIfPresent(user_default::kConfigMacAddress);
  return configuring && configuring == macAddress;
}

std::shared_ptr<DeviceListPresenter> DeviceListPresenter::create() {
  std::shared_ptr<DeviceListPresenter> presenter(new DeviceListPresenter());
  // Clearing the stored live times makes every fan start out not connected until a fresh live
  // status arrives for it.
  CacheManager::shared().clearWifiFanUpdateTimes(nullptr);
  return presenter;
}

DeviceListPresenter::~DeviceListPresenter() {
  // detach empties observers_, so after a detach this loop has nothing left to remove.
  for (auto token : observers_) platform::NotificationCenter::defaultCenter().removeObserver(token);
  if (liveStatusTimer_) liveStatusTimer_->invalidate();
}

void DeviceListPresenter::addObservers() {
  auto& center = platform::NotificationCenter::defaultCenter();
  // updateFanUI is moved to the main thread before reloading; the live-status handler below uses
  // plain whileAlive, so it runs where the notification is delivered.
  observers_.push_back(center.addObserver(
      AppNotification::updateFanUI,
      onMainWhileAlive(this, [](DeviceListPresenter& self, const platform::Notification&) { self.getData(); })));
  observers_.push_back(center.addObserver(
      AppNotification::wifiDeviceStatus,
      whileAlive(this,
                 [](DeviceListPresenter& self, const platform::Notification& n) { self.didReceiveLiveStatus(n); })));
}

// ---- Loading ----

void DeviceListPresenter::getData() {
  // The cache answers asynchronously; the answer is applied on the main thread, so the lists only
  // change there.
  CacheManager::shared().fetchWifiFans(onMainWhileAlive(
      this, [](DeviceListPresenter& self, const CacheManager::WifiFans& fans) { self.applyFans(fans); }));
}

void DeviceListPresenter::getDataNow() { applyFans(CacheManager::shared().fetchWifiFansNow()); }

void DeviceListPresenter::applyFans(std::vector<std::shared_ptr<WifiFan>> fans) {
  // Both lists are rebuilt from scratch. A fan missing from the answer disappears, and each shown
  // connection time becomes that of the fan objects the cache returned.
  smartDeviceList.clear();
  filterWifiFanList.clear();
  // With no fans, the Wi-Fi flag is cleared and the monitor is stopped; the string is only a log
  // label.
  if (fans.empty()) {
    platform::UserDefaults::standard().set(user_default::kIsWifiDevice, false);
    stopLiveStatusTimer("getData(completion:)");
  }
  for (auto& fan : fans) {
    // Null entries are dropped, so grid index i and smartDeviceList[i] always name the same
    // device.
    if (!fan) continue;
    smartDeviceList.push_back(fan);
    // filterWifiFanList holds the same objects, so a recentUpdatedTime set through either list is
    // seen through both.
    if (fan->type() == DeviceType::wifiFan) filterWifiFanList.push_back(fan);
  }
  if (auto v = view.lock()) v->reloadList();
}

std::shared_ptr<WifiFan> DeviceListPresenter::fanAt(size_t index) const {
  // An out-of-range index gives null, and so does an entry that is not a WifiFan, because of the
  // dynamic cast.
  if (index >= smartDeviceList.size()) return nullptr;
  return std::dynamic_pointer_cast<WifiFan>(smartDeviceList[index]);
}

std::shared_ptr<WifiFan> DeviceListPresenter::findWifiFan(const std::optional<std::string>& macAddress) const {
  // The first item with a matching identifier decides the result; if it is not a WifiFan the cast
  // gives null and the search stops.
  for (const auto& item : smartDeviceList)
    if (item && item->identifier() == macAddress) return std::dynamic_pointer_cast<WifiFan>(item);
  return nullptr;
}

// ---- Power ----

void DeviceListPresenter::toggleDevice(size_t index) {
  auto fan = fanAt(index);
  // Fans in set-up, and fans without a known speed or MAC, ignore the tap without any message.
  if (!fan || isUnderSetUp(fan->macAddress)) return;
  if (!fan->speed || !fan->macAddress) return;
  // No time, or a time of 0 or less, means the cloud has not heard the fan, so the
  // disconnected-fan card is shown instead of sending anything.
  if (!fan->recentUpdatedTime || *fan->recentUpdatedTime <= 0) {
    if (auto v = view.lock()) v->showFanDisconnected(fan);
    return;
  }
  // With no network the weak message delegate shows the error; if no delegate is listening,
  // nothing is shown.
  if (!Reachability::isConnectedToNetwork()) {
    if (auto delegate = ConnectivityManager::shared().messageDelegate.lock())
      delegate->showStatusMessage(ConnectionError::enableInternet, DeviceIdentifier::wifi);
    return;
  }
  // A fan at speed 0 is sent 100 (on) and any other speed is sent 0 (off); for example, speed 3
  // sends 0. The device id is 0 and the MAC is given.
  const uint8_t value = *fan->speed == 0 ? 100 : 0;
  const char* event = *fan->speed == 100 ? "powerOff_fan" : "powerOn_fan";
  SmartFanManager::shared().sendSpeedCommand(value, 0, fan->macAddress, fan->recentUpdatedTime, fan->uuid, event);
}

// ---- Deletion ----

void DeviceListPresenter::deleteDevice(size_t index) {
  auto fan = fanAt(index);
  if (!fan || !fan->macAddress) return;
  // The full SmartDevice record is looked up by MAC for the cloud call. A null lookup ends the
  // chain before any progress is shown.
  CacheManager::shared().fetchSmartDevice(
      fan->macAddress, std::nullopt,
      onMainWhileAlive(this, [](DeviceListPresenter& self, const std::shared_ptr<SmartDevice>& device) {
        if (!device) return;
        ProgressView::showWithStatus("Deleting...");
        IotHubRestCallHandler::shared().deleteDevice(
            {device}, whileAlive(&self, [device](DeviceListPresenter& presenter, const CloudReply& reply) {
              presenter.handleDeleteResponse(reply, device);
            }));
      }));
}

void DeviceListPresenter::handleDeleteResponse(const std::optional<platform::Json>& reply,
                                               std::shared_ptr<SmartDevice> device) {
  ProgressView::hide();
  // Only a reply read as success counts. Any other reply, including none, keeps the fan and shows
  // the failure toast; the progress view is hidden either way.
  const bool deleted = readReply(reply).is(ReadReply::Kind::success);
  if (!deleted) {
    if (auto v = view.lock()) v->showMessage("Failed, Please try again");
    return;
  }
  auto done = onMainWhileAlive(this, [device](DeviceListPresenter& self, bool) { self.didDeleteWifiFan(device); });
  // Missing uids are passed as empty strings. The list reloads only after the cache delete
  // finishes.
  CacheManager::shared().deleteWifiFan(device->deviceMetaUid.value_or(""), device->hardwareUid.value_or(""), done);
}

void DeviceListPresenter::didDeleteWifiFan(const std::shared_ptr<SmartDevice>& device) {
  // Reloading from the cache removes the deleted fan's tile.
  getData();
  if (auto v = view.lock()) v->showMessage("Deleted device successfully");
  AnalyticsManager::shared().logEvent("deleted_fan_fromServer",
                                      platform::Value::Map{{"mac", device->hardwareUid.value_or("")}});
}

// ---- Live status ----

void DeviceListPresenter::didReceiveLiveStatus(const platform::Notification& notification) {
  auto stamp = notification.userInfo.find("timestamp");
  // A live status needs a numeric timestamp and a loaded list; before the first load none is
  // applied and the monitor does not start.
  if (stamp == notification.userInfo.end() || !stamp->second.asDouble() || smartDeviceList.empty()) return;
  std::optional<std::string> macAddress;
  // A MAC that is absent or not a string leaves macAddress empty.
  if (auto mac = notification.userInfo.find("macAddress"); mac != notification.userInfo.end() && mac->second.isString())
    macAddress = *mac->second.asString();
  // A status for a fan not in this list is dropped entirely, including its cache write.
  if (!findWifiFan(macAddress)) return;
  updateLiveStatus(macAddress, *stamp->second.asDouble());
  // The timer is only started when none is running, so a stream of statuses keeps one repeating 5
  // s timer. After the monitor stops it, the next status starts a new one.
  if (!liveStatusTimerRunning()) {
    // The presenter's destructor stops the timer.
    liveStatusTimer_ = platform::Timer::scheduled(
        kMonitorSeconds, true,
        whileAlive(this, [](DeviceListPresenter& self, platform::Timer&) { self.monitorLiveStatus(); }));
  }
}

void DeviceListPresenter::updateLiveStatus(const std::optional<std::string>& macAddress, double timestamp) {
  // A stamp of 0 or less becomes "no time", which marks the fan disconnected; for example, 0 gives
  // nullopt.
  const std::optional<double> time = timestamp > 0 ? std::optional<double>(timestamp) : std::nullopt;
  auto fan = findWifiFan(macAddress);
  // Only the not-connected to connected transition is logged and sends a state query, so repeated
  // statuses from a connected fan query nothing.
  if (fan && !fan->recentUpdatedTime && timestamp > 0) {
    const std::string mac = macAddress.value_or("");
    NWLog::log(mac + " connected to IotHub", LogCategory::wifiFan);
    AnalyticsManager::shared().logEvent("fanConnectedTo_iothub", platform::Value::Map{{"Mac", mac}});
    sendStatusQuery(*fan, mac, timestamp);
  }
  // Without a MAC there is nothing to key the cache or the list entry by.
  if (!macAddress) return;
  CacheManager::shared().storeWifiFanLiveTime(*macAddress, time);
  setRecentUpdatedTime(time, *macAddress);
  if (!time)
    platform::NotificationCenter::defaultCenter().post(AppNotification::wifiFanDisconnected,
                                                       {{"macAddress", *macAddress}});
}

void DeviceListPresenter::sendStatusQuery(const WifiFan& fan, const std::string& macAddress, double timestamp) {
  // The query is stamped with the main run loop's current time, while the fan's live-status
  // timestamp travels as the last update.
  const auto query =
      SmartFanManager::setStateCommand(FanFrames::stateQuery(), fan.uuid, macAddress, platform::RunLoop::main().now());
  SmartFanManager::sendOverInternet(query, macAddress, timestamp, std::nullopt);
}

void DeviceListPresenter::setRecentUpdatedTime(std::optional<double> time, const std::string& macAddress) {
  auto fan = findWifiFan(macAddress);
  if (!fan) return;
  // Each update redraws the whole grid.
  fan->recentUpdatedTime = time;
  if (auto v = view.lock()) v->reloadList();
}

// ---- Staleness ----

void DeviceListPresenter::monitorLiveStatus() {
  // The monitor stops itself when there are no Wi-Fi fans or none is connected, but this tick's
  // sweep still runs below. With an empty list the sweep does nothing.
  if (filterWifiFanList.empty()) {
    stopLiveStatusTimer("isrecentTimeAvailable(for:)");
    stopLiveStatusTimer("monitorLiveStatus()");
  } else if (std::none_of(filterWifiFanList.begin(), filterWifiFanList.end(),
                          [](const auto& fan) { return fan->recentUpdatedTime.has_value(); })) {
    stopLiveStatusTimer("monitorLiveStatus()");
  }
  const double now = platform::RunLoop::main().now();
  const auto fans = filterWifiFanList;  // marking redraws; keep this tick's list
  for (const auto& fan : fans) {
    if (!fan->recentUpdatedTime) continue;
    // Age is counted in whole seconds, truncated. For example, now 1000.0 and time 970.4 gives 29,
    // so the fan is still connected; time 970.0 gives 30, so it is disconnected. A time in the
    // future gives a negative age and is skipped.
    const double elapsed = std::trunc(now - *fan->recentUpdatedTime);
    if (!std::isfinite(elapsed) || elapsed < static_cast<double>(kStaleSeconds)) continue;
    const std::string mac = fan->macAddress.value_or("");
    // The cache time is cleared before the in-memory one; a fan without a MAC is keyed by the
    // empty string.
    CacheManager::shared().storeWifiFanLiveTime(mac, std::nullopt);
    markWifiFanDisconnected(mac);
  }
}

void DeviceListPresenter::markWifiFanDisconnected(const std::string& macAddress) {
  // The list redraws through setRecentUpdatedTime, and other screens learn of the change from the
  // posted notification.
  setRecentUpdatedTime(std::nullopt, macAddress);
  platform::NotificationCenter::defaultCenter().post(AppNotification::wifiFanDisconnected,
                                                     {{"macAddress", macAddress}});
  AnalyticsManager::shared().logEvent("fanDisconnectedTo_iothub", platform::Value::Map{{"mac", macAddress}});
}

void DeviceListPresenter::stopLiveStatusTimer(const std::string& from) {
  platform::Log::write("fan list", "stopLiveStatusTimer " + from);
  // Works when no timer exists. Resetting the pointer makes liveStatusTimerRunning false, so the
  // next live status starts a fresh timer.
  if (liveStatusTimer_) liveStatusTimer_->invalidate();
  liveStatusTimer_.reset();
}

void DeviceListPresenter::detach() {
  // The view is dropped first so no reload reaches it. observers_ is emptied so the destructor
  // does not remove the same tokens again.
  view.reset();
  stopLiveStatusTimer("detach()");
  for (auto token : observers_) platform::NotificationCenter::defaultCenter().removeObserver(token);
  observers_.clear();
}
