/*
 * Drives a device's access-point set-up over the device's own Wi-Fi and reports to a weakly held
 * screen. The chain moves one step per reply. configureDevice sends the home network credentials,
 * and a repeating timer then polls until the device reports it has joined. Next the user id is
 * sent and, after kHubDelay, the hub details. The device is then told the set-up is complete, and
 * the result is written to the cache: a gateway row, or fan rows looked up by MAC and meta uid.
 * Any failing step ends in failSetup, which stops the poll, tells the device to finish, records a
 * diagnostics row and shows the failure screen.
 */
#include "setup/wifi/ConfigWifiDevicePresenter.hpp"

#include <charconv>
#include <cmath>

#include "app/model/CurrentPlace.hpp"
#include "app/model/StoredKeys.hpp"
#include "cache/CacheManager.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/Screen.hpp"
#include "setup/wifi/SetupSources.hpp"
#include "setup/wifi/SmartConfigNetworkDelegate.hpp"
#include "setup/wifi/WiFiDeviceNetworkInterface.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/CurrentUser.hpp"
#include "utilities/NWLog.hpp"
#include "utilities/PhoneModel.hpp"

namespace {

using platform::Json;
using platform::onMainWhileAlive;
using platform::whileAlive;

WiFiDeviceNetworkInterface& deviceApi() { return WiFiDeviceNetworkInterface::shared(); }

void logLine(const std::string& line) { NWLog::log(line, LogCategory::apMode); }

// Gives the numeric status code when present, or else the string "0", so the analytics reason is
// never empty.
platform::Value reasonOf(const StatusStruct& status) {
  if (status.statusCode) return platform::Value(static_cast<long long>(*status.statusCode));
  return platform::Value(std::string("0"));
}

}  // namespace

ConfigWifiDevicePresenter::ConfigWifiDevicePresenter(std::shared_ptr<SmartDeviceObject> deviceObject,
                                                     std::optional<platform::LocationCoordinate> where)
    : device(std::move(deviceObject)), coordinate(where) {}

ConfigWifiDevicePresenter::~ConfigWifiDevicePresenter() {
  // Invalidates a running poll so the repeating timer stops firing.
  if (timer) timer->invalidate();
}

std::optional<std::string> ConfigWifiDevicePresenter::deviceConnectionMessage() const {
  // A fan wins over a gateway. An unnamed fan gives " connected via device WiFi" with a leading
  // space, and a device that is neither gives no message.
  if (auto wifiFan = fan()) return wifiFan->name.value_or("") + " connected via device WiFi";
  if (gateway()) return std::string("Gateway connected via device WiFi");
  return std::nullopt;
}

