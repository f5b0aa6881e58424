#include "utilities/GraphemeClusters.hpp"

#include <unicode/ubrk.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "platform/SecureClear.hpp"

namespace GraphemeClusters {
namespace {

struct CloseBreakIterator {
  void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};

// One character break iterator per thread, opened at its first use: opening
// one reads the break rules, which costs far more than walking a name.
// Nothing when the rules cannot be had.
UBreakIterator* characterBreaks() {
  thread_local const std::unique_ptr<UBreakIterator, CloseBreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* opened = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
    if (U_FAILURE(status)) {
      if (opened) ubrk_close(opened);
      opened = nullptr;
    }
    return std::unique_ptr<UBreakIterator, CloseBreakIterator>(opened);
  }();
  return iterator.get();
}

// The text as UTF-16, which the iterator reads where it stands, with the
// UTF-8 offset of every UTF-16 unit (and of the end). The UTF-16 form is
// made at its full size at once and cleared once read: the text may be a
// one-time code or a password, and no copy of it may stay behind.
struct Utf16Text {
  std::u16string units;
  std::vector<size_t> utf8Offsets;

  explicit Utf16Text(std::string_view text) {
    units.reserve(text.size());  // never more units than bytes
    utf8Offsets.reserve(text.size() + 1);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t at = 0; at < length;) {
      const int32_t start = at;
      UChar32 c = 0;
      U8_NEXT(bytes, at, length, c);
      if (c < 0) c = 0xFFFD;  // an ill-formed sequence
      const auto count = static_cast<size_t>(U16_LENGTH(c));
      if (count == 1) {
        units.push_back(static_cast<char16_t>(c));
      } else {
        units.push_back(static_cast<char16_t>(U16_LEAD(c)));
        units.push_back(static_cast<char16_t>(U16_TRAIL(c)));
      }
      for (size_t i = 0; i < count; ++i) utf8Offsets.push_back(static_cast<size_t>(start));
    }
    utf8Offsets.push_back(text.size());
  }
  ~Utf16Text() { platform::clearText(units); }
  Utf16Text(const Utf16Text&) = delete;
  Utf16Text& operator=(const Utf16Text&) = delete;
};

}  // namespace

std::vector<std::string_view> clusters(std::string_view text) {
  std::vector<std::string_view> out;
  if (text.empty()) return out;
  UBreakIterator* breaks = characterBreaks();
  if (!breaks || text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return {text};
  const Utf16Text utf16(text);
  UErrorCode status = U_ZERO_ERROR;
  ubrk_setText(breaks, utf16.units.data(), static_cast<int32_t>(utf16.units.size()), &status);
  if (U_FAILURE(status)) return {text};
  size_t start = 0;
  for (int32_t end = ubrk_following(breaks, 0); end != UBRK_DONE; end = ubrk_next(breaks)) {
    const size_t stop = utf16.utf8Offsets[static_cast<size_t>(end)];
    out.push_back(text.substr(start, stop - start));
    start = stop;
  }
  // The iterator keeps no hold on the units, which go now.
  static const UChar kNothing[] = {0};
  ubrk_setText(breaks, kNothing, 0, &status);
  return out;
}

std::optional<std::string> first(std::string_view text) {
  auto all = clusters(text);
  if (all.empty()) return std::nullopt;
  return std::string(all.front());
}

std::optional<std::string> last(std::string_view text) {
  auto all = clusters(text);
  if (all.empty()) return std::nullopt;
  return std::string(all.back());
}

}  // namespace GraphemeClusters
