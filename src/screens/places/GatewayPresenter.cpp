/*
 * Backs the gateway screen: it lists gateways from the cache, uploads unsynced smart devices,
 * provisions a gateway to the hub, runs the self-diagnostic and reboot checks, and deletes a
 * gateway. The view is held weakly and every result goes to it through a lock. Provisioning and
 * the diagnostic or reboot wait share timer_ and counter, so starting either one replaces the
 * other, while deletion keeps its own timer and counter. Notification observers are kept as name
 * and token pairs, so one name can be dropped without touching the others. Timer ticks and
 * asynchronous replies reach the presenter only while it is alive.
 */
#include "screens/places/GatewayPresenter.hpp"

#include "app/model/AppNotifications.hpp"
#include "app/model/CurrentPlace.hpp"
#include "app/model/GatewayDevice.hpp"
#include "app/model/SmartDevice.hpp"
#include "app/model/StoredKeys.hpp"
#include "cache/CacheManager.hpp"
#include "cloud/IotHubRestCallHandler.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/InternetCommunicationHandler.hpp"
#include "connectivity/MqttManager.hpp"
#include "connectivity/WiFiManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/Log.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/Application.hpp"
#include "screens/common/CloudReplyReading.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/JsonConversion.hpp"
#include "utilities/NWLog.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/Reachability.hpp"

using platform::onMainWhileAlive;
using platform::whileAlive;

namespace {

constexpr const char* kInternetOff = "Please make sure your Internet is ON";
// monitorProvisioning resends on ticks 1 to 6 with counter moving from 0 to 6. The seventh tick
// reports failure, so there are seven requests in all, counting the first one.
constexpr int kProvisionRetries = 6;
// The response and delete waits count ticks 1 to 8. The ninth tick, about 9 × kResponseSeconds
// after the start, times out.
constexpr int kResponseTicks = 8;

// Only a reply that readReply classes as success counts, so a missing or unreadable reply is a
// failure.
bool isSuccess(const std::optional<platform::Json>& reply) { return readReply(reply).is(ReadReply::Kind::success); }

// Joins the hardware uids with commas. A device without one leaves an empty entry, so A, none and
// B give "A,,B".
std::string hardwareList(const std::vector<std::shared_ptr<SmartDevice>>& devices) {
  std::string list;
  for (const auto& device : devices) {
    if (!list.empty()) list += ",";
    list += device->hardwareUid.value_or("");
  }
  return list;
}

void logFan(const std::string& line) { NWLog::log(line, LogCategory::wifiFan); }

}  // namespace

// The switch-update observer is added only while the loopback-test flag in user defaults is not
// yet set. The gateway UI and delete observers are always added.
std::shared_ptr<GatewayPresenter> GatewayPresenter::create(std::shared_ptr<GatewayDevice> gateway) {
  std::shared_ptr<GatewayPresenter> presenter(new GatewayPresenter());
  if (!platform::UserDefaults::standard().boolean(user_default::kIsLoopbackTestCompleted))
    presenter->observe(AppNotification::updateSwitchesUI, &GatewayPresenter::updateUI);
  presenter->gateway = std::move(gateway);
  presenter->observe(AppNotification::updateGatewayUI, &GatewayPresenter::updateGatewayUI);
  presenter->observe(AppNotification::deleteGateway, &GatewayPresenter::deletGateway);
  return presenter;
}

// Removes the observers and stops both timers, so no tick or notification outlives the presenter.
GatewayPresenter::~GatewayPresenter() {
  removeAllObservers();
  if (timer_) timer_->invalidate();
  if (deleteTimer_) deleteTimer_->invalidate();
}

void GatewayPresenter::observe(const std::string& name,
                               void (GatewayPresenter::*handler)(const platform::Notification&)) {
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      name, whileAlive(this, [handler](GatewayPresenter& self, const platform::Notification& notification) {
        (self.*handler)(notification);
      }));
  observers_.emplace_back(name, token);
}

