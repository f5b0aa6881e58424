/*
 * Forwards a fan's live-status time, keyed by MAC address, to the shared cache.
 */
#include "screens/home/WifiFanLiveTime.hpp"

#include "cache/CacheManager.hpp"

void storeWifiFanLiveTime(const std::string& macAddress, std::optional<double> time) {
  CacheManager::shared().storeWifiFanLiveTime(macAddress, time);
}
