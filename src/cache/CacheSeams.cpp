#include "cache/CacheSeams.hpp"

#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "cache/OpenCache.hpp"
#include "cache/SmartLoads.hpp"
#include "utilities/StoredPlaceSeams.hpp"

namespace {

// The shared cache manager as the stored-place helpers see it. Holds nothing:
// each call looks the manager up, so a reset of the singletons is harmless.
class CacheManagerPlaceGateway final : public CachedPlaceGateway {
 public:
  std::optional<int64_t> gatewayEnabled(const std::string& placeUid) override {
    auto cache = OpenCache::current();
    if (!cache) return std::nullopt;
    return NWCacheStore::fetchGatewayEnabled(*cache->connection, placeUid, *cache->crypto);
  }

  void updateGatewayEnabled(const std::string& placeUid, int64_t gwEnabled) override {
    CacheManager::shared().updatePlaceGateway(gwEnabled, placeUid, {});
  }
};

}  // namespace

void registerCacheSeams() {
  static CacheManagerPlaceGateway gateway;
  CachedPlaceGatewaySeam::set(&gateway);
  SmartLoads::installRoomsHandler();
}
