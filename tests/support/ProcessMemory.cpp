#include "support/ProcessMemory.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/SecureClear.hpp"

namespace razad_test {
namespace {

struct Region {
  uintptr_t begin, end;
};

// Writable private mappings, read before the scan allocates anything more.
std::vector<Region> writableRegions() {
  std::vector<Region> regions;
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    unsigned long begin = 0, end = 0;
    char perms[5] = {0};
    if (std::sscanf(line.c_str(), "%lx-%lx %4s", &begin, &end, perms) != 3) continue;
    if (perms[0] != 'r' || perms[1] != 'w' || perms[3] != 'p') continue;
    if (line.find("[vvar]") != std::string::npos || line.find("[vsyscall]") != std::string::npos) continue;
    regions.push_back({begin, end});
  }
  return regions;
}

// Matches of the masked needle in memory read into `data`.
size_t countIn(const unsigned char* data, size_t size, const std::string& masked) {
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
  static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> pages((size + page - 1) / page);
  if (::mincore(reinterpret_cast<void*>(at), size, pages.data()) != 0) return true;
  return std::any_of(pages.begin(), pages.end(), [](unsigned char p) { return (p & 1) != 0; });
}

}  // namespace

MaskedSecret MaskedSecret::take(std::string& plain) {
  MaskedSecret secret;
  secret.masked_.reserve(plain.size());
  for (char c : plain) secret.masked_.push_back(static_cast<char>(static_cast<unsigned char>(c) ^ kMask));
  platform::clearText(plain);
  return secret;
}

size_t countInProcessMemory(const MaskedSecret& secret) {
  if (secret.size() == 0) return 0;
  const auto regions = writableRegions();
  // The window the memory is read into is a mapping of its own, left out of
  // the scan (it was not among the regions listed above) and cleared after.
  constexpr size_t kWindow = size_t{1} << 20;
  constexpr uintptr_t kLargestRegion = uintptr_t{16} << 30;  // 16 GiB
  const size_t overlap = secret.size() - 1;
  void* mapped = ::mmap(nullptr, kWindow + overlap, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return 0;
  auto* window = static_cast<unsigned char*>(mapped);
  const int mem = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
  size_t found = 0;
  for (const Region& region : regions) {
    if (reinterpret_cast<uintptr_t>(window) >= region.begin && reinterpret_cast<uintptr_t>(window) < region.end)
      continue;
    // A sanitizer's shadow is terabytes reserved, never the program's data.
    if (region.end - region.begin > kLargestRegion) continue;
    // Windows overlap by the needle's length less one, so a needle across
    // two windows is found once.
    for (uintptr_t at = region.begin; at < region.end; at += kWindow) {
      const size_t want = std::min<size_t>(kWindow + overlap, region.end - at);
      if (!anyPageResident(at, want)) continue;
      const ssize_t got = ::pread(mem, window, want, static_cast<off_t>(at));
      if (got <= 0) break;
      // A match that starts in the overlap does not fit in it: it is counted
      // by the next window.
      found += countIn(window, static_cast<size_t>(got), secret.masked());
    }
  }
  if (mem >= 0) ::close(mem);
  std::memset(window, 0, kWindow + overlap);
  ::munmap(mapped, kWindow + overlap);
  return found;
}

}  // namespace razad_test
