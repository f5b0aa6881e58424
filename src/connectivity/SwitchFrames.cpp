/*
 * Builds the ten-byte switch frame: all FF, then the four leading bytes.
 */
#include "connectivity/SwitchFrames.hpp"

namespace SwitchFrames {

platform::Bytes command(uint8_t switchNumber, uint8_t value) {
  platform::Bytes frame(kLength, 0xFF);
  frame[0] = kStart;
  frame[1] = kSwitch;
  frame[2] = switchNumber;
  frame[3] = value;
  return frame;
}

}  // namespace SwitchFrames
