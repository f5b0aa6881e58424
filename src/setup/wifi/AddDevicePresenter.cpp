/*
 * Runs the add-device lists and the cloud set-up of a new Wi-Fi fan as a chain of callbacks.
 * startWifiDeviceCreation fetches the place tree; uploadPlace and readPlaceBack round-trip it.
 * reuseUnfinishedFan either hands over a cached fan or goes on to chooseRoom, whose room lets
 * useRoom build and register the records. A "200" registration reply arms a repeating timer whose
 * ticks call provisionDeviceToHub until a reply carries the hub identity, which applyHubIdentity
 * copies into the records before save caches them and opens the new device entry. entityType,
 * roomUid, floorUid, smartDevice, deviceUid, timer and counter carry state between these steps.
 */
#include "setup/wifi/AddDevicePresenter.hpp"

#include <cmath>
#include <cstdio>

#include "app/model/CurrentPlace.hpp"
#include "app/model/Parser.hpp"
#include "cache/CacheManager.hpp"
#include "cache/SmartLoads.hpp"
#include "cloud/IotHubRestCallHandler.hpp"
#include "cloud/UserProfileNetworkInterface.hpp"
#include "platform/Dispatch.hpp"
#include "platform/WhileAlive.hpp"
#include "setup/wifi/ConfigWifiDevicePresenter.hpp"
#include "setup/wifi/SetupSources.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/CurrentUser.hpp"
#include "utilities/JsonConversion.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/Reachability.hpp"

