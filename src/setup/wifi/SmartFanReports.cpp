// The fans' state reports: read the frame, store the level and the power in
// the cache, then tell the fan screens to redraw. The cache steps run on the
// cache's queue; each completion runs whether or not its row was written, and
// with the cache closed they run at once, so the redraw is always posted.
#include "app/model/AppNotifications.hpp"
#include "cache/CacheManager.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/Seam.hpp"
#include "setup/wifi/SmartFanManager.hpp"

void SmartFanManager::install() {
  // Replies need no state of the shared manager, and this one outlives any
  // reset of it.
  static SmartFanManager replies;
  platform::Seam<FanReplyHandler>::set(&replies);
}

void SmartFanManager::handleFanReply(const platform::Bytes& frame, int64_t deviceId,
                                     const std::optional<std::string>& macAddress) {
  if (auto update = readFanReply(frame, deviceId, macAddress)) storeReportedLevel(*update);
}

void SmartFanManager::storeReportedLevel(const FanStateUpdate& update) {
  if (!update.level) return storePowerState(update);
  auto next = [update](bool) { storePowerState(update); };
  if (update.meshDeviceId >= 1) {
    CacheManager::shared().updateFanUserSetSpeed(update.meshDeviceId, *update.level, next);
  } else {
    CacheManager::shared().updateWifiFanUserSetSpeed(*update.macAddress, *update.level, next);
  }
}

void SmartFanManager::storePowerState(const FanStateUpdate& update) {
  auto post = [](bool) { platform::NotificationCenter::defaultCenter().post(AppNotification::updateFanUI); };
  if (update.meshDeviceId >= 1) {
    CacheManager::shared().updateFanSpeed(update.meshDeviceId, update.power, post);
  } else {
    CacheManager::shared().updateWifiFanSpeed(*update.macAddress, update.power, post);
  }
}
