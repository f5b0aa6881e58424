#include "support/ProcessMemory.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/Crypto.hpp"
#include "platform/SecureClear.hpp"

namespace razad_test {
namespace {

struct Region {
  uintptr_t begin, end;
};

const size_t kPage = static_cast<size_t>(::sysconf(_SC_PAGESIZE));

// The scan's own memory, in one mapping fenced by inaccessible pages (so it
// is a region of its own in the process's list, never merged with a
// neighbour, and left out of the scan): the text of /proc/self/maps, the
// regions read from it, the window that memory is read into and the room
// where the forms of the secret are built. Pages are only made resident when
// written, so the room for the longest list costs nothing; once unmapped,
// nothing of it stays in the process.
class ScanMemory {
 public:
  static constexpr size_t kListRoom = size_t{64} << 20;  // the longest list: 65,530 lines of a path each
  static constexpr size_t kMaxRegions = 65536;           // the kernel's default limit of mappings
  static constexpr size_t kWindow = size_t{1} << 20;

  ScanMemory(size_t overlap, size_t formRoom) : windowSize_(kWindow + overlap) {
    usable_ = roundUp(kListRoom) + roundUp(kMaxRegions * sizeof(Region)) + roundUp(windowSize_) + roundUp(formRoom);
    void* mapped = ::mmap(nullptr, usable_ + 2 * kPage, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED) return;
    base_ = static_cast<unsigned char*>(mapped);
    ::mprotect(base_, kPage, PROT_NONE);
    ::mprotect(base_ + kPage + usable_, kPage, PROT_NONE);
  }
  ~ScanMemory() {
    if (base_) ::munmap(base_, usable_ + 2 * kPage);
  }
  ScanMemory(const ScanMemory&) = delete;
  ScanMemory& operator=(const ScanMemory&) = delete;

  bool ok() const { return base_ != nullptr; }
  char* listText() const { return reinterpret_cast<char*>(base_ + kPage); }
  Region* regions() const { return reinterpret_cast<Region*>(base_ + kPage + roundUp(kListRoom)); }
  unsigned char* window() const {
    return base_ + kPage + roundUp(kListRoom) + roundUp(kMaxRegions * sizeof(Region));
  }
  size_t windowSize() const { return windowSize_; }
  char* formRoom() const { return reinterpret_cast<char*>(window() + roundUp(windowSize_)); }
  bool holds(const Region& region) const {
    const auto begin = reinterpret_cast<uintptr_t>(base_);
    return region.begin >= begin && region.end <= begin + usable_ + 2 * kPage;
  }

 private:
  static size_t roundUp(size_t size) { return (size + kPage - 1) / kPage * kPage; }

  unsigned char* base_ = nullptr;
  size_t usable_ = 0;
  size_t windowSize_;
};

// The writable private mappings of the process, but the scan's own; their
// number (0 when the list cannot be read).
size_t writableRegions(const ScanMemory& memory) {
  const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (maps < 0) return 0;
  char* text = memory.listText();
  size_t length = 0;
  for (;;) {
    const ssize_t got = ::read(maps, text + length, ScanMemory::kListRoom - 1 - length);
    if (got <= 0) break;
    length += static_cast<size_t>(got);
  }
  ::close(maps);
  text[length] = '\0';
  size_t count = 0;
  for (char* line = text; line < text + length && count < ScanMemory::kMaxRegions;) {
    char* end = std::strchr(line, '\n');
    if (!end) end = text + length;
    *end = '\0';
    // "begin-end perms offset device inode [path]"
    char* at = line;
    const unsigned long begin = std::strtoul(at, &at, 16);
    const unsigned long stop = *at == '-' ? std::strtoul(at + 1, &at, 16) : 0;
    const char* perms = *at == ' ' ? at + 1 : "";
    const bool writablePrivate = std::strlen(perms) >= 4 && perms[0] == 'r' && perms[1] == 'w' && perms[3] == 'p';
    const bool kernels = std::strstr(at, "[vvar]") || std::strstr(at, "[vsyscall]");
    const Region region{begin, stop};
    if (stop > begin && writablePrivate && !kernels && !memory.holds(region)) memory.regions()[count++] = region;
    line = end + 1;
  }
  return count;
}

// One form of a secret, masked: its bytes stand `stride` bytes apart. It is
// looked for by its anchor, its first byte that is neither 0 nor 0xFF
// (memory is full of those: a pattern found by one would be tried at each).
// It views bytes held elsewhere (the secret's own, or the scan's mapping).
//
// A pattern that measures chance has wild places (`wild`, one flag a byte):
// any byte that `allowed` admits stands there. It is anchored by a byte that
// is not wild, and tried at every byte when all are.
struct Pattern {
  Pattern() = default;
  Pattern(std::string_view maskedBytes, size_t strideBytes, const unsigned char* wildPlaces = nullptr,
          const bool* allowedBytes = nullptr)
      : masked(maskedBytes), stride(strideBytes), wild(wildPlaces), allowed(allowedBytes) {
    while (anchor + 1 < masked.size() && (isCommon(masked[anchor]) || isWild(anchor))) ++anchor;
    anchored = !masked.empty() && !isWild(anchor);
  }
  bool isWild(size_t k) const { return wild && wild[k]; }
  bool matches(size_t k, unsigned char plain) const {
    return isWild(k) ? allowed[plain] : (plain ^ MaskedSecret::kMask) == static_cast<unsigned char>(masked[k]);
  }
  size_t span() const { return masked.empty() ? 0 : (masked.size() - 1) * stride + 1; }
  static bool isCommon(char maskedByte) {
    const unsigned char plain = static_cast<unsigned char>(maskedByte) ^ MaskedSecret::kMask;
    return plain == 0x00 || plain == 0xFF;
  }

