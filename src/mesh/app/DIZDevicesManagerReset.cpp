// The registry's reset and removal of devices, and its areas.
#include <algorithm>

#include "mesh/app/DIZAppStateManager.hpp"
#include "mesh/app/DIZBluetoothLE.hpp"
#include "mesh/app/DIZDatabaseManager.hpp"
#include "mesh/app/DIZDevicesManager.hpp"
#include "mesh/models/ConfigModelApi.hpp"
#include "platform/Log.hpp"

void DIZDevicesManager::initiateRemoveDevice(const ZUZozevDevice::Ptr& device) {
  if (!device) return;
  // Scanning and the discovery filter for this device stay on through the reset; removeDevice or
  // the error path below switches them off.
  DIZBluetoothLE::sharedInstance().setScanner(true, device.get());
  setDeviceDiscoveryFilter(device.get(), true);
  std::weak_ptr<bool> alive = alive_;
  std::weak_ptr<ZUZozevDevice> weak = device;
  auto& center = platform::NotificationCenter::defaultCenter();
  ConfigModelApi::sharedInstance().discoverDevice(
      device->deviceId.value_or(0),
      [this, alive, weak, &center](uint16_t, const platform::Bytes& hash) {
        auto d = weak.lock();
        if (!alive.lock() || !d) return;
        platform::Log::write("DIZDevicesManager", "device found for reset, hash " + platform::toHex(hash));
        resetDevice(d->deviceId.value_or(0), hash, d->dhmKey);
        // The retry count is set before the repeating timer starts, so resetRetryEngine sees the
        // full count on its first tick.
        d->resetRetriesRemaining = kResetRetries;
        d->resetTimer = platform::Timer::scheduled(kResetRetryInterval, true, [this, alive, weak](platform::Timer& t) {
          auto target = weak.lock();
          if (alive.lock() && target)
            resetRetryEngine(target, t);
          else
            t.invalidate();
        });
        d->pendingRemoval = true;
        // Listeners learn through boolFlag whether the device answered: true here, false on the
        // error path.
        center.post(kDeviceFoundForResetNotification, {{"boolFlag", true}}, this);
      },
      [this, alive, weak, &center](const platform::Error&) {
        if (!alive.lock()) return;
        // Nobody answered: withdraw the scan and filter asked for above, so
        // they do not stay on for ever.
        if (auto d = weak.lock()) {
          DIZBluetoothLE::sharedInstance().setScanner(false, d.get());
          setDeviceDiscoveryFilter(d.get(), false);
        }
        center.post(kDeviceFoundForResetNotification, {{"boolFlag", false}}, this);
      });
}

void DIZDevicesManager::resetDevice(uint16_t deviceId, const platform::Bytes& deviceHash,
                                    const std::optional<platform::Bytes>& dhmKey) {
  ConfigModelApi::sharedInstance().resetDevice(deviceId, deviceHash, dhmKey, nullptr);
}

void DIZDevicesManager::resetRetryEngine(const ZUZozevDevice::Ptr& device, platform::Timer& firing) {
  // A uuid on the device ends the cycle: it is removed from the registry and the timer stops.
  if (device->uuid) {
    removeDevice(device);
    firing.invalidate();
    return;
  }
  // Otherwise each tick spends one retry; if kResetRetries were 3, ticks one to three would call
  // didResetDevice and the fourth would stop the timer.
  if (device->resetRetriesRemaining > 0) {
    if (device->deviceId) didResetDevice(*device->deviceId);
    --device->resetRetriesRemaining;
    return;
  }
  if (device->resetTimer)
    device->resetTimer->invalidate();
  else
    firing.invalidate();
}

void DIZDevicesManager::removeDevice(const ZUZozevDevice::Ptr& device) {
  // Undoes what initiateRemoveDevice switched on: the filter, the retry timer and, further down,
  // the scanner.
  setDeviceDiscoveryFilter(device.get(), false);
  if (device->resetTimer) device->resetTimer->invalidate();
  if (device->deviceId) didResetDevice(*device->deviceId);
  // didResetDevice only drops the entry under the device's id key; this also removes any other
  // entry that still holds the device.
  std::erase_if(deviceDictionary_, [&](const auto& entry) { return entry.second == device; });
  DIZBluetoothLE::sharedInstance().setScanner(false, device.get());
  std::erase(meshDevices_, device);
  device->pendingRemoval = false;
}

void DIZDevicesManager::didResetDevice(uint16_t deviceId) {
  auto it = deviceDictionary_.find(idKey(deviceId));
  if (it == deviceDictionary_.end()) return;
  // The copy keeps the device alive after its dictionary entry is erased, so didResetDevice can
  // still be called on it.
  auto device = it->second;
  deviceDictionary_.erase(it);
  device->didResetDevice();
}

// --- Areas ----------------------------------------------------------------------

void DIZDevicesManager::createAreaFromProperties(const platform::Value::Map& properties) {
  std::lock_guard guard(lock_);
  auto number = properties.find(kAreaNumber);
  auto name = properties.find(kAreaName);
  // A missing number becomes area 0 and a missing name an empty string; no database record is
  // written here.
  meshAreas_.push_back(ZUZozevArea::initWithNumber(
      static_cast<uint16_t>(number == properties.end() ? 0 : number->second.intOr(0)),
      name == properties.end() ? std::string() : name->second.stringOr("")));
}

DIZManagedObject::Ptr DIZDevicesManager::addMeshArea(const std::string& name) {
  auto& store = DIZDatabaseManager::sharedInstance();
  const int64_t number = store.getNextFreeIDOfType("DIZAreaEntity");
  if (number < 0) return nullptr;  // every area id is taken
  // The area joins the in-memory list before the database record is saved, and stays there
  // whatever saveNewArea returns.
  meshAreas_.push_back(ZUZozevArea::initWithNumber(static_cast<uint16_t>(number), name));
  return store.saveNewArea(number, name);
}

ZUZozevArea::Ptr DIZDevicesManager::getArea(size_t index) {
  // Sorts the stored list in place by name on each call, so an index counts in name order, equal
  // names keeping their order: with Bed and Attic, 0 gives Attic.
  std::stable_sort(meshAreas_.begin(), meshAreas_.end(),
                   [](const auto& a, const auto& b) { return a->areaName < b->areaName; });
  return index < meshAreas_.size() ? meshAreas_[index] : nullptr;
}

ZUZozevArea::Ptr DIZDevicesManager::getAreaFromId(uint16_t areaNumber) const {
  for (const auto& a : meshAreas_)
    if (a->areaNumber == areaNumber) return a;
  return nullptr;
}

void DIZDevicesManager::removeEventWithEventId(int64_t eventId) {
  const auto& place = DIZAppStateManager::sharedInstance().selectedPlace();
  if (!place) return;
  // The search stops right after the first match, before removeObject changes the list being
  // walked; an event without an eventid reads as -1.
  for (const auto& event : place->toMany("events"))
    if (event->valueForKey("eventid").intOr(-1) == eventId) {
      place->removeObject("events", event);
      return;
    }
}

void DIZDevicesManager::removeAreaWithAreaId(uint16_t areaNumber) {
  // Every in-memory area with this number goes, then the database record.
  std::erase_if(meshAreas_, [&](const auto& a) { return a->areaNumber == areaNumber; });
  DIZDatabaseManager::sharedInstance().removeAreaFromDatabaseWithAreaId(areaNumber);
}