namespace {

using platform::Json;
using platform::onMainWhileAlive;
using platform::whileAlive;


// True only when "code" is a JSON string equal to `text`; a numeric 200 does not match "200".
bool codeIsText(const Json& dictionary, const char* text) {
  auto code = dictionary.find("code");
  return code != dictionary.end() && code->is_string() && code->get<std::string>() == text;
}

// True only for an integer 999; the string "999" does not match.
bool codeIs999(const Json& dictionary) {
  auto code = dictionary.find("code");
  return code != dictionary.end() && code->is_number_integer() && code->get<int64_t>() == 999;
}

// E.g. 255 gives "FF". The 24-byte buffer holds the at most 16 hex digits of a 64-bit value plus
// the terminator.
std::string upperHex(uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

// `view` is still empty here, so loadDeviceTypes skips its reload; the screen reloads after
// attaching itself.
AddDevicePresenter::AddDevicePresenter() { loadDeviceTypes(); }

// The timer repeats, so it is invalidated here.
AddDevicePresenter::~AddDevicePresenter() {
  if (timer) timer->invalidate();
}

// With no view the overlay is neither shown nor hidden.
void AddDevicePresenter::overlay(bool shown, const std::optional<std::string>& text) {
  if (!view.lock()) return;
  shown ? ProgressView::showWithStatus(text) : ProgressView::hide();
}

void AddDevicePresenter::message(const std::string& text) {
  if (auto screen = view.lock()) screen->showMessage(text);
}

// ---- Lists ----

void AddDevicePresenter::loadDeviceTypes() {
  // One kind, "Fan", with one tile, the Wi-Fi fan.
  list = {AddDevice{"Fan", false, {NewDevice{"Smart Fan", "wifiFan_icon", false, DeviceType::wifiFan}}}};
  if (auto screen = view.lock()) screen->reloadLists();
}

void AddDevicePresenter::selectDeviceType(size_t index) {
  // Stored without a range check; toggleDevice and the screen's tiles() check it before use.
  selectedIndex = index;
  if (auto screen = view.lock()) screen->reloadLists();
}

// Keeps at most one tile selected, and tapping the selected tile clears it. E.g. [A on, B off]:
// tap B gives [off, on]; tap B again gives [off, off].
void AddDevicePresenter::toggleDevice(size_t index) {
  if (selectedIndex >= list.size() || index >= list[selectedIndex].devicesList.size()) return;
  auto& devices = list[selectedIndex].devicesList;
  const bool was = devices[index].isSelected;
  for (auto& device : devices) device.isSelected = false;
  devices[index].isSelected = !was;
}

// ---- The place ----

void AddDevicePresenter::startWifiDeviceCreation(const std::string& type) {
  const auto place = currentPlaceUidIfPresent();
  // Offline or with no current place, nothing happens and no message is shown.
  if (!Reachability::isConnectedToNetwork() || !place) return;
  // Kept for every later provisionDevice request.
  entityType = type;
  auto upload = onMainWhileAlive(
      this, [](AddDevicePresenter& self, const std::shared_ptr<Place>& first) { self.uploadPlace(first); });
  CacheManager::shared().fetchPlaceTree(*place, [upload](std::optional<CacheManager::Places> places) {
    // Only the first place of the tree is uploaded; an empty tree or null first entry ends the
    // chain.
    if (!places || places->empty() || !places->front()) return;
    upload(places->front());
  });
}

void AddDevicePresenter::uploadPlace(const std::shared_ptr<Place>& place) {
  overlay(true);
  UserProfileNetworkInterface::shared().saveToCloud(
      *place, whileAlive(this, [](AddDevicePresenter& self, const CloudReply& reply) {
        self.overlay(false);
        auto dictionary = jsonToDictionary(reply);
        // Only a string code "200" goes on to the read-back. Any other parsed reply ends the chain
        // silently.
        if (!dictionary) return self.message("Something went wrong. Please try again");
        if (codeIsText(*dictionary, "200")) self.readPlaceBack();
      }));
}

void AddDevicePresenter::readPlaceBack() {
  overlay(true);
  UserProfileNetworkInterface::shared().getPlaceDetails(
      currentPlaceUid(), whileAlive(this, [](AddDevicePresenter& self, const CloudReply& reply) {
        self.overlay(false);
        auto dictionary = jsonToDictionary(reply);
        // A 999 code ends the chain. The place is parsed from "entity" when that is an object,
        // else from the whole reply.
        if (!dictionary || codeIs999(*dictionary)) return;
        auto entity = dictionary->find("entity");
        auto place =
            Parser::shared().parsePlace(entity != dictionary->end() && entity->is_object() ? *entity : *dictionary);
        if (!place) return;
        // With the cache closed the place is not replaced, and the chain goes straight on.
        if (!CacheManager::shared().isOpen()) return self.reuseUnfinishedFan();
        // The cached place is replaced in one transaction: never erased without the new one.
        auto reuse = onMainWhileAlive(&self, [](AddDevicePresenter& me) { me.reuseUnfinishedFan(); });
        // The chain goes on whatever replacePlace reports.
        CacheManager::shared().replacePlace(place, [reuse](bool) { reuse(); });
      }));
}

// ---- An earlier fan, the room and the records ----

void AddDevicePresenter::reuseUnfinishedFan() {
  auto takeUp = onMainWhileAlive(this, [](AddDevicePresenter& self, const std::shared_ptr<WifiFan>& unfinished) {
    // No match leads to the room choice. A match skips room, records and registration and opens
    // the cached fan directly.
    if (!unfinished) return self.chooseRoom();
    self.wifiFan = unfinished;
    if (auto screen = self.view.lock()) screen->openNewWifiDevice(unfinished);
  });
  // Only an active fan whose set-up never finished (no MAC address, not
  // configured) is taken up again; a finished fan never blocks a new one.
  CacheManager::shared().fetchPendingWifiFans([takeUp](CacheManager::WifiFans fans) {
    std::shared_ptr<WifiFan> unfinished;
    // A missing `active` counts as 1. The fan must lack a MAC address, have status 0 and already
    // hold a hub name and both hub UIDs. The first such fan wins.
    for (const auto& fan : fans)
      if (fan->active.value_or(1) == 1 && !fan->macAddress && fan->wifiFanStatus == 0 && fan->hubName &&
          fan->hubDeviceUid && fan->hubDeviceUid2) {
        unfinished = fan;
        break;
      }
    takeUp(unfinished);
  });
}

void AddDevicePresenter::chooseRoom() {
  SmartLoads::shared().hasSmartLoadsRoom(onMainWhileAlive(this, [](AddDevicePresenter& self, bool present) {
    const auto place = currentPlaceUidIfPresent();
    auto use =
        onMainWhileAlive(&self, [](AddDevicePresenter& me, const std::shared_ptr<Room>& room) { me.useRoom(room); });
    // A cached Smart Loads room is read from the cache, which needs a place and an open cache.
    // Otherwise the rooms are fetched from the cloud, which needs the network, and the saved reply
    // yields the room.
    if (present) {
      if (!place || !CacheManager::shared().isOpen()) return;
      CacheManager::shared().fetchSmartLoadsRoom(*place, use);
      return;
    }
    if (!Reachability::isConnectedToNetwork()) return self.message(kInternetOff);
    if (!place) return;
    UserProfileNetworkInterface::shared().getRooms(*place, [use](std::optional<Json> room) {
      // A missing rooms reply ends the chain.
      if (room) SmartLoads::shared().saveRoomsReply(*room, use);
    });
  }));
}

void AddDevicePresenter::useRoom(const std::shared_ptr<Room>& room) {
  // A room without uuid or floorUid ends the chain with no message.
  if (!room || !room->uuid || !room->floorUid) return;
  roomUid = room->uuid;
  floorUid = room->floorUid;
  makeWifiFanRecords();
  registerFan();
}

std::string AddDevicePresenter::makeDeviceMetaUid() {
  auto& sources = SetupSources::shared();
  // E.g. now() 1000.6 rounds to 1001, "3E9"; digits 1,2,3,4,5,6 make 123456, "1E240"; result
  // "Kas_FAN_3E9_1E240".
  const auto seconds = static_cast<uint64_t>(std::llround(sources.now()));
  uint64_t number = 0;
  for (int digit = 0; digit < 6; ++digit) number = number * 10 + static_cast<uint64_t>(sources.randomDigit(1, 9));
  return "Kas_FAN_" + upperHex(seconds) + "_" + upperHex(number);
}

void AddDevicePresenter::makeWifiFanRecords() {
  auto& sources = SetupSources::shared();
  // Device and fan share this meta UID; applyHubIdentity later finds the fan by it.
  const std::string metaUid = makeDeviceMetaUid();
  auto phone = ConfigWifiDevicePresenter::phoneRecord(0);
  auto device = std::make_shared<SmartDevice>();
  device->uuid = sources.newUuid();
  device->uid = sources.newUuid();
  device->name = "Smart_Fan";
  device->placeUid = currentPlaceUidIfPresent();
  device->roomUid = roomUid;
  device->floorUid = floorUid;
  device->deviceType = "WIFIFAN";
  device->active = 1;
  device->deviceMetaUid = metaUid;
  device->mobileModel = phone->mobileModel;
  device->mobileMfr = phone->mobileMfr;
  device->mobileOsVersion = phone->mobileOsVersion;
  auto fan = std::make_shared<WifiFan>();
  fan->uuid = sources.newUuid();
  fan->roomUid = roomUid;
  fan->floorUid = floorUid;
  fan->userUid = currentUserUid();
  fan->placeUid = device->placeUid;
  fan->smartDeviceUid = device->uid;
  fan->name = "Smart_Fan";
  fan->active = 1;
  fan->deviceMetaUid = metaUid;
  // The device holds exactly this one fan.
  device->wifiFans = {fan};
  smartDevice = device;
  // The fan's uuid, not the device's, is the UID sent to provisionDevice.
  deviceUid = fan->uuid;
}

// ---- Registration and provisioning ----

void AddDevicePresenter::registerFan() {
  if (!Reachability::isConnectedToNetwork()) {
    message(kInternetOff);
  } else {
    overlay(true);
    IotHubRestCallHandler::shared().addDevice({smartDevice},
                                              whileAlive(this, [](AddDevicePresenter& self, const CloudReply& reply) {
                                                self.handleRegistrationReply(reply);
                                              }));
  }
  // Logged even when offline and nothing was sent.
  AnalyticsManager::shared().logEvent("started_fan_creation");
}

void AddDevicePresenter::handleRegistrationReply(const std::optional<Json>& reply) {
  auto dictionary = jsonToDictionary(reply);
  // An unparsable reply only hides the overlay.
  if (!dictionary) return overlay(false);
  auto text = dictionary->find("message");
  // The cloud's own text is shown only when a 999 code comes with a string message. A 999 without
  // one falls through to the generic failure.
  if (codeIs999(*dictionary) && text != dictionary->end() && text->is_string()) {
    overlay(false);
    return message(text->get<std::string>());
  }
  if (codeIsText(*dictionary, "200")) {
    // After kFirstRequestDelay (4 s) the timer starts and one request goes out at once; the first
    // tick follows 2 s later.
    platform::DispatchQueue::main().asyncAfter(kFirstRequestDelay, whileAlive(this, [](AddDevicePresenter& self) {
                                                 self.scheduledTimer();
                                                 self.provisionDeviceToHub(self.entityType);
                                               }));
    return;
  }
  message("Failed to provision device, try again");
  overlay(false);
}

void AddDevicePresenter::stopTimer(const std::string&) {
  overlay(false);
  if (timer) timer->invalidate();
  timer.reset();
  // Reset so each start counts ticks from zero.
  counter = 0;
}

void AddDevicePresenter::scheduledTimer() {
  // Stops any earlier timer first, so only one runs.
  stopTimer("scheduledTimer()");
  overlay(true, "Provisioning...");
  // The destructor stops the timer.
  timer = platform::Timer::scheduled(
      kTickInterval, true,
      whileAlive(this, [](AddDevicePresenter& self, platform::Timer&) { self.monitorConnection(); }));
}

void AddDevicePresenter::monitorConnection() {
  // Ticks at 2, 4, 6, 8 and 10 s send requests (counter 0 to 4). The tick at 12 s finds counter 5
  // and shows the alert.
  if (counter >= kMaxTicks) {
    if (auto screen = view.lock()) screen->showRetryAlert("Provisioning failed");
    return stopTimer("monitorConnection()");
  }
  provisionDeviceToHub(entityType);
  ++counter;
}

void AddDevicePresenter::retry() {
  // Restarts the timer with counter 0 and sends one request at once, without waiting for a tick.
  scheduledTimer();
  provisionDeviceToHub(entityType);
}

void AddDevicePresenter::provisionDeviceToHub(const std::optional<std::string>& type) {
  overlay(true);
  IotHubRestCallHandler::shared().provisionDevice(
      deviceUid.value_or(""), type.value_or(""),
      whileAlive(this, [](AddDevicePresenter& self, const CloudReply& reply) { self.handleProvisionReply(reply); }));
}

void AddDevicePresenter::handleProvisionReply(const std::optional<Json>& reply) {
  auto dictionary = jsonToDictionary(reply);
  bool complete = dictionary.has_value();
  // Complete only when all four keys hold strings. An incomplete reply logs a failure and leaves
  // the timer running, so the next tick asks again.
  for (const char* key : {"hubDeviceUid", "deviceMetaUid", "hubName", "hubDeviceUid2"}) {
    if (!complete) break;
    auto value = dictionary->find(key);
    complete = value != dictionary->end() && value->is_string();
  }
  if (!complete) return AnalyticsManager::shared().logEvent("fan_creation_failed");
  // Also ignores replies arriving after the alert, since stopTimer reset the timer there.
  if (!timer) return;  // a late reply after the hub identity was already stored
  stopTimer("provisionDeviceToHub(entityType:)");
  overlay(false);
  applyHubIdentity(*dictionary);
  AnalyticsManager::shared().logEvent("fan_creation_success");
}

void AddDevicePresenter::applyHubIdentity(const Json& identity) {
  if (!smartDevice || smartDevice->wifiFans.empty()) return;
  // The four values are known to be strings from handleProvisionReply. No fan matching the meta
  // UID means nothing is saved.
  const std::string metaUid = identity["deviceMetaUid"].get<std::string>();
  for (auto& fan : smartDevice->wifiFans) {
    if (!fan || fan->deviceMetaUid != metaUid) continue;
    smartDevice->hubDeviceUid = fan->hubDeviceUid = identity["hubDeviceUid"].get<std::string>();
    smartDevice->hubName = fan->hubName = identity["hubName"].get<std::string>();
    smartDevice->hubDeviceUid2 = fan->hubDeviceUid2 = identity["hubDeviceUid2"].get<std::string>();
    return save();
  }
}

void AddDevicePresenter::save() {
  // The device is captured by value, so the callbacks keep it alive.
  auto device = smartDevice;
  auto handOver = onMainWhileAlive(this, [device](AddDevicePresenter& self) {
    if (auto screen = self.view.lock()) screen->openNewWifiDevice(device->wifiFans.front());
  });
  CacheManager::shared().saveSwitchboards(CacheManager::SmartDevices{device}, [device, handOver](bool) {
    // The device is saved first, then its fans. A device of another type or without fans is never
    // handed over.
    if (device->deviceType != "WIFIFAN" || device->wifiFans.empty()) return;
    // With the cache closed the fans are not saved, but the fan is still handed over.
    if (!CacheManager::shared().isOpen()) return handOver();
    CacheManager::shared().saveWifiFans(device->wifiFans, [handOver](bool) { handOver(); });
  });
}
