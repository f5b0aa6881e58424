#include "utilities/GraphemeClusters.hpp"

#include <cstdint>
#include <vector>

namespace GraphemeClusters {
namespace {

struct CodePoint {
  char32_t value;
  size_t offset;  // in bytes
  size_t length;  // in bytes
};

// Decodes one UTF-8 sequence; an invalid byte becomes U+FFFD of length 1.
CodePoint decode(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t b0 = byte(at);
  size_t length = 0;
  char32_t value = 0;
  if (b0 < 0x80) return {b0, at, 1};
  if ((b0 & 0xE0) == 0xC0) {
    length = 2, value = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, value = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, value = b0 & 0x07;
  } else {
    return {0xFFFD, at, 1};
  }
  if (at + length > text.size()) return {0xFFFD, at, 1};
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return {0xFFFD, at, 1};
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  return {value, at, length};
}

enum class Kind { Other, CR, LF, Control, Extend, ZWJ, RegionalIndicator, Prepend, SpacingMark, L, V, T, LV, LVT, Pictographic };

bool in(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

Kind kindOf(char32_t c) {
  if (c == 0x0D) return Kind::CR;
  if (c == 0x0A) return Kind::LF;
  if (c < 0x20 || in(c, 0x7F, 0x9F) || c == 0x200B || c == 0x2028 || c == 0x2029) return Kind::Control;
  if (c == 0x200D) return Kind::ZWJ;
  if (c == 0x200C) return Kind::Extend;
  // Combining marks of the common scripts, variation selectors, emoji
  // modifiers and tags.
  if (in(c, 0x0300, 0x036F) || in(c, 0x0483, 0x0489) || in(c, 0x0591, 0x05BD) || in(c, 0x0610, 0x061A) ||
      in(c, 0x064B, 0x065F) || c == 0x0670 || in(c, 0x06D6, 0x06DC) || in(c, 0x06DF, 0x06E4) ||
      in(c, 0x0900, 0x0902) || c == 0x093A || c == 0x093C || in(c, 0x0941, 0x0948) || c == 0x094D ||
      in(c, 0x0951, 0x0957) || in(c, 0x0962, 0x0963) || in(c, 0x0E31, 0x0E31) || in(c, 0x0E34, 0x0E3A) ||
      in(c, 0x0E47, 0x0E4E) || in(c, 0x1AB0, 0x1AFF) || in(c, 0x1DC0, 0x1DFF) || in(c, 0x20D0, 0x20FF) ||
      in(c, 0x302A, 0x302F) || in(c, 0x3099, 0x309A) || in(c, 0xFE00, 0xFE0F) || in(c, 0xFE20, 0xFE2F) ||
      in(c, 0x1F3FB, 0x1F3FF) || in(c, 0xE0020, 0xE007F) || in(c, 0xE0100, 0xE01EF))
    return Kind::Extend;
  if (in(c, 0x0903, 0x0903) || c == 0x093B || in(c, 0x093E, 0x0940) || in(c, 0x0949, 0x094C) ||
      in(c, 0x094E, 0x094F) || c == 0x0E33)
    return Kind::SpacingMark;
  if (in(c, 0x1F1E6, 0x1F1FF)) return Kind::RegionalIndicator;
  if (in(c, 0x1100, 0x115F) || in(c, 0xA960, 0xA97C)) return Kind::L;
  if (in(c, 0x1160, 0x11A7) || in(c, 0xD7B0, 0xD7C6)) return Kind::V;
  if (in(c, 0x11A8, 0x11FF) || in(c, 0xD7CB, 0xD7FB)) return Kind::T;
  if (in(c, 0xAC00, 0xD7A3)) return (c - 0xAC00) % 28 == 0 ? Kind::LV : Kind::LVT;
  if (c == 0x00A9 || c == 0x00AE || c == 0x203C || c == 0x2049 || c == 0x2122 || c == 0x2139 ||
      in(c, 0x2194, 0x21AA) || in(c, 0x231A, 0x23FF) || in(c, 0x24C2, 0x24C2) || in(c, 0x25AA, 0x27BF) ||
      in(c, 0x2934, 0x2935) || in(c, 0x2B05, 0x2B55) || c == 0x3030 || c == 0x303D || c == 0x3297 || c == 0x3299 ||
      in(c, 0x1F000, 0x1F1E5) || in(c, 0x1F200, 0x1F3FA) || in(c, 0x1F400, 0x1FAFF))
    return Kind::Pictographic;
  return Kind::Other;
}

// Whether there is a boundary between `before` and `next`; `state` carries
// what the rules for flags and joined emoji need of the run so far.
struct State {
  size_t regionalIndicators = 0;  // in a row, ending at `before`
  bool pictographicRun = false;   // Pictographic Extend* (ZWJ)? ending at `before`
};

bool isBoundary(Kind before, Kind next, const State& state) {
  if (before == Kind::CR && next == Kind::LF) return false;
  if (before == Kind::CR || before == Kind::LF || before == Kind::Control) return true;
  if (next == Kind::CR || next == Kind::LF || next == Kind::Control) return true;
  if (before == Kind::L && (next == Kind::L || next == Kind::V || next == Kind::LV || next == Kind::LVT)) return false;
  if ((before == Kind::LV || before == Kind::V) && (next == Kind::V || next == Kind::T)) return false;
  if ((before == Kind::LVT || before == Kind::T) && next == Kind::T) return false;
  if (next == Kind::Extend || next == Kind::ZWJ || next == Kind::SpacingMark) return false;
  if (before == Kind::Prepend) return false;
  if (before == Kind::ZWJ && next == Kind::Pictographic && state.pictographicRun) return false;
  if (before == Kind::RegionalIndicator && next == Kind::RegionalIndicator) return state.regionalIndicators % 2 == 0;
  return true;
}

}  // namespace

std::vector<std::string_view> clusters(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  size_t at = 0;
  Kind before = Kind::Control;
  State state;
  while (at < text.size()) {
    const CodePoint cp = decode(text, at);
    const Kind kind = kindOf(cp.value);
    if (at > 0 && isBoundary(before, kind, state)) {
      out.push_back(text.substr(start, at - start));
      start = at;
    }
    state.regionalIndicators = kind == Kind::RegionalIndicator ? state.regionalIndicators + 1 : 0;
    if (kind == Kind::Pictographic) {
      state.pictographicRun = true;
    } else if (kind != Kind::Extend && kind != Kind::ZWJ) {
      state.pictographicRun = false;
    }
    before = kind;
    at += cp.length;
  }
  if (start < text.size()) out.push_back(text.substr(start));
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
