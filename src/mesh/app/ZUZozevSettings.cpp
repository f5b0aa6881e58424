/*
 * Reads and writes the mesh settings kept in the currently selected place's settings record,
 * getting the record from DIZDatabaseManager and saving through it. Most setters go through
 * store(), which writes one attribute, saves the context and only then posts. When the selected
 * place has no settings, store() does nothing and the getters return fixed fallback modes.
 */
#include "mesh/app/ZUZozevSettings.hpp"

#include "mesh/app/DIZDatabaseManager.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/Singletons.hpp"

namespace {
// These two values are what getBleConnectMode() and getBleListenMode() return when the selected
// place has no settings.
constexpr int32_t kConnectModeWithoutPlace = 2;
constexpr uint64_t kListenModeWithoutPlace = 1;
}  // namespace

ZUZozevSettings& ZUZozevSettings::sharedInstance() { return platform::ResettableSingleton<ZUZozevSettings>::get(); }

void ZUZozevSettings::post(const char* notification, const platform::Value& value) {
  platform::NotificationCenter::defaultCenter().post(notification, {{notification, value}}, this);
}

void ZUZozevSettings::store(const char* attribute, const char* notification, const platform::Value& value) {
  auto& database = DIZDatabaseManager::sharedInstance();
  auto settings = database.settingsForCurrentlySelectedPlace();
  if (!settings) return;
  settings->setValue(attribute, value);
  database.saveContext();
  post(notification, value);
}

void ZUZozevSettings::setBleConnectMode(int32_t mode) {
  // This is set before store() so that the in-memory mode changes even when store() finds no
  // record. getBleConnectMode() still reads the record, so it can disagree with connectionMode().
  connectionMode_ = mode;
  store("concurrentConnections", kBridgeConnectionMode, mode);
}

int32_t ZUZozevSettings::getBleConnectMode() const {
  auto settings = DIZDatabaseManager::sharedInstance().settingsForCurrentlySelectedPlace();
  if (!settings) return kConnectModeWithoutPlace;
  // The stored number is read as a double, with 0 as the fallback, and then truncated, so 2.7
  // reads back as 2.
  return static_cast<int32_t>(settings->valueForKey("concurrentConnections").doubleOr(0));
}

void ZUZozevSettings::setBleListenMode(uint64_t mode) {
  store("listeningMode", kBridgeListenMode, static_cast<int64_t>(mode));
}

uint64_t ZUZozevSettings::getBleListenMode() const {
  auto settings = DIZDatabaseManager::sharedInstance().settingsForCurrentlySelectedPlace();
  if (!settings) return kListenModeWithoutPlace;
  return static_cast<uint64_t>(settings->valueForKey("listeningMode").doubleOr(0));
}

void ZUZozevSettings::setRetryInterval(const platform::Value& interval) {
  store("retryInterval", kRetryInterval, interval);
}

void ZUZozevSettings::setRetryCount(const platform::Value& count) { store("retryCount", kRetryCount, count); }

void ZUZozevSettings::setHostID(const platform::Value& hostId) {
  // This only saves the context and posts; the host id itself is not written anywhere here.
  DIZDatabaseManager::sharedInstance().saveContext();
  post(kHostId, hostId);
}

void ZUZozevSettings::setCloudTenancyID(const std::string& tenancy) {
  store("cloudTenancyID", kCloudTenancy, tenancy);
}

void ZUZozevSettings::setCloudMeshID(const std::string& mesh) { store("cloudMeshID", kCloudMesh, mesh); }
