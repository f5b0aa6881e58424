/*
 * Holds one Wi-Fi fan's state for WifiFanViewController and turns its commands into
 * SmartFanManager calls. create sets the fan, fetches it again from the cache by meta UID, and
 * observes four notifications, each wrapped by onMainWhileAlive. The observers stay until
 * removeObservers or the destructor. Reboot, self-diagnostics and delete show an overlay and start
 * a repeating timer that gives up after a fixed count of ticks; the matching acknowledgement in
 * updateConfigDetails stops it. After a delete, the fan is removed from the cache, its device
 * record is sent to the cloud, and then it is marked synced.
 */
#include "setup/wifi/WifiFanViewPresenter.hpp"

#include "app/model/AppNotifications.hpp"
#include "app/model/Parser.hpp"
#include "app/model/SmartDevice.hpp"
#include "cache/CacheManager.hpp"
#include "cloud/IotHubRestCallHandler.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/SmartFanManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/WhileAlive.hpp"
#include "screens/common/CloudReplyReading.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/NWLog.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/Reachability.hpp"

using platform::onMainWhileAlive;
using platform::whileAlive;

namespace {

void logFan(const std::string& line) { NWLog::log(line, LogCategory::wifiFan); }

const std::string* textIn(const platform::Value::Map& info, const char* key) {
  auto found = info.find(key);
  return found == info.end() ? nullptr : found->second.asString();
}

}  // namespace

std::shared_ptr<WifiFanViewPresenter> WifiFanViewPresenter::create(std::shared_ptr<WifiFan> fan) {
  std::shared_ptr<WifiFanViewPresenter> presenter(new WifiFanViewPresenter());
  presenter->smartWifiFan = std::move(fan);
  presenter->updateUI();
  presenter->observe(AppNotification::updateFanUI, [](WifiFanViewPresenter& p, const auto&) { p.updateUI(); });
  presenter->observe(AppNotification::wifiFanConfigurationStatus, &WifiFanViewPresenter::updateConfigDetails);
  presenter->observe(AppNotification::wifiDeviceStatus, &WifiFanViewPresenter::didReceiveLiveStatus);
  presenter->observe(AppNotification::wifiFanDisconnected, &WifiFanViewPresenter::fanDisconnected);
  return presenter;
}

WifiFanViewPresenter::~WifiFanViewPresenter() {
  removeObservers();
  stop(timer_);
  stop(deleteTimer_);
}

void WifiFanViewPresenter::observe(const std::string& name,
                                   std::function<void(WifiFanViewPresenter&, const platform::Notification&)> handler) {
  // The fan's reports come from the cache's queue; the presenter lives on the main thread.
  observers_.push_back(
      platform::NotificationCenter::defaultCenter().addObserver(name, onMainWhileAlive(this, handler)));
}

void WifiFanViewPresenter::removeObservers() {
  for (auto token : observers_) platform::NotificationCenter::defaultCenter().removeObserver(token);
  observers_.clear();
}

void WifiFanViewPresenter::logEvent(const std::string& name) const {
  const std::string mac = smartWifiFan ? smartWifiFan->macAddress.value_or("") : "";
  AnalyticsManager::shared().logEvent(name, platform::Value::Map{{"Mac", mac}});
}

bool WifiFanViewPresenter::internetReachable() const {
  // Offline, the Internet status goes to the connectivity manager's message delegate and the
  // caller sends nothing.
  if (Reachability::isConnectedToNetwork()) return true;
  if (auto delegate = ConnectivityManager::shared().messageDelegate.lock())
    delegate->showStatusMessage(ConnectionError::enableInternet, DeviceIdentifier::wifi);
  return false;
}

// ---- Refresh ----

void WifiFanViewPresenter::updateUI() {
  const std::string meta = smartWifiFan ? smartWifiFan->deviceMetaUid.value_or("") : "";
  // With the cache closed, the fan is cleared at once and the view is shown a null fan.
  if (!CacheManager::shared().isOpen()) return applyFan(nullptr);
  // The fan is looked up by meta UID (an empty string when it has none), and the result replaces
  // smartWifiFan.
  CacheManager::shared().fetchWifiFanByMetaUid(
      meta, onMainWhileAlive(
                this, [](WifiFanViewPresenter& self, const std::shared_ptr<WifiFan>& fan) { self.applyFan(fan); }));
}

void WifiFanViewPresenter::applyFan(std::shared_ptr<WifiFan> fan) {
  smartWifiFan = std::move(fan);
  if (auto v = view.lock()) v->showFan(smartWifiFan);
}

// ---- Level and power ----

void WifiFanViewPresenter::changeSpeed(uint8_t level) {
  auto fan = smartWifiFan;
  if (!fan || !fan->macAddress) return;
  // Skips a level equal to userSetSpeed, or level 0 when there is none: with current level 3,
  // level 3 sends nothing and level 4 is sent.
  if (fan->userSetSpeed ? *fan->userSetSpeed == level : level == 0) return;
  if (!internetReachable()) return;
  SmartFanManager::shared().changeSpeed(level, 0, fan->macAddress, fan->recentUpdatedTime, fan->uuid);
}

