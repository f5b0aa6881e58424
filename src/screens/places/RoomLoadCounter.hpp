#pragma once
// The number of loads that are on in each of some rooms, read from the cache
// on the cache's queue and handed to the main queue, so that no screen waits
// on the cache while it draws. Nothing is handed over when the cache is not
// open: a caller that would build a command from the counts then sends none.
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
};
