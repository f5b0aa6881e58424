#include "screens/home/WifiFanLiveTime.hpp"

#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"

void storeWifiFanLiveTime(const std::string& macAddress, std::optional<double> time) {
  auto& cache = CacheManager::shared();
  auto connection = cache.connection();
  auto crypto = connection ? cache.getCrypto() : nullptr;
  if (!crypto) return;
  cache.cacheDispatchQueue().async([connection, crypto, macAddress, time] {
    NWCacheStore::updateWifiFanStatus(*connection, time, macAddress, std::nullopt, *crypto);
  });
}
