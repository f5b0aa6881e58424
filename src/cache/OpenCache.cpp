#include "cache/OpenCache.hpp"

#include "cache/CacheManager.hpp"

std::optional<OpenCache> OpenCache::current() {
  auto& cache = CacheManager::shared();
  if (!cache.connection()) return std::nullopt;
  auto crypto = cache.getCrypto();
  if (!crypto) return std::nullopt;
  return OpenCache{cache.connection(), std::move(crypto)};
}
