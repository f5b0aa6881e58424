#pragma once
// The frames the app sends a fan: A5, the frame's length, a type, for set
// state a value (1 to 5 level, 0 off, 100 on), and the XOR of the bytes
// before it (FrameChecksum's closed rule).
//
//   frame       bytes
//   set state   A5 05 06 value check
//   state query A5 04 07 A6
#include <cstdint>

#include "platform/Bytes.hpp"

namespace FanFrames {

inline constexpr uint8_t kStart = 0xA5;
inline constexpr uint8_t kSetStateLength = 5;
inline constexpr uint8_t kQueryLength = 4;
inline constexpr uint8_t kSetState = 0x06;
inline constexpr uint8_t kQueryState = 0x07;

platform::Bytes setState(uint8_t value);
platform::Bytes stateQuery();

}  // namespace FanFrames
