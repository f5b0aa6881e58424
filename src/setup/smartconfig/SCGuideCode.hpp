#pragma once
// The guide sequence that announces a SmartConfig transmission: four datagram
// lengths, sent as they are (no offset).
#include <array>
#include <cstdint>
#include <string>

namespace SCGuideCode {

inline constexpr std::array<uint16_t, 4> kLengths{515, 514, 513, 512};

inline std::array<uint16_t, 4> getU16s() { return kLengths; }
inline std::string description() {
  std::string text;
  for (uint16_t length : kLengths) text += std::to_string(length) + " ";
  return text;
}

}  // namespace SCGuideCode