void WifiFanViewPresenter::toggleFan() {
  auto fan = smartWifiFan;
  if (!fan || !fan->speed || !fan->macAddress) return;
  // A fan without a positive report time gets the disconnected card instead of a command.
  if (!fan->recentUpdatedTime || *fan->recentUpdatedTime <= 0) {
    if (auto v = view.lock()) v->showDisconnectedAlert();
    return;
  }
  if (!internetReachable()) return;
  // Speed 0 sends kPowerOn; any other speed sends kPowerOff.
  const uint8_t value = *fan->speed == 0 ? SmartFanManager::kPowerOn : SmartFanManager::kPowerOff;
  const char* event = *fan->speed == 100 ? "powerOff_fan" : "powerOn_fan";
  SmartFanManager::shared().sendSpeedCommand(value, 0, fan->macAddress, fan->recentUpdatedTime, fan->uuid, event);
}

// ---- Reboot, self-diagnostics and delete ----

void WifiFanViewPresenter::startWait(std::shared_ptr<platform::Timer>& timer, int& ticks,
                                     void (WifiFanViewPresenter::*tick)()) {
  // The count restarts and any earlier timer in the same slot is stopped before a new one is
  // scheduled.
  ticks = 0;
  stop(timer);
  // The destructor stops both timers.
  timer = platform::Timer::scheduled(
      kTickSeconds, true, whileAlive(this, [tick](WifiFanViewPresenter& self, platform::Timer&) { (self.*tick)(); }));
}

void WifiFanViewPresenter::stop(std::shared_ptr<platform::Timer>& timer) {
  if (timer) timer->invalidate();
  timer.reset();
}

void WifiFanViewPresenter::request(std::shared_ptr<platform::Timer>& timer, int& ticks,
                                   void (WifiFanViewPresenter::*tick)(), const char* overlay, Sender send) {
  auto fan = smartWifiFan;
  // Without a fan or its MAC nothing starts: no timer, no overlay and no command.
  if (!fan || !fan->macAddress) return;
  startWait(timer, ticks, tick);
  if (!view.expired()) ProgressView::showWithStatus(std::string(overlay));
  send(fan->macAddress, fan->uuid);
}

void WifiFanViewPresenter::rebootFan() {
  // Reboot and self-diagnostics share timer_ and counter, so starting one restarts the other's
  // wait, and either acknowledgement stops it.
  request(timer_, counter, &WifiFanViewPresenter::monitorConfiguration, "Rebooting...",
          &SmartFanManager::sendRebootCommand);
}

void WifiFanViewPresenter::runSelfDiagnostics() {
  request(timer_, counter, &WifiFanViewPresenter::monitorConfiguration, "Self-Diagnostics Test...",
          &SmartFanManager::sendSelfDiagnostics);
}

void WifiFanViewPresenter::deleteFan() {
  request(deleteTimer_, deleteCounter, &WifiFanViewPresenter::monitorDelete, "Deleting...",
          &SmartFanManager::sendDeleteCommand);
}

bool WifiFanViewPresenter::givesUp(std::shared_ptr<platform::Timer>& timer, int& ticks) {
  // Each tick raises `ticks` until it reaches kTicks, and the next tick gives up, so a wait lasts
  // kTicks + 1 ticks of kTickSeconds.
  if (ticks < kTicks) {
    ++ticks;
    return false;
  }
  ProgressView::hide();
  stop(timer);
  return true;
}

void WifiFanViewPresenter::monitorConfiguration() {
  if (!givesUp(timer_, counter)) return;
  if (auto v = view.lock()) v->showMessage("Failed, try again");
}

void WifiFanViewPresenter::monitorDelete() {
  if (!givesUp(deleteTimer_, deleteCounter)) return;
  // A timed-out delete offers to delete anyway through showDeleteFailed, where reboot and
  // self-diagnostics only toast.
  if (auto v = view.lock()) v->showDeleteFailed();
}

// ---- Acknowledgements and live status ----

