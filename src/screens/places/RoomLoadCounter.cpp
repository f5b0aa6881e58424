/*
 * Both ways of reading the counts delegate to the cache: countLoadsOn wraps the callback so that
 * the result, or its absence, is posted to the main queue, and countLoadsOnNow returns the cache's
 * answer directly.
 */
#include "screens/places/RoomLoadCounter.hpp"

#include <memory>

#include "cache/CacheManager.hpp"
#include "platform/Dispatch.hpp"

void RoomLoadCounter::countLoadsOn(std::vector<std::string> roomUids,
                                   std::function<void(std::optional<Counts>)> onMain) {
  CacheManager::shared().countRoomDevicesOn(std::move(roomUids),
                                            [onMain = std::move(onMain)](std::optional<Counts> counts) {
                                              platform::DispatchQueue::main().async(
                                                  [counts = std::move(counts), onMain] { onMain(counts); });
                                            });
}

std::optional<RoomLoadCounter::Counts> RoomLoadCounter::countLoadsOnNow(const std::vector<std::string>& roomUids) {
  return CacheManager::shared().countRoomDevicesOnNow(roomUids);
}
