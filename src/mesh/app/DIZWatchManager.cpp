/*
 * Keeps the companion watch in step with the phone and turns the watch's requests into mesh
 * commands. The constructor wires up three inputs: a session listener, a place-load listener and
 * the devices manager's temperature callback. Each of them looks the shared manager up again,
 * after an existence check, before reaching it. Outgoing messages pass through sendMessageToWatch,
 * which either sends them or queues them in pending_, while temperatures go through delayed_ and
 * the repeating sensorTimer_. cache_ records every favourite announced; it decides which
 * temperatures are accepted and feeds resendAll.
 */
#include "mesh/app/DIZWatchManager.hpp"

#include "mesh/app/DIZDatabaseManager.hpp"
#include "mesh/app/DIZDevicesManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/Log.hpp"
#include "platform/Singletons.hpp"

namespace {

constexpr const char* kWatchLogChannel = "DIZWatchManager";
constexpr uint16_t kPowerOn = 1;
constexpr uint16_t kPowerOff = 0;

// Used for both the favourite flag and the power request, so either a bool or a non-zero number
// means yes.
bool isWatchYes(const platform::Value& v) { return v.boolOr(v.doubleOr(0) != 0); }

std::optional<int64_t> idOf(const platform::Value& v) {
  if (!v.isNumber()) return std::nullopt;
  // Fractions are truncated toward zero, so 12.7 gives id 12.
  return static_cast<int64_t>(*v.asDouble());
}

std::string yesNo(bool b) { return b ? "YES" : "NO"; }

// Runs `call` on the shared watch link on the main queue, when it still exists.
template <typename Call>
void onMain(Call call) {
  platform::DispatchQueue::main().async([call = std::move(call)] {
    // The manager is looked up when the task runs rather than captured, so a reset in between
    // drops the call instead of reaching a destroyed manager.
    if (platform::ResettableSingleton<DIZWatchManager>::exists()) call(DIZWatchManager::sharedInstance());
  });
}

}  // namespace

// The session's reports, moved to the main queue.
class DIZWatchManager::SessionListener final : public platform::WatchSessionDelegate {
 public:
  void sessionWatchStateDidChange(platform::WatchSession&) override {
    onMain([](DIZWatchManager& w) { w.sessionWatchStateDidChange(); });
  }
  void sessionReachabilityDidChange(platform::WatchSession&) override {
    onMain([](DIZWatchManager& w) { w.sessionReachabilityDidChange(); });
  }
  void didReceiveApplicationContext(platform::WatchSession&, const platform::Value::Map& context) override {
    onMain([context](DIZWatchManager& w) { w.didReceiveApplicationContext(context); });
  }
};

// A place being loaded: the watch's data is cleared and each favourite announced.
class DIZWatchManager::PlaceListener final : public DIZPlaceLoadListener {
 public:
  explicit PlaceListener(DIZWatchManager& watch) : watch_(watch) {}
  void placeWillLoad() override { watch_.clearAllWatchData(); }
  void updateFavourite(const DIZManagedObject::Ptr& record) override { watch_.updateFavourite(record); }

 private:
  DIZWatchManager& watch_;
};

DIZWatchManager& DIZWatchManager::sharedInstance() { return platform::ResettableSingleton<DIZWatchManager>::get(); }

DIZWatchManager::DIZWatchManager() {
  // Without watch support session_ stays null and no listener or callback is registered; every
  // method that sends, caches or queues then returns early.
  if (!platform::WatchSession::isSupported()) return;
  session_ = &platform::WatchSession::defaultSession();
  sessionListener_ = std::make_shared<SessionListener>();
  session_->setDelegate(sessionListener_);
  session_->activateSession();
  placeListener_ = std::make_shared<PlaceListener>(*this);
  DIZDatabaseManager::sharedInstance().addPlaceLoadListener(placeListener_);
  DIZDevicesManager::sharedInstance().setWatchTemperature(
      [](DIZDevicesManager::WatchTemperatureKind kind, uint16_t area, double celsius) {
        // The manager is looked up on each call. A desired reading goes to
        // updateDesiredTemperature and any other kind to updateActualTemperature, with the area as
        // the id.
        if (!platform::ResettableSingleton<DIZWatchManager>::exists()) return;
        auto& watch = DIZWatchManager::sharedInstance();
        if (kind == DIZDevicesManager::WatchTemperatureKind::desired)
          watch.updateDesiredTemperature(area, celsius);
        else
          watch.updateActualTemperature(area, celsius);
      });
}

DIZWatchManager::~DIZWatchManager() {
  if (sensorTimer_) sensorTimer_->invalidate();
}

bool DIZWatchManager::isWatchUsable() const {
  return session_ && session_->isWatchAppInstalled() && session_->isPaired() && session_->isReachable();
}

// --- Sending ---------------------------------------------------------------------------

