#pragma once
// The frames the app sends a smart batten: A5, the frame's length, a kind,
// the kind's bytes and a check byte (FrameChecksum's half-open rule).
//
//   frame       bytes                                    check covers
//   state query A5 04 04 check                           bytes 0 to 1
//   level       A5 06 01 level dim_rgb check             bytes 0 to 3
//   white tone  A5 08 02 warm cool dim_w dim_rgb check   bytes 0 to 5
#include <cstdint>

#include "platform/Bytes.hpp"

namespace BattenFrames {

inline constexpr uint8_t kStart = 0xA5;
inline constexpr uint8_t kLevel = 0x01;
inline constexpr uint8_t kWhiteTone = 0x02;
inline constexpr uint8_t kStateQuery = 0x04;
inline constexpr uint8_t kLevelLength = 6;
inline constexpr uint8_t kWhiteToneLength = 8;
inline constexpr uint8_t kStateQueryLength = 4;

platform::Bytes stateQuery();
platform::Bytes level(uint8_t level, uint8_t dimRgb);
platform::Bytes whiteTone(uint8_t warm, uint8_t cool, uint8_t dimW, uint8_t dimRgb);

}  // namespace BattenFrames
