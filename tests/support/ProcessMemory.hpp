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
  bool lookedForWhole() const { return whole_; }
  std::string_view masked() const {
    return bytes_ ? std::string_view(*bytes_).substr(offset_, length_) : std::string_view();
  }
  // `length` of its bytes from `offset` on (to its end by default), looked
  // for on their own: a raw key's halves, the second half of a text. It
  // shares this secret's bytes, so it can be taken just before a count.
  MaskedSecret part(size_t offset, size_t length = std::string::npos) const;
  // This secret with the bytes that always stand beside it where the phone
  // holds it (its JSON key and closing quote, the length word of the string
  // object it stands inside), looked for as one pattern: how a secret
  // shorter than kShortestPattern is counted. `before` and `after` are no
  // secret; chanceOfAFalseFind tells how often such a pattern stands by
  // chance.
  // Such a pattern is looked for whole: no byte of it is left out for what
  // a freed block's start or a move loses.
  MaskedSecret beside(std::string_view before, std::string_view after) const;

 private:
  std::shared_ptr<const std::string> bytes_;
  size_t offset_ = 0;
  size_t length_ = 0;
  bool whole_ = false;  // looked for whole (beside())
};

// A random secret of `bytes` bytes as hex text (twice as long), masked.
MaskedSecret randomHexSecret(size_t bytes);
// A random secret of `length` characters of `alphabet`, each as likely as
// the next, masked.
MaskedSecret randomSecret(size_t length, std::string_view alphabet);

// What stands before a text of `length` bytes (at most kInsideText) kept
// inside its string object: its length, a word of sizeof(size_t) bytes; a 0
// byte follows the text.
std::string lengthWordOf(size_t length);

// The chance that the count finds a secret it was never shown: one of
// `length` characters of `alphabet`, each drawn alike, standing between
// `before` and `after`, in any of its forms (whole, as beside() looks for
// it), in the process's memory as it
// is now. It is the number of places where some such text stands so, over
// the number of such texts.
double chanceOfAFalseFind(std::string_view before, size_t length, std::string_view alphabet, std::string_view after);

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
// shorter pattern stands in a process's memory by chance (measured in a
// test program's memory, a given text of 4 letters and digits about once in
// 300 runs, once in 24 under the sanitizer; of 5 once in 25,000; of 8,
// never). A count of a shorter one fails the test and finds nothing; a
// shorter secret is counted with the bytes beside it (beside()).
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