// Removes every pair with this name, not just the first. erase returns the next element, so the
// loop moves on without skipping any pair.
void GatewayPresenter::removeObserver(const std::string& name) {
  for (auto it = observers_.begin(); it != observers_.end();) {
    if (it->first != name) {
      ++it;
      continue;
    }
    platform::NotificationCenter::defaultCenter().removeObserver(it->second);
    it = observers_.erase(it);
  }
}

void GatewayPresenter::removeAllObservers() {
  for (const auto& [name, token] : observers_) platform::NotificationCenter::defaultCenter().removeObserver(token);
  observers_.clear();
}

std::shared_ptr<platform::Timer> GatewayPresenter::repeating(double seconds, void (GatewayPresenter::*tick)()) {
  // The destructor stops the presenter's timers.
  return platform::Timer::scheduled(
      seconds, true, platform::whileAlive(this, [tick](GatewayPresenter& self, platform::Timer&) { (self.*tick)(); }));
}

// Shared end of every wait on timer_. It hides the progress, drops the timer and resets counter to
// 0 for the next wait.
void GatewayPresenter::stopTimer(const std::string& label) {
  platform::Log::write("gateway", "stopTimer " + label);
  if (auto v = view.lock()) v->hideProgress();
  if (timer_) timer_->invalidate();
  timer_.reset();
  counter = 0;
}

// Stops the timer while the view is still set, so its progress is hidden, then drops the view and
// all observers.
void GatewayPresenter::detach() {
  stopTimer("detach()");
  view.reset();
  removeAllObservers();
}

// ---- Gateways and auto sync ----

void GatewayPresenter::updateUI(const platform::Notification&) { fetchGateways(); }

void GatewayPresenter::fetchGateways() {
  CacheManager::shared().fetchGateways(
      onMainWhileAlive(this, [](GatewayPresenter& presenter, const CacheManager::Gateways& gateways) {
        // An empty result is ignored, so the list and view keep the previous gateways.
        if (gateways.empty()) return;
        presenter.gatewayDeviceList = gateways;
        if (auto v = presenter.view.lock()) v->showGateways(gateways);
      }));
}

void GatewayPresenter::syncSmartDevices() {
  const std::string placeUid = currentPlaceUid();
  CacheManager::shared().fetchUnsyncedDevices(
      placeUid, onMainWhileAlive(this, [](GatewayPresenter& presenter, const CacheManager::SmartDevices& devices) {
        if (!devices.empty()) presenter.uploadSmartDevices(devices);
      }));
}

// Devices are marked synced in the cache only after the server accepts them. On failure they stay
// unsynced, so a later sync tries them again.
void GatewayPresenter::uploadSmartDevices(const std::vector<std::shared_ptr<SmartDevice>>& devices) {
  const std::string list = hardwareList(devices);
  logFan("Uploading " + list + " smartdevices to server in gateway status screen ");
  IotHubRestCallHandler::shared().addDevice(
      devices, whileAlive(this, [devices, list](GatewayPresenter& self, CloudReply reply) {
        if (!isSuccess(reply)) {
          if (auto v = self.view.lock()) v->uploadCompleted(false);
          return logFan("Failed to upload " + list);
        }
        CacheManager::shared().markDevicesSynced(devices, onMainWhileAlive(&self, [list](GatewayPresenter& p, bool) {
          if (auto v = p.view.lock()) v->uploadCompleted(true);
          AnalyticsManager::shared().logEvent("auto_sync");
          logFan("Uploaded " + list + " successfully");
        }));
      }));
}

// ---- Provisioning ----

void GatewayPresenter::provisionDeviceToHub(std::shared_ptr<GatewayDevice> gatewayDevice) {
  // When offline, only a toast is shown. No timer starts and the gateway is not replaced.
  if (!Reachability::isConnectedToNetwork()) {
    if (auto v = view.lock()) v->showToast(kInternetOff);
    return;
  }
  // Stops any running wait first, because it shares timer_ and counter with this one. The gateway
  // is set before the first request, since sendProvisionRequest reads it.
  stopTimer("scheduledTimerForProvision()");
  counter = 0;
  if (auto v = view.lock()) v->showProgress("Loading...");
  timer_ = repeating(kProvisionSeconds, &GatewayPresenter::monitorProvisioning);
  gateway = std::move(gatewayDevice);
  sendProvisionRequest();
}

