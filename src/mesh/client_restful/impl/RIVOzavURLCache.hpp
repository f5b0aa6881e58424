#pragma once
// The optional response cache of the REST client: successful GET replies by
// URL, kept in memory up to a capacity in bytes (the oldest go first; a reply
// larger than a twentieth of the capacity is not kept) and on disk under
// `diskPath` up to the disk capacity (RIVOzavURLCacheDisk), where they
// outlive the process. A reply is looked up in memory first, then on disk
// (and is then kept in memory again). A request that may use cached data
// only (offline mode) is answered from here or fails.
// Main thread only.
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>

#include "mesh/client_restful/impl/RIVOzavURLCacheDisk.hpp"
#include "platform/Bytes.hpp"
#include "platform/URLSession.hpp"

class RIVOzavURLCache {
 public:
  using Entry = RIVOzavURLCacheDisk::Entry;

  RIVOzavURLCache(uint64_t memoryCapacity, uint64_t diskCapacity, std::string diskPath);

  std::optional<Entry> cachedResponseForURL(const std::string& url);
  void storeCachedResponse(const std::string& url, Entry entry);

  uint64_t memoryCapacity() const { return memoryCapacity_; }
  uint64_t diskCapacity() const { return disk_.capacity(); }
  const std::string& diskPath() const { return disk_.folder(); }
  uint64_t currentMemoryUsage() const { return used_; }
  uint64_t currentDiskUsage() const { return disk_.currentUsage(); }

 private:
  uint64_t memoryCapacity_;
  void keepInMemory(const std::string& url, Entry entry);

  RIVOzavURLCacheDisk disk_;
  uint64_t used_ = 0;
  std::list<std::string> order_;  // oldest first
  std::unordered_map<std::string, Entry> entries_;
};