  std::string_view masked;
  size_t stride = 1;
  const unsigned char* wild = nullptr;
  const bool* allowed = nullptr;
  size_t anchor = 0;
  bool anchored = true;
};

// The forms of one secret: its bytes, and for a text its UTF-16 form and its
// array of one-character texts.
struct Forms {
  static constexpr size_t kMost = 3;
  Pattern patterns[kMost];
  size_t count = 0;
  void add(std::string_view masked, size_t stride, const unsigned char* wild = nullptr, const bool* allowed = nullptr) {
    patterns[count++] = Pattern(masked, stride, wild, allowed);
  }
  const Pattern* begin() const { return patterns; }
  const Pattern* end() const { return patterns + count; }
};

// The longest span of the forms of a secret of `size` bytes: its UTF-16 form
// or its array of one-character texts.
size_t longestSpan(size_t size) { return std::max(2 * size, (size - 1) * sizeof(std::string) + 1); }

// Matches of the pattern in memory read into `data` that start before
// `starts` (the later ones are the next window's).
size_t countIn(const unsigned char* data, size_t size, size_t starts, const Pattern& pattern) {
  const std::string_view masked = pattern.masked;
  const size_t n = masked.size();
  const size_t span = pattern.span();
  if (n == 0 || size < span) return 0;
  const size_t end = std::min(starts, size - span + 1);
  const auto matchesAt = [&](size_t start) {
    size_t k = 0;
    while (k < n && pattern.matches(k, data[start + k * pattern.stride])) ++k;
    return k == n;
  };
  size_t found = 0;
  if (!pattern.anchored) {
    for (size_t start = 0; start < end; ++start)
      if (matchesAt(start)) ++found;
    return found;
  }
  const size_t shift = pattern.anchor * pattern.stride;  // from a match's start to its anchor
  const unsigned char anchor = static_cast<unsigned char>(masked[pattern.anchor]) ^ MaskedSecret::kMask;
  for (size_t at = shift; at < end + shift; ++at) {
    const void* next = std::memchr(data + at, anchor, end + shift - at);
    if (!next) break;
    at = static_cast<size_t>(static_cast<const unsigned char*>(next) - data);
    const size_t start = at - shift;
    if (matchesAt(start)) ++found;
  }
  return found;
}

// Whether some page of [at, at + size) is in memory. A page never touched
// reads as zeros and holds nothing; reading the gigabytes a sanitizer
// reserves page by page would take minutes. When it cannot be told, it may be.
bool anyPageResident(uintptr_t at, size_t size) {
  unsigned char pages[(ScanMemory::kWindow >> 12) + 64];  // a window and its overlap, in pages of 4 KiB or more
  const size_t count = (size + kPage - 1) / kPage;
  if (count > sizeof pages) return true;
  if (::mincore(reinterpret_cast<void*>(at), size, pages) != 0) return true;
  return std::any_of(pages, pages + count, [](unsigned char p) { return (p & 1) != 0; });
}

}  // namespace

MaskedSecret MaskedSecret::take(std::string& plain) {
  auto masked = std::make_shared<std::string>();
  masked->reserve(plain.size());
  for (char c : plain) masked->push_back(static_cast<char>(static_cast<unsigned char>(c) ^ kMask));
  platform::clearText(plain);
  MaskedSecret secret;
  secret.length_ = masked->size();
  secret.bytes_ = std::move(masked);
  return secret;
}

MaskedSecret MaskedSecret::part(size_t offset, size_t length) const {
  MaskedSecret part = *this;
  part.offset_ = offset_ + std::min(offset, length_);
  part.length_ = offset < length_ ? std::min(length, length_ - offset) : 0;
  return part;
}

MaskedSecret randomHexSecret(size_t bytes) {
  auto raw = platform::crypto::randomBytes(bytes);
  std::string text = platform::toHex(raw);
  platform::clearBytes(raw);
  return MaskedSecret::take(text);
}

void* plantInHeapBlock(const MaskedSecret& secret, size_t blockSize, size_t offset) {
  void* block = std::malloc(blockSize);
  volatile auto* bytes = static_cast<volatile unsigned char*>(block);
  for (size_t i = 0; i < blockSize; ++i) bytes[i] = 0;
  for (size_t i = 0; i < secret.size() && offset + i < blockSize; ++i)
    bytes[offset + i] = static_cast<unsigned char>(secret.masked()[i]) ^ MaskedSecret::kMask;
  return block;
}

namespace {

// Places where any of the forms stands, in one pass over the memory.
size_t countForms(const ScanMemory& memory, const Forms& forms) {
  const size_t regionCount = writableRegions(memory);
  constexpr uintptr_t kLargestRegion = uintptr_t{16} << 30;  // 16 GiB
  const int mem = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
  if (mem < 0) return 0;
  size_t found = 0;
  for (size_t r = 0; r < regionCount; ++r) {
    const Region& region = memory.regions()[r];
    // A sanitizer's shadow is terabytes reserved, never the program's data.
    if (region.end - region.begin > kLargestRegion) continue;
    // Windows overlap by the longest form's span less one, so a match across
    // two windows is read whole by the first; it counts the matches that
    // start in it before the next window's start.
    for (uintptr_t at = region.begin; at < region.end; at += ScanMemory::kWindow) {
      const size_t want = std::min<size_t>(memory.windowSize(), region.end - at);
      if (!anyPageResident(at, want)) continue;
      const ssize_t got = ::pread(mem, memory.window(), want, static_cast<off_t>(at));
      if (got <= 0) break;
      for (const Pattern& pattern : forms)
        found += countIn(memory.window(), static_cast<size_t>(got), ScanMemory::kWindow, pattern);
    }
  }
  ::close(mem);
  return found;
}

bool isText(std::string_view masked) {
  return std::all_of(masked.begin(), masked.end(), [](char c) {
    const unsigned char plain = static_cast<unsigned char>(c) ^ MaskedSecret::kMask;
    return plain >= 0x20 && plain < 0x7F;
  });
}

// The forms of a secret, its UTF-16 form built in `room` (twice its size,
// and twice again for its wild places when it has some). With `whole`, each
// form from its first byte; otherwise without what a freed block's start
// loses, where a tail of kShortestTail bytes or more is left: the first
// kOverwritten bytes of its bytes and of its UTF-16 form, the first
// character of its array (in a large block the allocator overwrites the
// first element's characters too); and a short text without what a move
// overwrites, its first byte. `wild` (one flag a byte) marks the places
// where any byte `allowed` admits stands.
Forms formsOf(std::string_view masked, bool whole, char* room, const unsigned char* wild = nullptr,
              const bool* allowed = nullptr) {
  const auto tail = [whole](std::string_view bytes, size_t drop) {
    if (!whole && bytes.size() >= drop + kShortestTail) bytes.remove_prefix(drop);
    return bytes;
  };
  // The wild places of `part`, a tail of `all` whose places are `places`.
  const auto wildOf = [](std::string_view all, std::string_view part, const unsigned char* places) {
    return places ? places + (all.size() - part.size()) : nullptr;
  };
  Forms forms;
  std::string_view bytes = tail(masked, kOverwritten);
  // A text of kInsideText bytes or fewer stands inside its string object,
  // and a move leaves it there but for its first byte.
  if (!whole && bytes.size() <= kInsideText && bytes.size() > kShortestTail) bytes.remove_prefix(1);
  forms.add(bytes, 1, wildOf(masked, bytes, wild), allowed);
  if (!isText(masked)) return forms;
  // As UTF-16: each character a unit of two bytes, the second 0.
  const size_t n = masked.size();
  unsigned char* wild16 = wild ? reinterpret_cast<unsigned char*>(room + 2 * n) : nullptr;
  for (size_t i = 0; i < n; ++i) {
    room[2 * i] = masked[i];
    room[2 * i + 1] = static_cast<char>(MaskedSecret::kMask);  // 0, masked
    if (wild16) {
      wild16[2 * i] = wild[i];
      wild16[2 * i + 1] = 0;
    }
  }
  const std::string_view utf16(room, 2 * n);
  const std::string_view utf16Tail = tail(utf16, kOverwritten);
  forms.add(utf16Tail, 1, wildOf(utf16, utf16Tail, wild16), allowed);
  std::string_view characters = masked;
  if (!whole && characters.size() > 8) characters.remove_prefix(1);
  forms.add(characters, sizeof(std::string), wildOf(masked, characters, wild), allowed);
  return forms;
}

// Places where `secret` stands in any of its forms. Nothing here comes from
// the heap: an allocation would be handed the block of its size freed last,
// where a copy of the secret may lie, and overwrite it before the scan.
size_t count(const MaskedSecret& secret, bool whole) {
  const std::string_view masked = secret.masked();
  if (masked.empty()) return 0;
  if (masked.size() < kShortestPattern) {
    ADD_FAILURE() << "a secret of " << masked.size() << " bytes is counted: chance may match it";
    return 0;
  }
  const ScanMemory memory(longestSpan(masked.size()) - 1, 2 * masked.size());
  if (!memory.ok()) return 0;
  return countForms(memory, formsOf(masked, whole || secret.lookedForWhole(), memory.formRoom()));
}

}  // namespace

MaskedSecret MaskedSecret::beside(std::string_view before, std::string_view after) const {
  auto bytes = std::make_shared<std::string>();
  bytes->reserve(before.size() + length_ + after.size());
  const auto masking = [&bytes](std::string_view plain) {
    for (char c : plain) bytes->push_back(static_cast<char>(static_cast<unsigned char>(c) ^ kMask));
  };
  masking(before);
  bytes->append(masked());
  masking(after);
  MaskedSecret secret;
  secret.length_ = bytes->size();
  secret.bytes_ = std::move(bytes);
  secret.whole_ = true;
  return secret;
}

MaskedSecret randomSecret(size_t length, std::string_view alphabet) {
  std::string text;
  text.reserve(length);
  // Bytes past the last whole run of the alphabet are drawn again, so each
  // character is as likely as the next.
  const size_t fair = 256 - 256 % alphabet.size();
  while (text.size() < length) {
    auto raw = platform::crypto::randomBytes(length);
    for (uint8_t b : raw)
      if (b < fair && text.size() < length) text.push_back(alphabet[b % alphabet.size()]);
    platform::clearBytes(raw);
  }
  return MaskedSecret::take(text);
}

std::string lengthWordOf(size_t length) {
  std::string word(sizeof(size_t), '\0');
  std::memcpy(word.data(), &length, sizeof length);
  return word;
}

double chanceOfAFalseFind(std::string_view before, size_t length, std::string_view alphabet, std::string_view after) {
  const size_t n = before.size() + length + after.size();
  if (alphabet.empty() || n == 0) return 0;
  // The room for the forms (4n), then the shape masked (n), its wild places
  // (n) and the bytes the alphabet admits (256): all in the scan's mapping.
  const ScanMemory memory(longestSpan(n) - 1, 6 * n + 256);
  if (!memory.ok()) return 1;
  char* room = memory.formRoom();
  char* shape = room + 4 * n;
  auto* wild = reinterpret_cast<unsigned char*>(shape + n);
  auto* allowed = reinterpret_cast<bool*>(wild + n);
  for (char c : alphabet) allowed[static_cast<unsigned char>(c)] = true;
  size_t at = 0;
  const auto put = [&](char plain, bool isWild) {
    shape[at] = static_cast<char>(static_cast<unsigned char>(plain) ^ MaskedSecret::kMask);
    wild[at++] = isWild ? 1 : 0;
  };
  for (char c : before) put(c, false);
  for (size_t i = 0; i < length; ++i) put(alphabet[0], true);
  for (char c : after) put(c, false);
  const size_t places = countForms(memory, formsOf(std::string_view(shape, n), true, room, wild, allowed));
  return static_cast<double>(places) / std::pow(static_cast<double>(alphabet.size()), static_cast<double>(length));
}

void* plantOtherFormsInHeapBlock(const MaskedSecret& secret, size_t offset) {
  const size_t n = secret.size();
  const size_t arrayAt = offset + 2 * n + 64;
  const size_t blockSize = arrayAt + n * sizeof(std::string);
  void* block = std::malloc(blockSize);
  volatile auto* bytes = static_cast<volatile unsigned char*>(block);
  for (size_t i = 0; i < blockSize; ++i) bytes[i] = 0;
  for (size_t i = 0; i < n; ++i) {
    const auto plain = static_cast<unsigned char>(static_cast<unsigned char>(secret.masked()[i]) ^ MaskedSecret::kMask);
    bytes[offset + 2 * i] = plain;
    // A one-character text: its pointer and size, then the character.
    bytes[arrayAt + i * sizeof(std::string) + 2 * sizeof(size_t)] = plain;
  }
  return block;
}

size_t countInProcessMemory(const MaskedSecret& secret) { return count(secret, false); }

size_t countWholeInProcessMemory(const MaskedSecret& secret) { return count(secret, true); }

}  // namespace razad_test
