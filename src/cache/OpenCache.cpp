/*
 * Builds an OpenCache from CacheManager's shared connection and cipher; the connection is checked
 * first, so getCrypto is not asked without one.
 */
#include "cache/OpenCache.hpp"

#include "cache/CacheManager.hpp"

std::optional<OpenCache> OpenCache::current() {
  auto& cache = CacheManager::shared();
  auto connection = cache.connection();
  if (!connection) return std::nullopt;
  auto crypto = cache.getCrypto();
  if (!crypto) return std::nullopt;
  return OpenCache{std::move(connection), std::move(crypto)};
}