void DIZWatchManager::sendMessageToWatch(const platform::Value::Map& message) {
  // An empty message, or any message without a session, is dropped rather than queued.
  if (!session_ || message.empty()) return;
  if (isWatchUsable())
    session_->updateApplicationContext(message);
  else
    pending_.push_back(message);
}

void DIZWatchManager::flushPending() {
  if (pending_.empty() || !isWatchUsable()) return;
  // Messages are sent in the order they were queued, each replacing the application context in
  // turn. The queue is cleared only after all of them are handed over.
  for (const auto& message : pending_) session_->updateApplicationContext(message);
  pending_.clear();
}

void DIZWatchManager::sessionWatchStateDidChange() {
  // flushPending checks usability itself, so a report that leaves the watch unusable keeps the
  // queue as it is.
  flushPending();
  if (!session_) return;
  platform::Log::write(kWatchLogChannel, "Watch state installed=" + yesNo(session_->isWatchAppInstalled()) +
                                        " paired=" + yesNo(session_->isPaired()) +
                                        " reachable=" + yesNo(session_->isReachable()));
}

void DIZWatchManager::sessionReachabilityDidChange() {
  flushPending();
  if (session_) platform::Log::write(kWatchLogChannel, "Watch Reaxchibility changed = " + yesNo(session_->isReachable()));
}

void DIZWatchManager::sendDelayedMessageToWatch(const platform::Value::Map& message, int64_t id) {
  if (!session_) return;
  // The timer is created once and repeats every kResendInterval. Nothing is sent now; the first
  // send happens on its first tick.
  if (!sensorTimer_)
    sensorTimer_ = platform::Timer::scheduled(kResendInterval, true, [](platform::Timer&) {
      if (platform::ResettableSingleton<DIZWatchManager>::exists()) DIZWatchManager::sharedInstance().sensorRefresh();
    });
  // Assigning the whole map keeps only the latest message, so a reading for id 3 replaces a held
  // reading for id 7.
  delayed_ = {{id, message}};
}

void DIZWatchManager::sensorRefresh() {
  // With nothing held, the timer is stopped and released, and the next delayed message starts a
  // new one.
  if (delayed_.empty()) {
    if (sensorTimer_) sensorTimer_->invalidate();
    sensorTimer_.reset();
    return;
  }
  // The held message is sent again on every tick while the watch is usable, and skipped, not
  // queued, while it is not.
  if (isWatchUsable()) session_->updateApplicationContext(delayed_.begin()->second);
}

// --- What the phone tells the watch -----------------------------------------------------

void DIZWatchManager::clearAllWatchData() {
  if (!session_) return;
  sendMessageToWatch({{kClearKey, true}});
  cache_.clear();
}

void DIZWatchManager::deleteFavourite(int64_t id) {
  if (!session_) return;
  sendMessageToWatch({{kIdKey, id}, {kDeleteKey, true}});
  cache_.erase(id);
}

void DIZWatchManager::updateConnectionStatus(const platform::Value& status) {
  sendMessageToWatch({{kConnectionStatusKey, status}});
}

void DIZWatchManager::updateFavourite(const DIZManagedObject::Ptr& record) {
  if (!session_ || !record) return;
  // The record's entity name decides the kind and which key holds its id: deviceId for devices,
  // areaID for areas.
  const bool isDevice = record->entityName() == "DIZDeviceEntity";
  const bool isArea = record->entityName() == "DIZAreaEntity";
  if (!isDevice && !isArea) return;
  const auto id = idOf(record->valueForKey(isDevice ? "deviceId" : "areaID"));
  if (!id) return;
  platform::Value::Map message{{kIdKey, *id}, {isDevice ? kIsDeviceKey : kIsAreaKey, true}};
  const platform::Value& favourite = record->valueForKey("favourite");
  // When the record is no longer a favourite, its entry is dropped and the watch gets only the id
  // and kind flag, without the favourite key.
  if (!isWatchYes(favourite)) {
    cache_.erase(*id);
    sendMessageToWatch(message);
    return;
  }
  // Starts from any cached entry, so temperatures already stored survive a renewed announcement.
  LocalDevice entry = cache_.count(*id) ? cache_[*id] : LocalDevice{};
  if (isDevice) {
    message[kFavouriteKey] = true;
    if (const auto& a = record->valueForKey("appearance"); a.isNumber()) {
      entry.appearance = std::to_string(static_cast<int64_t>(*a.asDouble()));
      message[kAppearanceKey] = *entry.appearance;
    }
    if (const auto* name = record->valueForKey("name").asString()) {
      entry.name = *name;
      message[kNameKey] = *name;
    }
  } else {
    const auto& members = record->toMany("devices");
    // An area with no devices sends only its id and area flag, yet is still cached below.
    if (!members.empty()) {
      std::string joined;
      // Members are joined in the order toMany returns them. A member without a numeric appearance
      // leaves an empty piece, so 5, none, 7 gives "5,,7".
      for (const auto& device : members) {
        if (!joined.empty()) joined += ",";
        const auto& a = device->valueForKey("appearance");
        joined += a.isNumber() ? std::to_string(static_cast<int64_t>(*a.asDouble())) : "";
      }
      const std::string name = record->valueForKey("areaName").stringOr("");
      message[kFavouriteKey] = true;
      message[kAppearanceKey] = joined;
      message[kNameKey] = name;
      entry.appearance = joined;
      entry.name = name;
    }
  }
  entry.deviceId = *id;
  entry.isDevice = isDevice;
  entry.isArea = isArea;
  entry.isActivity = false;
  cache_[*id] = entry;
  sendMessageToWatch(message);
}

