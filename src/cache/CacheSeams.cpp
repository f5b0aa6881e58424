#include "cache/CacheSeams.hpp"

#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "cache/SmartLoads.hpp"
#include "utilities/StoredPlaceSeams.hpp"

namespace {

// The shared cache manager as the stored-place helpers see it. Holds nothing:
// each call looks the manager up, so a reset of the singletons is harmless.
class CacheManagerPlaceGateway final : public CachedPlaceGateway {
 public:
  std::optional<int64_t> gatewayEnabled(const std::string& placeUid) override {
    CacheManager& cache = CacheManager::shared();
    auto connection = cache.connection();
    auto crypto = cache.getCrypto();
    if (!connection || !crypto) return std::nullopt;
    return NWCacheStore::fetchGatewayEnabled(*connection, placeUid, *crypto);
  }

  void updateGatewayEnabled(const std::string& placeUid, int64_t gwEnabled) override {
    CacheManager& cache = CacheManager::shared();
    auto connection = cache.connection();
    auto crypto = cache.getCrypto();
    if (!connection || !crypto) return;
    cache.cacheDispatchQueue().async([connection, crypto, gwEnabled, placeUid] {
      CacheManager::updatePlaceGateway(connection, gwEnabled, placeUid, crypto, [] {});
    });
  }
};

}  // namespace

void registerCacheSeams() {
  static CacheManagerPlaceGateway gateway;
  CachedPlaceGatewaySeam::set(&gateway);
  SmartLoads::installRoomsHandler();
}
