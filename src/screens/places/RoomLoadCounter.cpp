#include "screens/places/RoomLoadCounter.hpp"

#include <memory>

#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "platform/Dispatch.hpp"

void RoomLoadCounter::countLoadsOn(std::vector<std::string> roomUids,
                                   std::function<void(std::optional<Counts>)> onMain) {
  auto& cache = CacheManager::shared();
  auto connection = cache.connection();
  auto crypto = connection ? cache.getCrypto() : nullptr;
  if (!crypto) {
    platform::DispatchQueue::main().async([onMain = std::move(onMain)] { onMain(std::nullopt); });
    return;
  }
  cache.cacheDispatchQueue().async([connection, crypto, uids = std::move(roomUids), onMain = std::move(onMain)] {
    Counts counts;
    for (const auto& uid : uids) counts[uid] = NWCacheStore::countRoomDevicesOn(*connection, uid, *crypto);
    platform::DispatchQueue::main().async([counts = std::move(counts), onMain] { onMain(counts); });
  });
}