void WifiFanViewPresenter::updateConfigDetails(const platform::Notification& notification) {
  const IotDeviceMessage message = Parser::shared().parseDeviceResponse(&notification.userInfo);
  auto fan = smartWifiFan;
  // Only acknowledgements from this fan's MAC are handled, and only for a fan with a meta UID.
  if (!fan || !message.sourceId || message.sourceId != fan->macAddress || !fan->deviceMetaUid) return;
  const std::string mac = *message.sourceId;
  if (message.opCode == WifiFanCommunication::kReboot) {
    if (auto v = view.lock()) v->showMessage(mac + " Reboot completed successfully");
    // A reboot clears the fan's live time in the cache and in memory, so the fan counts as
    // disconnected until it reports again.
    CacheManager::shared().storeWifiFanLiveTime(mac, std::nullopt);
    fan->recentUpdatedTime.reset();
    ProgressView::hide();
    stop(timer_);
    logEvent("fan_rebooted");
  } else if (message.opCode == WifiFanCommunication::kDelete) {
    ProgressView::hide();
    stop(deleteTimer_);
    logEvent("deleted_fan");
    logFan("Received delete response from device: " + mac);
    // The fan answered, so the same removal as forceDelete follows.
    deleteSequence(mac, *fan->deviceMetaUid);
  } else {
    // Any other op code is read as a self-diagnostics reply, and only when its info carries a
    // string version and sourceId.
    const std::string* version = textIn(notification.userInfo, "version");
    const std::string* source = textIn(notification.userInfo, "sourceId");
    if (!version || !source) return;
    const std::string text = "Self-Diagnostics Test completed successfully with \nSourceID : " + *source +
                             " \nFirmware Version : " + *version;
    logFan("Self-Diagnostics Test response :" + text);
    ProgressView::hide();
    stop(timer_);
    logEvent("self_diagnostics_fan_completed");
    if (auto v = view.lock()) v->showAlert("Connection Successful", text);
  }
}

void WifiFanViewPresenter::didReceiveLiveStatus(const platform::Notification& notification) {
  auto stamp = notification.userInfo.find("timestamp");
  const std::string* mac = textIn(notification.userInfo, "macAddress");
  // Stores any numeric timestamp for this fan's MAC, including 0 or a negative time.
  if (!smartWifiFan || stamp == notification.userInfo.end() || !stamp->second.asDouble() || !mac ||
      *mac != smartWifiFan->macAddress)
    return;
  smartWifiFan->recentUpdatedTime = *stamp->second.asDouble();
}

void WifiFanViewPresenter::fanDisconnected(const platform::Notification& notification) {
  const std::string* mac = textIn(notification.userInfo, "macAddress");
  auto fan = smartWifiFan;
  // Acts only on this fan while it counts as connected, so a repeated disconnect shows the card
  // once.
  if (!fan || !mac || *mac != fan->macAddress || !fan->recentUpdatedTime || *fan->recentUpdatedTime <= 0) return;
  // The time is cleared before the redraw, so toggleFan keeps asking for the card until a new
  // report arrives.
  fan->recentUpdatedTime.reset();
  if (auto v = view.lock()) {
    v->showFan(fan);
    v->showDisconnectedAlert();
  }
}

// ---- Deleting from the cache and the cloud ----

void WifiFanViewPresenter::forceDelete() {
  auto fan = smartWifiFan;
  deleteSequence(fan ? fan->macAddress.value_or("") : "", fan ? fan->deviceMetaUid.value_or("") : "");
}

void WifiFanViewPresenter::deleteSequence(const std::string& macAddress, const std::string& deviceMetaUid) {
  auto sync = onMainWhileAlive(this, [](WifiFanViewPresenter& self, const std::shared_ptr<SmartDevice>& device) {
    if (device) self.syncDeletedDevice(device);
  });
  // The cache's result is ignored: the device record is fetched by MAC either way and synced when
  // found.
  CacheManager::shared().deleteWifiFan(deviceMetaUid, macAddress, [sync, macAddress](bool) {
    CacheManager::shared().fetchSmartDevice(macAddress, std::nullopt, sync);
  });
}

void WifiFanViewPresenter::syncDeletedDevice(const std::shared_ptr<SmartDevice>& device) {
  const std::string hardwareUid = device->hardwareUid.value_or("");
  // The overlay appears only while a view is attached; deviceSynced hides it either way.
  if (!view.expired()) ProgressView::showWithStatus("Syncing...");
  logFan("Deleting " + hardwareUid + " smartdevices to server in zone screen ");
  // The deleted device goes to the cloud through addDevice, and its reply is read in deviceSynced.
  IotHubRestCallHandler::shared().addDevice(
      {device}, whileAlive(this, [device](WifiFanViewPresenter& self, const CloudReply& reply) {
        self.deviceSynced(reply, device);
      }));
}

void WifiFanViewPresenter::deviceSynced(const std::optional<platform::Json>& reply,
                                        const std::shared_ptr<SmartDevice>& device) {
  ProgressView::hide();
  const std::string hardwareUid = device->hardwareUid.value_or("");
  // Any reply that does not read as success, including none, ends in a toast and a closed screen,
  // and the cache is not marked.
  if (!readReply(reply).is(ReadReply::Kind::success)) {
    logFan("Failed to delete " + hardwareUid + " from server");
    if (auto v = view.lock()) {
      v->showMessage("Failed to sync, Please try from settings");
      v->close();
    }
    return;
  }
  // The device is marked synced only after the cloud accepts it; the toast and close follow that
  // callback.
  CacheManager::shared().markDevicesSynced({device},
                                           onMainWhileAlive(this, [hardwareUid](WifiFanViewPresenter& self, bool) {
                                             logFan("Deleted " + hardwareUid + " from server");
                                             if (auto v = self.view.lock()) {
                                               v->showMessage(hardwareUid + " Deleted successfully");
                                               v->close();
                                             }
                                           }));
}
