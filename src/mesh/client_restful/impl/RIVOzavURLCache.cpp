/*
 * A two-level response cache. Lookups try the in-memory map first, then RIVOzavURLCacheDisk, and a
 * disk hit is copied into memory; stores go to disk first, then to memory.
 */
#include "mesh/client_restful/impl/RIVOzavURLCache.hpp"

#include <algorithm>

RIVOzavURLCache::RIVOzavURLCache(uint64_t memoryCapacity, uint64_t diskCapacity, std::string diskPath)
    : memoryCapacity_(memoryCapacity), disk_(diskCapacity, std::move(diskPath)) {}

std::optional<RIVOzavURLCache::Entry> RIVOzavURLCache::cachedResponseForURL(const std::string& url) {
  // A memory hit does not move the URL in order_, so memory eviction follows the order of storing,
  // not of use.
  if (auto it = entries_.find(url); it != entries_.end()) return it->second;
  auto stored = disk_.read(url);
  if (stored) keepInMemory(url, *stored);
  return stored;
}

void RIVOzavURLCache::storeCachedResponse(const std::string& url, Entry entry) {
  disk_.write(url, entry);
  keepInMemory(url, std::move(entry));
}

void RIVOzavURLCache::keepInMemory(const std::string& url, Entry entry) {
  const uint64_t size = entry.body.size();
  // Example: with a capacity of 1,000,000 bytes, bodies over 50,000 bytes are kept on disk only.
  if (size > memoryCapacity_ / 20) return;
  if (auto it = entries_.find(url); it != entries_.end()) {
    used_ -= it->second.body.size();
    entries_.erase(it);
    order_.remove(url);
  }
  // order_ and entries_ hold the same URLs, so the front of order_ is always found in the map.
  while (!order_.empty() && used_ + size > memoryCapacity_) {
    auto oldest = entries_.find(order_.front());
    used_ -= oldest->second.body.size();
    entries_.erase(oldest);
    order_.pop_front();
  }
  used_ += size;
  order_.push_back(url);
  entries_.emplace(url, std::move(entry));
}
