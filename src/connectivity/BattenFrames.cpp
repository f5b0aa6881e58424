/*
 * Builds each batten frame with a zero placeholder as its last byte, which withXorOfHalfOpenRange
 * fills with the check over the half-open range given: bytes [0,4) of the level frame go into
 * index 5.
 */
#include "connectivity/BattenFrames.hpp"

#include "connectivity/FrameChecksum.hpp"

namespace BattenFrames {

platform::Bytes stateQuery() { return withXorOfHalfOpenRange({kStart, kStateQueryLength, kStateQuery, 0}, 0, 2, 3); }

platform::Bytes level(uint8_t level, uint8_t dimRgb) {
  return withXorOfHalfOpenRange({kStart, kLevelLength, kLevel, level, dimRgb, 0}, 0, 4, 5);
}

platform::Bytes whiteTone(uint8_t warm, uint8_t cool, uint8_t dimW, uint8_t dimRgb) {
  return withXorOfHalfOpenRange({kStart, kWhiteToneLength, kWhiteTone, warm, cool, dimW, dimRgb, 0}, 0, 6, 7);
}

}  // namespace BattenFrames