void GatewayPresenter::sendProvisionRequest() {
  if (!gateway) return;
  // The device is captured, so each reply is checked against the device it was sent for even if
  // gateway changes meanwhile.
  auto requested = gateway;
  IotHubRestCallHandler::shared().provisionDevice(
      requested->uuid.value_or(""), kEntityType, whileAlive(this, [requested](GatewayPresenter& self, CloudReply reply) {
        self.handleProvisionResponse(reply, requested);
      }));
}

void GatewayPresenter::monitorProvisioning() {
  if (counter < kProvisionRetries) {
    sendProvisionRequest();
    ++counter;
    return;
  }
  if (auto v = view.lock()) v->provisioningFailed("Provisioning failed");
  stopTimer("monitorProvisioning()");
}

void GatewayPresenter::handleProvisionResponse(const std::optional<platform::Json>& reply,
                                               std::shared_ptr<GatewayDevice> requested) {
  const auto answer = jsonToDictionary(reply);
  if (!answer) return;
  const auto hubDeviceUid = textOf(*answer, "hubDeviceUid");
  const auto deviceMetaUid = textOf(*answer, "deviceMetaUid");
  const auto hubName = textOf(*answer, "hubName");
  const auto hubDeviceUid2 = textOf(*answer, "hubDeviceUid2");
  // A reply missing any of the four fields, or one for another deviceMetaUid, is ignored and the
  // retry timer keeps running.
  if (!hubDeviceUid || !deviceMetaUid || !hubName || !hubDeviceUid2) return;
  if (!requested || requested->deviceMetaUid != deviceMetaUid) return;
  stopTimer("provisionDeviceToHub(gatewayDevice:)");
  // The cache is written first. The in-memory gateway and the completion on the view follow on the
  // main queue.
  CacheManager::shared().updateGatewayHub(
      *deviceMetaUid, *hubDeviceUid, *hubName, *hubDeviceUid2,
      onMainWhileAlive(this, [hubDeviceUid, hubDeviceUid2, hubName](GatewayPresenter& presenter, bool) {
        if (presenter.gateway) {
          presenter.gateway->hubDeviceUid = hubDeviceUid;
          presenter.gateway->hubDeviceUid2 = hubDeviceUid2;
          presenter.gateway->hubName = hubName;
        }
        if (auto v = presenter.view.lock()) v->provisioningCompleted();
      }));
  if (auto v = view.lock()) v->hideProgress();
}

// ---- Self-diagnostic test and reboot ----

void GatewayPresenter::selfDiagnosticTest(const std::optional<std::string>& uuid) {
  // An offline check here only adds a toast. startLoopBackTest checks again and shows its own
  // alert.
  if (auto v = view.lock(); v && !Reachability::isConnectedToNetwork()) v->showToast(kInternetOff);
  startLoopBackTest(uuid.value_or(""));
}

void GatewayPresenter::startLoopBackTest(const std::string& uuid) {
  // Without an application delegate the test does not start and the user is asked to start it
  // manually.
  if (!platform::ui::Application::shared().delegate()) {
    if (auto v = view.lock()) v->showAlert("Alert!", std::string("Self-Diagnostic Test failed.") + kStartTestManually);
    return;
  }
  if (!Reachability::isConnectedToNetwork()) {
    // When offline, every observer is dropped and the test is marked not started.
    removeAllObservers();
    isLoopBackTestStarted = false;
    if (auto v = view.lock()) v->showAlert("Connection Unsuccessful", std::string(kInternetOff) + kStartTestManually);
    return;
  }
  // The flag decides which message a timeout shows: the diagnostic alert or the reboot toast.
  isLoopBackTestStarted = true;
  if (auto v = view.lock()) v->showProgress("Self-Diagnostic Test...");
  InternetCommunicationHandler::shared().sendDiagnostics(uuid, kEntityType, true);
  startResponseTimer();
}

