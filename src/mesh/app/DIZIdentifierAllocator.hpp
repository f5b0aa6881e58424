#pragma once
// The first-gap walk that hands out mesh identifiers: over the used ids in
// the member's order, the first id after `start` that no used id takes.
// Only used ids inside the member's range count, so an id stored outside it
// (a device id below 32768 from the cloud) cannot push the answer out of the
// range; −1 when the range is full. Pure; any thread.
#include <cstdint>
#include <vector>

struct DIZIdentifierRange {
  int64_t start;  // the walk starts after this id
  int64_t limit;  // the last id of the range
  bool descending;
};

namespace DIZIdentifierRanges {
inline constexpr DIZIdentifierRange kDevice{32768, 65535, false};  // 32768 is the phone itself
inline constexpr DIZIdentifierRange kGroup{0, 32767, false};       // areas and events
inline constexpr DIZIdentifierRange kGateway{65535, 32769, true};  // from the top down
}  // namespace DIZIdentifierRanges

int64_t firstFreeIdentifier(std::vector<int64_t> used, const DIZIdentifierRange& range);
