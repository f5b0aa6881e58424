/*
 * Builds the fan's two command frames, setting the last byte to the XOR of every byte before it.
 */
#include "connectivity/FanFrames.hpp"

#include "connectivity/FrameChecksum.hpp"

namespace FanFrames {

platform::Bytes setState(uint8_t value) {
  return withXorOfClosedRange({kStart, kSetStateLength, kSetState, value, 0}, 0, 3, 4);
}

platform::Bytes stateQuery() { return withXorOfClosedRange({kStart, kQueryLength, kQueryState, 0}, 0, 2, 3); }

}  // namespace FanFrames