void GatewayPresenter::rebootGateway(const std::optional<std::string>& uuid) {
  // The reboot does not set isLoopBackTestStarted, so its timeout takes the toast branch. Its
  // completion comes as an updateGatewayUI with empty userInfo.
  MqttManager::sendGatewayCommand(uuid);
  if (auto v = view.lock()) v->showProgress("Loading...");
  startResponseTimer();
}

void GatewayPresenter::startResponseTimer() {
  counter = 0;
  // Replaces any running timer, so only one wait ticks on timer_.
  if (timer_) timer_->invalidate();
  timer_ = repeating(kResponseSeconds, &GatewayPresenter::scheduleTimerForGatewayResponse);
}

void GatewayPresenter::scheduleTimerForGatewayResponse() {
  if (counter < kResponseTicks) {
    ++counter;
    return;
  }
  stopTimer("scheduleTimerForGatewayResponse()");
  if (!isLoopBackTestStarted) {
    if (auto v = view.lock()) v->showToast("Failed, please try again");
    if (auto v = view.lock()) v->hideProgress();
    return;
  }
  if (auto v = view.lock())
    v->showAlert("Alert!", std::string("Self-Diagnostic Test failed. No response received.") + kStartTestManually);
  resetLoopBackTest();
}

// After a failed test this presenter stops hearing updateGatewayUI, which create alone registers.
void GatewayPresenter::resetLoopBackTest() {
  isLoopBackTestStarted = false;
  removeObserver(AppNotification::updateGatewayUI);
  if (auto v = view.lock()) v->hideProgress();
}

void GatewayPresenter::loopBackTestCompleted() {
  isLoopBackTestStarted = false;
  stopTimer("loopBackTestCompleted()");
  removeObserver(AppNotification::updateGatewayUI);
}

void GatewayPresenter::updateGatewayUI(const platform::Notification& notification) {
  // An empty userInfo is the reboot completion: it shows the alert and ends the wait.
  if (notification.userInfo.empty()) {
    if (auto v = view.lock()) v->showAlert("Alert!", "Gateway Reboot completed successfully");
    return stopTimer("updateGatewayUI(_:)");
  }
  auto integer = [&](const char* key) -> std::optional<int64_t> {
    auto found = notification.userInfo.find(key);
    return found == notification.userInfo.end() ? std::nullopt : found->second.asInt();
  };
  auto version = notification.userInfo.find("version");
  const auto usart = integer("usart"), mp = integer("mp"), bas = integer("bas"), gwoos = integer("gwoos");
  // A report without a string version or any of the four integers is ignored and the wait goes on.
  if (version == notification.userInfo.end() || !version->second.isString() || !usart || !mp || !bas || !gwoos)
    return;
  if (auto v = view.lock()) v->hideProgress();
  const std::string values = " \n USART Status : " + std::to_string(*usart) + ",\nBAS Status : " +
                             std::to_string(*bas) + ",\nMesh Ping : " + std::to_string(*mp) + ", \n";
  const std::string firmware = "Firmware Version : " + *version->second.asString();
  std::string message;
  // The test passes only when all four values are 1, which ends the wait and drops the observer.
  // With usart 1, mp 1, bas 0 and gwoos 1 the failure text lists USART, BAS and Mesh Ping plus the
  // firmware, without the on/off status.
  if (*usart == 1 && *mp == 1 && *bas == 1 && *gwoos == 1) {
    loopBackTestCompleted();
    message = "Self-Diagnostics Test completed with" + values + "Gateway on/off Status : " +
              std::to_string(*gwoos) + ", \n" + firmware;
  } else {
    message = "Self-Diagnostics Test failed with" + values + firmware;
  }
  if (auto v = view.lock()) v->showAlert("Alert!", message);
}

