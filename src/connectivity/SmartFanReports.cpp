// The fans' state reports: read the frame, store the level and the power in
// the cache, then tell the fan screens to redraw. Both writes run in one task
// on the cache's queue, in one transaction (one commit, one hand-over to the
// queue per report); the power is written whether or not the level was, and
// the redraw is posted from the queue afterwards. With the cache closed
// nothing is stored and the redraw is posted at once.
#include "app/model/AppNotifications.hpp"
#include "cache/CacheManager.hpp"
#include "platform/NotificationCenter.hpp"
#include "connectivity/SmartFanManager.hpp"

namespace {

void postRedraw() { platform::NotificationCenter::defaultCenter().post(AppNotification::updateFanUI); }

}  // namespace

void SmartFanManager::handleFanReply(const platform::Bytes& frame, int64_t deviceId,
                                     const std::optional<std::string>& macAddress) {
  auto update = readFanReply(frame, deviceId, macAddress);
  if (!update) return;
  CacheManager::shared().storeFanState(update->meshDeviceId, update->macAddress, update->level, update->power,
                                       postRedraw);
}
