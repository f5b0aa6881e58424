#include "support/ProcessMemory.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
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
// regions read from it, and the window that memory is read into. Pages are
// only made resident when written, so the room for the longest list costs
// nothing; once unmapped, nothing of it stays in the process.
class ScanMemory {
 public:
  static constexpr size_t kListRoom = size_t{64} << 20;  // the longest list: 65,530 lines of a path each
  static constexpr size_t kMaxRegions = 65536;           // the kernel's default limit of mappings
  static constexpr size_t kWindow = size_t{1} << 20;

  explicit ScanMemory(size_t overlap) : windowSize_(kWindow + overlap) {
    usable_ = roundUp(kListRoom) + roundUp(kMaxRegions * sizeof(Region)) + roundUp(windowSize_);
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

// Matches of the masked needle in memory read into `data`.
size_t countIn(const unsigned char* data, size_t size, std::string_view masked) {
  const size_t n = masked.size();
  size_t found = 0;
  const unsigned char first = static_cast<unsigned char>(masked[0]) ^ MaskedSecret::kMask;
  for (size_t i = 0; i + n <= size; ++i) {
    const void* next = std::memchr(data + i, first, size - n + 1 - i);
    if (!next) break;
    i = static_cast<size_t>(static_cast<const unsigned char*>(next) - data);
    size_t k = 1;
    while (k < n && (data[i + k] ^ MaskedSecret::kMask) == static_cast<unsigned char>(masked[k])) ++k;
    if (k == n) ++found;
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
  MaskedSecret secret;
  secret.masked_.reserve(plain.size());
  for (char c : plain) secret.masked_.push_back(static_cast<char>(static_cast<unsigned char>(c) ^ kMask));
  platform::clearText(plain);
  return secret;
}

MaskedSecret MaskedSecret::part(size_t offset, size_t length) const {
  MaskedSecret part;
  if (offset < masked_.size()) part.masked_ = masked_.substr(offset, length);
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

// Places where the masked `needle` stands.
size_t countNeedle(std::string_view needle) {
  if (needle.empty()) return 0;
  ScanMemory memory(needle.size() - 1);
  if (!memory.ok()) return 0;
  const size_t regionCount = writableRegions(memory);
  constexpr uintptr_t kLargestRegion = uintptr_t{16} << 30;  // 16 GiB
  const int mem = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
  if (mem < 0) return 0;
  size_t found = 0;
  for (size_t r = 0; r < regionCount; ++r) {
    const Region& region = memory.regions()[r];
    // A sanitizer's shadow is terabytes reserved, never the program's data.
    if (region.end - region.begin > kLargestRegion) continue;
    // Windows overlap by the needle's length less one, so a needle across
    // two windows is found once.
    for (uintptr_t at = region.begin; at < region.end; at += ScanMemory::kWindow) {
      const size_t want = std::min<size_t>(memory.windowSize(), region.end - at);
      if (!anyPageResident(at, want)) continue;
      const ssize_t got = ::pread(mem, memory.window(), want, static_cast<off_t>(at));
      if (got <= 0) break;
      // A match that starts in the overlap does not fit in it: it is counted
      // by the next window.
      found += countIn(memory.window(), static_cast<size_t>(got), needle);
    }
  }
  ::close(mem);
  return found;
}

}  // namespace

size_t countInProcessMemory(const MaskedSecret& secret) {
  std::string_view needle = secret.masked();
  if (needle.size() > 2 * kOverwritten) needle.remove_prefix(kOverwritten);
  return countNeedle(needle);
}

size_t countWholeInProcessMemory(const MaskedSecret& secret) { return countNeedle(secret.masked()); }

}  // namespace razad_test
