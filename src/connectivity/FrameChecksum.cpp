/*
 * Both rules share one half-open XOR loop. The closed rule checks its bounds, then turns last into
 * last + 1, and each rule checks its indices first, so a call that does not fit returns the bytes
 * unchanged.
 */
#include "connectivity/FrameChecksum.hpp"

namespace {

platform::Bytes withXorOf(platform::Bytes bytes, size_t start, size_t end, size_t target) {
  uint8_t check = 0;
  for (size_t i = start; i < end; ++i) check ^= bytes[i];
  bytes[target] = check;
  return bytes;
}

}  // namespace

platform::Bytes withXorOfHalfOpenRange(platform::Bytes bytes, size_t start, size_t end, size_t target) {
  if (start > end || end > bytes.size() || target >= bytes.size()) return bytes;
  return withXorOf(std::move(bytes), start, end, target);
}

platform::Bytes withXorOfClosedRange(platform::Bytes bytes, size_t first, size_t last, size_t target) {
  if (first > last || last >= bytes.size() || target >= bytes.size()) return bytes;
  return withXorOf(std::move(bytes), first, last + 1, target);
}
