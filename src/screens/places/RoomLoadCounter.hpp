#pragma once
// The number of loads that are on in each of some rooms, read from the cache
// on the cache's queue and handed to the main queue, so that no screen waits
// on the cache while it redraws (a first frame reads them at once). Nothing
// is handed over when the cache is not open: a caller that would build a
// command from the counts then sends none.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class RoomLoadCounter {
 public:
  using Counts = std::map<std::string, int64_t>;  // by room uuid

  // Main thread in, main queue out.
  static void countLoadsOn(std::vector<std::string> roomUids, std::function<void(std::optional<Counts>)> onMain);
  // The same counts at once, waiting for the cache: for a screen's first
  // frame, which must not show a room's loads as off before they are read.
  static std::optional<Counts> countLoadsOnNow(const std::vector<std::string>& roomUids);
};