// Case-insensitive prefix check: "KAS_1234" lowers to "kas_" and matches, while "kas" is shorter
// than four characters and does not.
bool ConfigWifiDevicePresenter::isDeviceNetwork(const std::optional<std::string>& name) {
  if (!name || name->size() < 4) return false;
  std::string prefix = name->substr(0, 4);
  for (auto& c : prefix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return prefix == "kas_";
}

std::string ConfigWifiDevicePresenter::roundedCoordinate(double value, int places) {
  const double scale = std::pow(10.0, places);
  // Example: 12.345678 with 4 places scales to 123456.78, rounds to 123457 and divides back to
  // 12.3457, which prints as "12.3457".
  const double rounded = std::round(value * scale) / scale;  // std::round takes halves away from zero
  char text[64];
  auto [end, error] = std::to_chars(text, text + sizeof text, rounded);
  // A conversion error gives an empty string rather than a partial number.
  return error == std::errc() ? std::string(text, end) : std::string();
}

std::shared_ptr<SmartDevice> ConfigWifiDevicePresenter::phoneRecord(int64_t apmodeStatus) {
  auto record = std::make_shared<SmartDevice>();
  record->mobileModel = std::string(rawValue(UIDevice::modelType()));
  record->mobileMfr = "Apple";
  record->mobileOsVersion = platform::ui::Device::current().systemVersion;
  // 1 for a provisioned fan, 0 for a failed attempt in failSetup.
  record->apmodeStatus = apmodeStatus;
  return record;
}

std::optional<std::string> ConfigWifiDevicePresenter::latitude() const {
  if (!coordinate) return std::nullopt;
  // Rounded to roundingNumber decimal places; no coordinate gives no value.
  return roundedCoordinate(coordinate->latitude, roundingNumber);
}

std::optional<std::string> ConfigWifiDevicePresenter::longitude() const {
  if (!coordinate) return std::nullopt;
  return roundedCoordinate(coordinate->longitude, roundingNumber);
}

void ConfigWifiDevicePresenter::record(const std::string& event, std::optional<platform::Value::Map> parameters) {
  AnalyticsManager::shared().logEvent(event, std::move(parameters));
}

void ConfigWifiDevicePresenter::setActivity(bool running) {
  if (auto screen = view.lock()) screen->setActivityRunning(running);
}

// ---- The device network ----

bool ConfigWifiDevicePresenter::isConnectedToDeviceWifi() {
  // When the phone is not on the device's network, the set-up is failed before the user is asked
  // to join it, and false stops the caller's step.
  if (isDeviceNetwork(SmartConfigNetworkDelegate::currentSSID())) return true;
  failSetup();
  if (auto screen = view.lock()) screen->presentAlert("Connect to device", kConnectToDevice);
  record("connecteToHomeWifi_failed");
  return false;
}

// ---- Credentials ----

void ConfigWifiDevicePresenter::configureDevice(const std::string& networkName, const platform::SecretText& password) {
  // Kept for the cache writes at the end of the chain.
  ssid = networkName;
  if (isConnectedToDeviceWifi()) {
    // The reply comes back through a wrapper that drops it if the presenter has been released.
    auto handle = whileAlive(this, [](ConfigWifiDevicePresenter& self, const std::optional<Json>& reply) {
      self.handleCredentialsReply(reply);
    });
    deviceApi().postWifiDetails(networkName, password, [handle](const std::optional<Json>& reply) {
      logLine("Response From send wifi details : " + WiFiDeviceNetworkInterface::replyText(reply));
      handle(reply);
    });
  }
  if (auto screen = view.lock()) screen->updateProgress(ApModeProgress::connecting());
}

void ConfigWifiDevicePresenter::handleCredentialsReply(const std::optional<Json>& reply) {
  // The activity is stopped on every reply, good or bad.
  setActivity(false);
  if (!reply) {
    failSetup();
    return record("sendwifidetails_failed", platform::Value::Map{{"Reason", noResponse}});
  }
  const StatusStruct status = WiFiDeviceNetworkInterface::readStatus(reply);
  // Only 200 moves on; any other code, or no code, fails the set-up.
  if (status.statusCode == 200) {
    record("sendwifidetails_success");
    return startMonitoring();
  }
  record("sendwifidetails_failed", platform::Value::Map{{"Reason", reasonOf(status)}});
  // A refused network cannot go on: the device is told and the user sees it.
  failSetup();
}

// ---- The connection-status poll ----

void ConfigWifiDevicePresenter::startMonitoring() {
  // Clears any earlier timer and resets counter, so a restart polls the full count.
  stopMonitoring();
  setActivity(true);
  // The destructor stops the timer.
  timer = platform::Timer::scheduled(
      kPollInterval, true,
      whileAlive(this, [](ConfigWifiDevicePresenter& self, platform::Timer&) { self.monitorConnection(); }));
}

void ConfigWifiDevicePresenter::stopMonitoring() {
  if (timer) timer->invalidate();
  timer.reset();
  counter = 0;
}

void ConfigWifiDevicePresenter::monitorConnection() {
  // counter counts the checks sent, and the tick after kMaxPolls checks fails the set-up. With
  // kMaxPolls of 3, for example, ticks one to three poll and tick four fails.
  if (counter < kMaxPolls) {
    checkConnectionStatus();
    ++counter;
    return;
  }
  connectionFailed();
}

void ConfigWifiDevicePresenter::checkConnectionStatus() {
  const std::string& path = deviceApi().checkIsWifiConnected;
  logLine("Check wifi connected status, url : " + deviceApi().address(path));
  auto handle = whileAlive(
      this, [](ConfigWifiDevicePresenter& self, const std::optional<Json>& reply) { self.handleStatusReply(reply); });
  deviceApi().getJSON(path, [handle](const std::optional<Json>& reply) {
    logLine("Response From get wifi connected status : " + WiFiDeviceNetworkInterface::replyText(reply));
    handle(reply);
  });
}

void ConfigWifiDevicePresenter::handleStatusReply(const std::optional<Json>& reply) {
  if (!timer) return;  // a late reply after the poll ended
  // No reply is recorded but the poll keeps going, and a reply that is not a JSON object is
  // ignored without being stored.
  if (!reply) return record("sendwifidetails_failed", platform::Value::Map{{"Reason", noResponse}});
  if (!reply->is_object()) return;
  connectionStateMessage = WiFiDeviceNetworkInterface::readStatus(reply);
  // The last status is kept for connectionFailed's reason and alert even when it is not 200, and
  // polling continues.
  if (connectionStateMessage->statusCode != 200) return;
  if (auto screen = view.lock()) screen->updateProgress(ApModeProgress::onHomeNetwork(deviceConnectionMessage()));
  // Clearing the timer here also makes handleStatusReply ignore replies still on their way.
  stopMonitoring();
  sendUserId();
}

void ConfigWifiDevicePresenter::connectionFailed() {
  setActivity(false);
  stopMonitoring();
  // The reason is the last status message, or empty when no status was ever read.
  const std::string reason = connectionStateMessage ? connectionStateMessage->message.value_or("") : "";
  record("connecteToHomeWifi_failed", platform::Value::Map{{"Reason", reason}});
  const auto code = connectionStateMessage ? connectionStateMessage->statusCode : std::nullopt;
  // Only codes 401, 402 and 403 get an alert; the failure screen follows in any case.
  if (auto screen = view.lock(); screen && code) {
    if (*code == 403) screen->presentAlert("Failed", "Connection Failed");
    if (*code == 402) screen->presentAlert("Failed", "Wrong Password");
    if (*code == 401) screen->presentAlert("Failed!", "SSID Not Found");
  }
  failSetup();
}

// ---- User identifier and hub credentials ----

void ConfigWifiDevicePresenter::sendUserId() {
  const auto userUid = currentUserUid();
  if (!userUid) return failSetup();  // without a signed-in user the device cannot be bound to anyone
  // A failed check has already called failSetup.
  if (!isConnectedToDeviceWifi()) return;
  setActivity(true);
  if (auto screen = view.lock()) screen->updateProgress(ApModeProgress::onHomeNetwork(deviceConnectionMessage()));
  auto handle = whileAlive(
      this, [](ConfigWifiDevicePresenter& self, const std::optional<Json>& reply) { self.handleUuidReply(reply); });
  deviceApi().postUuid(userUid, [handle](const std::optional<Json>& reply) {
    logLine("Response From send uuid : " + WiFiDeviceNetworkInterface::replyText(reply));
    handle(reply);
  });
}

void ConfigWifiDevicePresenter::handleUuidReply(const std::optional<Json>& reply) {
  if (!reply) {
    record("sendUuuid_failed", platform::Value::Map{{"Reason", noResponse}});
    setActivity(false);
    return failSetup();
  }
  const StatusStruct status = WiFiDeviceNetworkInterface::readStatus(reply);
  if (status.statusCode == 200) {
    // The activity stays running across the delay. sendHubDetails runs on the main queue only if
    // the presenter still exists.
    platform::DispatchQueue::main().asyncAfter(
        kHubDelay, whileAlive(this, [](ConfigWifiDevicePresenter& self) { self.sendHubDetails(); }));
    return record("sendUuuid_success");
  }
  setActivity(false);
  failSetup();
  record("sendUuuid_failed", platform::Value::Map{{"Reason", reasonOf(status)}});
}

void ConfigWifiDevicePresenter::sendHubDetails() {
  if (!isConnectedToDeviceWifi()) return;
  std::optional<std::string> primary, hubName, metaUid, secondary;
  // The values come from the fan when the device is one, or else from the gateway. A device that
  // is neither leaves all four empty.
  if (auto wifiFan = fan()) {
    primary = wifiFan->hubDeviceUid, hubName = wifiFan->hubName;
    metaUid = wifiFan->deviceMetaUid, secondary = wifiFan->hubDeviceUid2;
  } else if (auto hub = gateway()) {
    primary = hub->hubDeviceUid, hubName = hub->hubName;
    metaUid = hub->deviceMetaUid, secondary = hub->hubDeviceUid2;
  }
  auto handle = whileAlive(
      this, [](ConfigWifiDevicePresenter& self, const std::optional<Json>& reply) { self.handleHubReply(reply); });
  deviceApi().postHubDetails(primary, hubName, metaUid, secondary, [handle](const std::optional<Json>& reply) {
    logLine("Response From hub credentails : " + WiFiDeviceNetworkInterface::replyText(reply));
    handle(reply);
  });
}

void ConfigWifiDevicePresenter::handleHubReply(const std::optional<Json>& reply) {
  setActivity(false);
  if (!reply) {
    failSetup();
    return record("sendIothubCredentails_failed", platform::Value::Map{{"Reason", noResponse}});
  }
  if (WiFiDeviceNetworkInterface::readStatus(reply).statusCode != 200) {
    failSetup();
    return record("sendIothubCredentails_failed", platform::Value::Map{{"Reason", "Something went wrong"}});
  }
  record("sendIothubCredentails_success");
  record("apmode_completed");
  // The device hears of completion before the result is stored locally.
  deviceApi().postComplete();
  completeSetup();
}

// ---- Recording the result ----

void ConfigWifiDevicePresenter::completeSetup() {
  // The gateway path needs an open cache, and its write result picks the banner or the failure
  // screen. A fan is instead marked with status 1 and the network name, then registered.
  if (gateway() && !fan()) {
    if (!CacheManager::shared().isOpen()) return failSetup();
    auto hub = gateway();
    CacheManager::shared().updateGatewayWifi(ssid.value_or(""), hub->deviceId, hub->macAddress, latitude(), longitude(),
                                             onMainWhileAlive(this, [](ConfigWifiDevicePresenter& self, bool written) {
                                               written ? self.gatewayDone() : self.failSetup();
                                             }));
    return;
  }
  if (auto wifiFan = fan()) {
    wifiFan->wifiFanStatus = 1;
    wifiFan->wifiSsid = ssid;
    registerFan();
  }
}

void ConfigWifiDevicePresenter::gatewayDone() {
  showConfigured();
  platform::UserDefaults::standard().set(user_default::kIsGatewayExist, true);
  ConnectivityManager::shared().startLiveStatusMonitoring();
}

void ConfigWifiDevicePresenter::showConfigured() {
  if (auto screen = view.lock()) {
    screen->updateProgress(ApModeProgress::configured(deviceConnectionMessage()));
    screen->showConnectedBanner();
  }
}

void ConfigWifiDevicePresenter::registerFan() {
  auto wifiFan = fan();
  // A fan without a MAC address cannot be looked up, so it fails in the same way as a closed
  // cache.
  if (!wifiFan->macAddress || !CacheManager::shared().isOpen()) return failSetup();
  CacheManager::shared().fetchWifiFanByMacAddress(
      *wifiFan->macAddress,
      onMainWhileAlive(this, [](ConfigWifiDevicePresenter& self, const std::shared_ptr<WifiFan>& stored) {
        auto wifiFan = self.fan();
        // The same physical fan set up before under another hub identity: the
        // old record goes.
        if (stored && stored->macAddress && stored->deviceMetaUid != wifiFan->deviceMetaUid) {
          // The delete's result is ignored, and the lookup by meta uid goes on either way.
          CacheManager::shared().deleteWifiFan(
              wifiFan->deviceMetaUid.value_or(""), *wifiFan->macAddress,
              onMainWhileAlive(&self, [](ConfigWifiDevicePresenter& s, bool) { s.lookUpByMetaUid(); }));
          return;
        }
        self.lookUpByMetaUid();
      }));
}

void ConfigWifiDevicePresenter::lookUpByMetaUid() {
  auto wifiFan = fan();
  // With no meta uid no stored record can match, so the fan is added as new.
  if (!wifiFan->deviceMetaUid) return addNewFan();
  CacheManager::shared().fetchWifiFanByMetaUid(
      *wifiFan->deviceMetaUid,
      onMainWhileAlive(this, [](ConfigWifiDevicePresenter& self, const std::shared_ptr<WifiFan>& stored) {
        auto wifiFan = self.fan();
        // The fan counts as known only when both meta uids are present and equal.
        const bool known = stored && stored->deviceMetaUid && stored->deviceMetaUid == wifiFan->deviceMetaUid;
        known ? self.updateKnownFan() : self.addNewFan();
      }));
}

void ConfigWifiDevicePresenter::updateKnownFan() {
  auto wifiFan = fan();
  // 0 marks the fan as not yet uploaded.
  wifiFan->isSynced = 0;
  // apmodeStatus 1 with the phone's details and rounded location is stored beside the fan.
  auto details = phoneRecord(1);
  details->latitude = latitude();
  details->longitude = longitude();
  CacheManager::shared().updateWifiFanProvisioned(
      wifiFan, details, onMainWhileAlive(this, [](ConfigWifiDevicePresenter& self, bool written) {
        written ? self.showConfigured() : self.failSetup();
      }));
}

void ConfigWifiDevicePresenter::addNewFan() {
  auto wifiFan = fan();
  auto& sources = SetupSources::shared();
  const auto placeUid = currentPlaceUidIfPresent();
  auto board = std::make_shared<SmartDevice>();
  board->name = "Fan";
  board->placeUid = placeUid;
  // Three fresh ids are made: the board's uid and uuid, and the fan's uuid. The fan points to the
  // board through smartDeviceUid.
  board->uid = sources.newUuid();
  board->uuid = sources.newUuid();
  board->roomUid = roomUid;
  board->floorUid = floorUid;
  board->deviceType = "WIFIFAN";
  board->hardwareUid = wifiFan->macAddress;
  wifiFan->uuid = sources.newUuid();
  wifiFan->roomUid = roomUid;
  wifiFan->floorUid = floorUid;
  wifiFan->userUid = currentUserUid();
  wifiFan->placeUid = placeUid;
  wifiFan->smartDeviceUid = board->uid;
  wifiFan->wifiSsid = ssid;
  wifiFan->isSynced = 0;
  // Unlike updateKnownFan, success here shows only the banner, with no configured progress update.
  auto written = onMainWhileAlive(this, [](ConfigWifiDevicePresenter& self, bool stored) {
    if (!stored) return self.failSetup();
    if (auto screen = self.view.lock()) screen->showConnectedBanner();
  });
  // The fan's row goes in only beside its device row.
  CacheManager::shared().saveSwitchboards(CacheManager::SmartDevices{board}, [written, wifiFan](bool boardWritten) {
    // A failed board write skips the fan write and reports failure.
    if (!boardWritten) return written(false);
    CacheManager::shared().saveWifiFans(CacheManager::WifiFans{wifiFan}, written);
  });
}

// ---- Failure ----

void ConfigWifiDevicePresenter::failSetup() {
  // Every failing step funnels here, so the poll stops and the device is told the set-up is over
  // whatever went wrong.
  stopMonitoring();
  deviceApi().postComplete();
  auto attempt = phoneRecord(0);
  // The diagnostics row carries apmodeStatus 0 and the device's smart device uid, or an empty uid
  // when there is none.
  attempt->uid = device ? device->smartDeviceuid().value_or("") : std::string();
  auto show = onMainWhileAlive(this, [](ConfigWifiDevicePresenter& self) {
    if (auto screen = self.view.lock()) screen->showFailure();
  });
  // The failure screen shows whether or not the cache is open and whether or not the diagnostics
  // write succeeds.
  if (!CacheManager::shared().isOpen()) return show();
  CacheManager::shared().updateSwitchboardDiagnostics(attempt, [show](bool) { show(); });
}
