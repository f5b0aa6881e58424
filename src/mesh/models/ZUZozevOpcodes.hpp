#pragma once
// The opcodes of the standard mesh models (112 of them); vendor opcodes of
// the extension model must lie outside this set. Pure, no state.
#include <cstdint>

class ZUZozevOpcodes {
 public:
  static bool checkOpcode(int64_t opcode);
};
