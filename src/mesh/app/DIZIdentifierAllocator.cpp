/*
 * Walks the in-range used ids, sorted in the range's direction from start, and returns the id one
 * step past the first gap of two or more steps, or one step past the last used id.
 */
#include "mesh/app/DIZIdentifierAllocator.hpp"

#include <algorithm>

int64_t firstFreeIdentifier(std::vector<int64_t> used, const DIZIdentifierRange& range) {
  const int64_t low = range.descending ? range.limit : range.start;
  const int64_t high = range.descending ? range.start : range.limit;
  std::erase_if(used, [&](int64_t id) { return id < low || id > high; });
  const int64_t step = range.descending ? -1 : 1;
  if (used.empty()) return range.start + (range.descending ? 0 : step);
  if (range.descending)
    std::sort(used.begin(), used.end(), std::greater<>());
  else
    std::sort(used.begin(), used.end());
  int64_t previous = range.start;
  for (int64_t current : used) {
    // E.g. kDevice with 32769, 32770 and 32772 used: the gap before 32772 gives 32771.
    if ((current - previous) * step >= 2) return previous + step;
    previous = current;
  }
  return previous == range.limit ? -1 : previous + step;
}