void DIZWatchManager::updateDesiredTemperature(int64_t id, double temperature) {
  updateTemperature(id, temperature, true);
}

void DIZWatchManager::updateActualTemperature(int64_t id, double temperature) {
  updateTemperature(id, temperature, false);
}

// Only a favourite the watch knows takes a temperature; its name and
// appearance stay as they were.
void DIZWatchManager::updateTemperature(int64_t id, double temperature, bool desired) {
  if (!session_) return;
  auto it = cache_.find(id);
  if (it == cache_.end()) return;
  (desired ? it->second.desiredTemp : it->second.actualTemp) = temperature;
  // The cached temperature is updated at once, although the watch receives it only on a later
  // timer tick.
  sendDelayedMessageToWatch(
      {{desired ? kDesiredTemperatureKey : kActualTemperatureKey, temperature}, {kIdKey, id}, {kFavouriteKey, true}},
      id);
}

// --- What the watch asks -----------------------------------------------------------------

void DIZWatchManager::didReceiveApplicationContext(const platform::Value::Map& context) {
  if (!session_) return;
  auto has = [&](const char* key) { return context.count(key) != 0; };
  // Only one request is handled per context, in this order: power, then temperature, then resend.
  // The first two also need an id.
  if (has(kPowerRequestKey) && has(kIdKey)) return handlePowerRequest(context);
  if (has(kTemperatureRequestKey) && has(kIdKey)) return handleTemperatureRequest(context);
  if (has(kResendRequestKey)) resendAll();
}

// The area's group device, else the device with that id; its power is set
// and sent to the mesh.
void DIZWatchManager::handlePowerRequest(const platform::Value::Map& context) {
  const auto id = idOf(context.at(kIdKey));
  // Ids must fit the uint16_t the registry takes, so a request with an id outside 0 to 65535 is
  // ignored.
  if (!id || *id < 0 || *id > UINT16_MAX) return;
  auto& registry = DIZDevicesManager::sharedInstance();
  ZUZozevDevice::Ptr device;
  // The area is tried first, so an id that names both an area and a device switches the area's
  // group device.
  if (auto area = registry.getAreaFromId(static_cast<uint16_t>(*id))) device = area->areaDevice;
  if (!device) device = registry.getDeviceFromDeviceId(static_cast<uint16_t>(*id));
  if (!device) return;
  const bool on = isWatchYes(context.at(kPowerRequestKey));
  device->setPower(on);
  registry.setPowerState(static_cast<uint16_t>(*id), on ? kPowerOn : kPowerOff);
}

void DIZWatchManager::handleTemperatureRequest(const platform::Value::Map& context) {
  const auto id = idOf(context.at(kIdKey));
  const auto& value = context.at(kTemperatureRequestKey);
  if (!id || *id < 0 || *id > UINT16_MAX || !value.isNumber()) return;
  // Only areas take a temperature; a device id finds no area and the request is ignored.
  auto area = DIZDevicesManager::sharedInstance().getAreaFromId(static_cast<uint16_t>(*id));
  if (!area) return;
  area->desiredTemperatureSetByUser = *value.asDouble();
  // The value is stored on the area now and applied on a later turn of the main queue, if the
  // devices manager still exists then.
  platform::DispatchQueue::main().async([area] {
    if (platform::ResettableSingleton<DIZDevicesManager>::exists())
      DIZDevicesManager::sharedInstance().setDesiredTemperatureForArea(area);
  });
}

void DIZWatchManager::resendAll() {
  const auto entries = cache_;
  for (const auto& [id, entry] : entries) {
    // Every stored field is sent again, with the cached device id or, failing that, the map key.
    // The messages go through sendMessageToWatch, so they queue while the watch is unusable.
    platform::Value::Map message{{kIdKey, entry.deviceId.value_or(id)}, {kFavouriteKey, true}};
    if (entry.name) message[kNameKey] = *entry.name;
    if (entry.appearance) message[kAppearanceKey] = *entry.appearance;
    if (entry.actualTemp) message[kActualTemperatureKey] = *entry.actualTemp;
    if (entry.desiredTemp) message[kDesiredTemperatureKey] = *entry.desiredTemp;
    if (entry.isDevice) message[kIsDeviceKey] = true;
    if (entry.isArea) message[kIsAreaKey] = true;
    if (entry.isActivity) message[kIsActivityKey] = true;
    sendMessageToWatch(message);
  }
}
