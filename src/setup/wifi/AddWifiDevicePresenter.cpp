/*
 * Carries out the fan presenter's steps. start() and refreshNetwork() fill in the known fan and
 * the phone's network. handleSmartConfigResult() starts a one-second countdown that may raise the
 * failed-UUID alert. lookUpFanByMac() starts a chain of cache and cloud callbacks that either
 * updates the cached fan or saves a new device and fan in a room. Anything that touches the screen
 * goes through the weak view on the main queue, and the chain holds the presenter through
 * shared_from_this, which works only because the screen owns it through make_shared.
 */
#include "setup/wifi/AddWifiDevicePresenter.hpp"

#include <cstdio>

#include "app/model/CurrentPlace.hpp"
#include "app/model/Place.hpp"
#include "cache/CacheManager.hpp"
#include "cache/SmartLoads.hpp"
#include "cloud/UserProfileNetworkInterface.hpp"
#include "platform/Crypto.hpp"
#include "platform/Dispatch.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/Application.hpp"
#include "setup/wifi/AddWIFIDeviceViewController.hpp"
#include "setup/wifi/SmartConfigNetworkDelegate.hpp"
#include "utilities/CurrentUser.hpp"
#include "utilities/Helper.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/Reachability.hpp"

using platform::onMainWhileAlive;
using platform::runOnMainWhileAlive;
using platform::whileAlive;

namespace {

// A fresh random (version 4) UUID as lower-case 8-4-4-4-12 text.
std::string newUuidText() {
  platform::Bytes b = platform::crypto::randomBytes(16);
  // Sets the version nibble to 4; for example, 0xA7 becomes 0x47.
  b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);
  // Sets the top two bits of byte 8 to binary 10; for example, 0xFF becomes 0xBF.
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);
  // Holds 36 characters plus the terminating NUL.
  char text[37];
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return text;
}


}  // namespace

AddWifiDevicePresenter::AddWifiDevicePresenter(std::optional<std::string> mac, std::shared_ptr<SmartDevice> device)
    : macAddress(std::move(mac)), smartDevice(std::move(device)) {}

AddWifiDevicePresenter::~AddWifiDevicePresenter() {
  // Covers a presenter released without stop(); after stop() both the timer and the observation
  // are already empty.
  if (timer) timer->invalidate();
  if (foregroundObservation_) platform::NotificationCenter::defaultCenter().removeObserver(*foregroundObservation_);
}

void AddWifiDevicePresenter::start() {
  // Without a MAC there is nothing to look up, and wifiFan stays empty.
  if (!macAddress) return;
  CacheManager::shared().fetchWifiFanByMacAddress(
      *macAddress, onMainWhileAlive(this, [](AddWifiDevicePresenter& self, const std::shared_ptr<WifiFan>& fan) {
        if (!fan) return;
        self.wifiFan = fan;
        if (auto screen = self.view.lock()) screen->showKnownFan();
      }));
}

void AddWifiDevicePresenter::observeForeground() {
  // The guard stops a second call from adding a second observer.
  if (foregroundObservation_) return;
  foregroundObservation_ = platform::NotificationCenter::defaultCenter().addObserver(
      platform::ui::Application::kWillEnterForegroundNotification,
      whileAlive(this, [](AddWifiDevicePresenter& self, const auto&...) { self.refreshNetwork(); }));
}

void AddWifiDevicePresenter::refreshNetwork() {
  ssid = SmartConfigNetworkDelegate::currentSSID();
  bssid = SmartConfigNetworkDelegate::currentBSSID();
  // The screen reloads its table on the main queue, and only if it is still linked and alive.
  runOnMainWhileAlive(view, [](AddWIFIDeviceViewController& screen) { screen.reloadNetwork(); });
}

void AddWifiDevicePresenter::stop() {
  if (timer) timer->invalidate();
  timer.reset();
  // Once the view is cleared, later reports from pending cache callbacks find no screen.
  view.reset();
  if (foregroundObservation_) platform::NotificationCenter::defaultCenter().removeObserver(*foregroundObservation_);
  foregroundObservation_.reset();
}

void AddWifiDevicePresenter::handleSmartConfigResult(const std::string& ssidText, const std::string& bssidText,
                                                     const std::string& ipAddress) {
  // A device that answered with no known fan gets a new empty fan record to carry its network.
  if (!wifiFan) wifiFan = std::make_shared<WifiFan>();
  wifiFan->wifiSsid = ssidText;
  wifiFan->wifiBssid = bssidText;
  wifiFan->wifiIpAddress = ipAddress;
  // A missing internet connection only warns; the countdown still starts.
  if (!Reachability::isConnectedToNetwork()) Helper::showToast("Please make sure your Internet is ON");
  if (timer) timer->invalidate();
  // Any running countdown is replaced, so a repeated result restarts the wait from 0.
  count = 0;
  ProgressView::showError("Sending UUID...");
  // The destructor stops the timer.
  timer = platform::Timer::scheduled(
      1.0, true, whileAlive(this, [](AddWifiDevicePresenter& self, platform::Timer&) { self.scheduleTimerForUuid(); }));
}

