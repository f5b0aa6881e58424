#pragma once
// The frame the app sends a switch board, the same over the mesh and through
// the gateway: 7E 10, the switch number, the value, then six bytes FF. No
// length byte and no check byte.
//
//   command          bytes
//   one load         7E 10 switch value FF FF FF FF FF FF   switch 1 to 254
//   every load       7E 10 FF value FF FF FF FF FF FF       master on/off
//   state query      7E 10 00 00 FF FF FF FF FF FF
#include <cstddef>
#include <cstdint>

#include "platform/Bytes.hpp"

namespace SwitchFrames {

inline constexpr uint8_t kStart = 0x7E;
inline constexpr uint8_t kSwitch = 0x10;
inline constexpr size_t kLength = 10;

platform::Bytes command(uint8_t switchNumber, uint8_t value);

}  // namespace SwitchFrames
