#pragma once
// The bit of a switch channel on its board: 1 << (number - 1) for channels 1 to
// 8, 0 for any other number. A load's `identifier` is derived from its ordinal
// with it, and commands carry it as the switch number.
#include <cstdint>

constexpr int64_t switchBitMask(int64_t number) {
  return (number >= 1 && number <= 8) ? (int64_t{1} << (number - 1)) : 0;
}