// ---- Delete ----

void GatewayPresenter::deleteGateway(std::shared_ptr<GatewayDevice> gatewayDevice) {
  if (auto v = view.lock(); v && !Reachability::isConnectedToNetwork()) v->showToast(kInternetOff);
  // A null gateway, or one with status 0, skips the MQTT command and only removes the local
  // record. Otherwise the deleteGateway notification, handled by deletGateway, removes the record
  // when the gateway answers.
  if (!gatewayDevice || gatewayDevice->gatewayStatus == 0) return deleteGatewayRecord();
  MqttManager::sendGatewayDeleteCommand(gatewayDevice->uuid);
  if (auto v = view.lock()) v->showProgress("Deleting...");
  deleteCounter = 0;
  // The delete wait has its own timer and counter, so it does not end a provisioning or diagnostic
  // wait.
  if (deleteTimer_) deleteTimer_->invalidate();
  deleteTimer_ = repeating(kResponseSeconds, &GatewayPresenter::monitorDelete);
}

void GatewayPresenter::monitorDelete() {
  if (deleteCounter < kResponseTicks) {
    ++deleteCounter;
    return;
  }
  stopDeleteTimer();
  if (auto v = view.lock()) v->deleteTimedOut();
}

void GatewayPresenter::stopDeleteTimer() {
  if (auto v = view.lock()) v->hideProgress();
  if (deleteTimer_) deleteTimer_->invalidate();
  deleteTimer_.reset();
}

void GatewayPresenter::deletGateway(const platform::Notification&) { deleteGatewayRecord(); }

void GatewayPresenter::deleteGatewayRecord() {
  auto clearFlags = [] {
    platform::UserDefaults::standard().set(user_default::kIsGatewayExist, false);
    ConnectivityManager::shared().wifiManager.isGWConncted = false;
  };
  // With no cache connection, only the user-default and Wi-Fi flags are cleared.
  if (!CacheManager::shared().connection()) return clearFlags();
  auto deleteOnServer = onMainWhileAlive(
      this, [](GatewayPresenter& p, const std::shared_ptr<SmartDevice>& d) { p.deleteGatewayOnServer(d); });
  // After the gateway is marked inactive, its smart device is fetched and deleted on the server
  // through the main queue while the presenter lives. The flags are cleared on the main queue.
  CacheManager::shared().updateGatewayActive(kGatewayDeviceId, [clearFlags, deleteOnServer](bool) {
    CacheManager::shared().fetchSmartDevice(std::nullopt, kGatewayDeviceId, deleteOnServer);
    platform::DispatchQueue::main().async(clearFlags);
  });
}

void GatewayPresenter::deleteGatewayOnServer(std::shared_ptr<SmartDevice> device) {
  // A missing device means no server call and no progress.
  if (!device) return;
  const std::string hardwareUid = device->hardwareUid.value_or("");
  ProgressView::showWithStatus("Syncing...");
  logFan("Deleting " + hardwareUid + " smartdevices to server in gateway status screen ");
  IotHubRestCallHandler::shared().deleteDevice(
      {device}, whileAlive(this, [hardwareUid](GatewayPresenter& self, CloudReply reply) {
        self.handleDeleteResponse(reply, hardwareUid);
      }));
}

void GatewayPresenter::handleDeleteResponse(const std::optional<platform::Json>& reply,
                                            const std::string& hardwareUid) {
  ProgressView::hide();
  // gatewayDeleted reaches the view whether or not the server delete succeeded. A failure only
  // changes the toast, which points the user to settings.
  if (isSuccess(reply)) {
    if (auto v = view.lock()) v->showToast(hardwareUid + " Deleted successfully");
    logFan("Deleted " + hardwareUid + " from server");
  } else {
    logFan("Failed to delete " + hardwareUid + " from server");
    if (auto v = view.lock()) v->showToast("Failed to sync, Please try from settings");
  }
  if (auto v = view.lock()) v->gatewayDeleted();
}