void AddWifiDevicePresenter::scheduleTimerForUuid() {
  // The first six ticks raise count from 0 to 6. The seventh tick finds 6, which is not below
  // kUuidWaitTicks, and ends the wait about 7 s after the result.
  if (count < kUuidWaitTicks) {
    ++count;
    return;
  }
  if (timer) timer->invalidate();
  timer.reset();
  // The alert is raised only while the fan's status is still 1; otherwise the wait ends silently.
  if (!wifiFan || wifiFan->wifiFanStatus != 1) return;
  if (auto screen = view.lock()) screen->showUuidFailedAlert(alert, "Send UUID failed. No response received." + sendUuidManually);
}

void AddWifiDevicePresenter::lookUpFanByMac() {
  auto self = shared_from_this();  // the chain outlives the screen (see the header)
  // A fan without a MAC ends the chain with nothing reported.
  const auto mac = wifiFan ? wifiFan->macAddress : std::nullopt;
  if (!mac) return;
  // Without a usable cache the fan can be recorded nowhere: say so.
  if (!CacheManager::shared().isOpen()) return reportNotRecorded();
  CacheManager::shared().fetchWifiFanByMacAddress(*mac, [self](std::shared_ptr<WifiFan> cached) {
    self->handleLookedUpFan(cached);
  });
}

void AddWifiDevicePresenter::handleLookedUpFan(const std::shared_ptr<WifiFan>& cached) {
  // A cached record with a MAC leads to an update. Otherwise a new record is written only when the
  // status is 1, and any other status ends with no report.
  if (!wifiFan || !wifiFan->macAddress) return;
  if (cached && cached->macAddress) return updateCachedFan();
  if (wifiFan->wifiFanStatus == 1) findSmartLoadsRoom();
}

void AddWifiDevicePresenter::updateCachedFan() {
  // The record is marked unsynced before the write, and the write's flag decides which report the
  // screen gets.
  wifiFan->isSynced = 0;
  if (!CacheManager::shared().isOpen()) return reportNotRecorded();
  auto self = shared_from_this();
  CacheManager::shared().updateWifiFanProvisioned(wifiFan, std::make_shared<SmartDevice>(), [self](bool written) {
    written ? self->reportConfigured() : self->reportNotRecorded();
  });
}

void AddWifiDevicePresenter::findSmartLoadsRoom() {
  auto self = shared_from_this();
  SmartLoads::shared().hasSmartLoadsRoom([self](bool isSmartLoads) {
    // Without a current place, the chain ends silently.
    const auto place = currentPlaceUidIfPresent();
    if (!place) return;
    if (isSmartLoads) {
      CacheManager::shared().fetchSmartLoadsRoom(*place, [self](std::shared_ptr<Room> room) { self->assignRoom(room); });
      return;
    }
    UserProfileNetworkInterface::shared().getRooms(*place, [self](std::optional<platform::Json> reply) {
      // A missing, non-array or empty rooms reply ends the chain; only the first entry is saved.
      if (!reply || !reply->is_array() || reply->empty()) return;
      SmartLoads::shared().saveRoomsReply((*reply)[0], [self](std::shared_ptr<Room> room) { self->assignRoom(room); });
    });
  });
}

void AddWifiDevicePresenter::assignRoom(const std::shared_ptr<Room>& room) {
  // A room lacking either id is ignored, so nothing is written or reported.
  if (!room || !room->uuid || !room->floorUid) return;
  roomUid = room->uuid;
  floorUid = room->floorUid;
  saveNewFan();
}

void AddWifiDevicePresenter::saveNewFan() {
  auto device = std::make_shared<SmartDevice>();
  device->name = "Fan";
  // Three separate UUIDs are made: the device's uuid and uid here, and the fan's uuid below. The
  // fan links to the device through that uid.
  device->uuid = newUuidText();
  device->uid = newUuidText();
  device->placeUid = currentPlaceUidIfPresent();
  device->roomUid = roomUid;
  device->floorUid = floorUid;
  device->deviceType = "WIFIFAN";
  device->hardwareUid = wifiFan->macAddress;
  wifiFan->uuid = newUuidText();
  wifiFan->roomUid = roomUid;
  wifiFan->floorUid = floorUid;
  wifiFan->userUid = currentUserUid();
  wifiFan->placeUid = device->placeUid;
  wifiFan->smartDeviceUid = device->uid;
  // The network last read by refreshNetwork replaces the one stored from the SmartConfig result.
  wifiFan->wifiSsid = ssid;
  wifiFan->wifiBssid = bssid;
  wifiFan->isSynced = 0;
  if (!CacheManager::shared().isOpen()) return reportNotRecorded();
  auto self = shared_from_this();
  // The fan's record goes in only beside its device record.
  CacheManager::shared().saveSwitchboards(CacheManager::SmartDevices{device}, [self](bool boardWritten) {
    if (!boardWritten) return self->reportNotRecorded();
    CacheManager::shared().saveWifiFans(CacheManager::WifiFans{self->wifiFan}, [self](bool written) {
      written ? self->reportConfigured() : self->reportNotRecorded();
    });
  });
}

void AddWifiDevicePresenter::reportConfigured() {
  // Both reports go through the weak view on the main queue, so they are dropped once the screen
  // is gone or stopped.
  runOnMainWhileAlive(view, [](AddWIFIDeviceViewController& screen) { screen.didConfigureFan(); });
}

void AddWifiDevicePresenter::reportNotRecorded() {
  runOnMainWhileAlive(view, [](AddWIFIDeviceViewController& screen) { screen.didFailToRecordFan(); });
}
