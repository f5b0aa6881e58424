#pragma once
// What a dump of this process would find: the places where a secret stands
// in its writable memory (heap, anonymous mappings, thread stacks, data
// segments), live or freed, read through /proc/self/mem.
//
// A secret is handed over masked (each byte XOR kMask), and compared masked,
// so that the scan's own copy is never one of the places it counts; a test
// masks a secret as soon as it has it and clears its plain copies.
#include <cstddef>
#include <string>
#include <string_view>

namespace razad_test {

class MaskedSecret {
 public:
  static constexpr unsigned char kMask = 0xA5;
  // Takes the plain text and clears it.
  static MaskedSecret take(std::string& plain);
  size_t size() const { return masked_.size(); }
  const std::string& masked() const { return masked_; }

 private:
  std::string masked_;
};

// Places where `secret` stands in the process's writable memory.
size_t countInProcessMemory(const MaskedSecret& secret);

}  // namespace razad_test
