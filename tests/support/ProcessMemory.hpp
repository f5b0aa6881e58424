#pragma once
// What a dump of this process would find: the places where a secret stands
// in its writable memory (heap, anonymous mappings, thread stacks, data
// segments), live or freed, read through /proc/self/mem.
//
// A block let go is not left as it was: the allocator writes its own list
// pointers over its first 16 bytes. So a place is where the secret stands
// past its first kOverwritten bytes (its tail): a freed copy whose start was
// overwritten counts, and a whole copy counts once.
//
// The scan takes no memory from the heap: its buffers and the forms it looks
// for are built in a mapping of its own, and a part of a secret shares the
// secret's bytes. A block of the heap just freed is the next one handed out
// of its size, so a freed block that holds a secret is read as it was left,
// never first handed back out to the scan.
//
// A secret is handed over masked (each byte XOR kMask), and compared masked,
// so that the scan's own copy is never one of the places it counts; a test
// masks a secret as soon as it has it and clears its plain copies.
//
// A secret that is text (printable ASCII) is looked for in every form a
// program keeps text in: its bytes, as UTF-16 (each character a unit of two
// bytes, as a text field's text is converted to count and edit it), and one
// character to a text of its own in an array of texts (one character every
// sizeof(std::string) bytes, as text split into characters is kept).
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace razad_test {

class MaskedSecret {
 public:
  static constexpr unsigned char kMask = 0xA5;
  // Takes the plain text and clears it.
  static MaskedSecret take(std::string& plain);
  size_t size() const { return length_; }
  std::string_view masked() const {
    return bytes_ ? std::string_view(*bytes_).substr(offset_, length_) : std::string_view();
  }
  // `length` of its bytes from `offset` on (to its end by default), looked
  // for on their own: a raw key's halves, the second half of a text. It
  // shares this secret's bytes, so it can be taken just before a count.
  MaskedSecret part(size_t offset, size_t length = std::string::npos) const;

 private:
  std::shared_ptr<const std::string> bytes_;
  size_t offset_ = 0;
  size_t length_ = 0;
};

// A random secret of `bytes` bytes as hex text (twice as long), masked.
MaskedSecret randomHexSecret(size_t bytes);

// A block of the heap of `blockSize` bytes (malloc) with `secret` written at
// `offset`, from its masked form; no other plain copy is made, and the writes
// stay even when the block is freed next.
void* plantInHeapBlock(const MaskedSecret& secret, size_t blockSize, size_t offset);

// The bytes at the start of a freed block that the allocator may overwrite.
constexpr size_t kOverwritten = 16;
// The fewest bytes a tail is looked for by: a secret shorter than
// kOverwritten + kShortestTail is looked for whole (a password of 30
// characters by its last 14).
constexpr size_t kShortestTail = 12;
// The fewest bytes a secret (or a part of one) may have to be counted: a
// shorter pattern stands in a process's memory by chance (one of 4 bytes in
// a few hundred megabytes about as often as not; one of 8, never). A count
// of a shorter one fails the test and finds nothing.
constexpr size_t kShortestPattern = 8;
// The longest text a string keeps inside its own object: a move from it
// overwrites only its first byte, and it is looked for without that byte.
constexpr size_t kInsideText = 15;

// A block of the heap that holds `secret` in its other two forms, one after
// the other (a test of the scan itself): the UTF-16 form at `offset`, and
// the array of one-character texts after it.
void* plantOtherFormsInHeapBlock(const MaskedSecret& secret, size_t offset);

// Places where `secret` stands in the process's writable memory, in any of
// its forms.
size_t countInProcessMemory(const MaskedSecret& secret);

// Places where the whole of `secret` stands, in any of its forms, its first
// bytes included: a freed copy whose start the allocator overwrote is not
// one of them.
size_t countWholeInProcessMemory(const MaskedSecret& secret);

}  // namespace razad_test
