// The toolbox's view helpers and stack-trace log. Text is measured with the
// platform font's fixed advance per character; a line is 1.2 point sizes high.
#include <execinfo.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "mesh/app/DIZUtilities.hpp"
#include "platform/Log.hpp"
#include "platform/ui/View.hpp"

namespace {

constexpr double kLineHeightPerPoint = 1.2;

// The UTF-8 code points of `text`, each as its own string.
std::vector<std::string> codePoints(std::string_view text) {
  std::vector<std::string> out;
  for (unsigned char c : text) {
    // A byte of the form 10xxxxxx continues the current code point and any other byte starts a new
    // one, so a two-byte "é" stays one string.
    if ((c & 0xC0) != 0x80 || out.empty()) out.emplace_back();
    out.back().push_back(static_cast<char>(c));
  }
  return out;
}

// Wraps one paragraph into lines no wider than maxWidth: at blanks where it
// can, inside a word where the word alone is too wide. Appends the widths.
void wrapParagraph(std::string_view paragraph, const platform::ui::Font& font, double maxWidth,
                   std::vector<double>& lineWidths) {
  std::string line;
  auto flush = [&] {
    // Blanks at a line's end take no room.
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lineWidths.push_back(font.widthOf(line));
    line.clear();
  };
  size_t start = 0;
  // The <= lets an empty paragraph, or the empty word after a trailing blank, pass once. Doubled
  // blanks give empty words, which keep an extra blank inside the line.
  while (start <= paragraph.size()) {
    size_t end = paragraph.find(' ', start);
    if (end == std::string_view::npos) end = paragraph.size();
    const std::string word(paragraph.substr(start, end - start));
    const std::string candidate = line.empty() ? word : line + " " + word;
    // At 10 points per character and maxWidth 50, "aaa bbbb" gives line widths 30 and 40.
    if (font.widthOf(candidate) <= maxWidth) {
      line = candidate;
    } else {
      // A word that does not fit starts a fresh line and is added one code point at a time, so it
      // breaks only where it must. Its tail stays in line for the next word.
      if (!line.empty()) flush();
      for (const auto& cp : codePoints(word)) {
        // An empty line is never flushed, so a single code point wider than maxWidth still gets a
        // line of its own.
        if (!line.empty() && font.widthOf(line + cp) > maxWidth) flush();
        line += cp;
      }
    }
    start = end + 1;
  }
  // Every paragraph, even an empty one, adds at least one width.
  flush();
}

platform::ui::Size boundingSize(const std::string& text, const platform::ui::Font& font, double maxWidth) {
  if (text.empty()) return {0, 0};
  std::vector<double> lineWidths;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    // A trailing newline leaves one more, empty paragraph, so "ab\n" counts as two lines.
    if (end == std::string::npos) end = text.size();
    wrapParagraph(std::string_view(text).substr(start, end - start), font, maxWidth, lineWidths);
    start = end + 1;
  }
  // lineWidths cannot be empty here, because the text is not empty and every paragraph flushes a
  // width.
  const double width = *std::max_element(lineWidths.begin(), lineWidths.end());
  // Two lines in a 10-point font give 2 × 10 × 1.2 = 24.
  return {width, static_cast<double>(lineWidths.size()) * font.pointSize * kLineHeightPerPoint};
}

}  // namespace

double DIZUtilities::calculateLabelHeightForText(const std::string& text, const platform::ui::Font& font,
                                                 double maxWidth) {
  return boundingSize(text, font, maxWidth).height;
}

double DIZUtilities::calculateLabelWidthForText(const std::string& text, const platform::ui::Font& font,
                                                double maxWidth) {
  return boundingSize(text, font, maxWidth).width;
}

bool DIZUtilities::iterateSubviewsOfUIView(const platform::ui::View& view, int depth, std::string_view className) {
  for (const auto& subview : view.subviews()) {
    // Pre-order depth-first search: each child is tested, then its subtree, before the next
    // sibling. The view itself is never tested.
    if (className == subview->kind()) return true;
    if (!subview->subviews().empty() && iterateSubviewsOfUIView(*subview, depth + 1, className)) return true;
  }
  return false;
}

void DIZUtilities::stackTrace() {
  constexpr int kFrames = 2;  // this function and its caller
  void* frames[kFrames];
  const int count = backtrace(frames, kFrames);
  // With fewer than two frames there is no caller entry, so nothing is logged.
  if (count < kFrames) return;
  // backtrace_symbols returns a single malloc'd block that the caller frees, hence std::free.
  std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
  if (!symbols) return;

  std::vector<std::string> parts;
  // The caller's line is cut at every separator character and empty pieces are dropped. The pieces
  // fill the labels in order, and labels left without a piece are logged empty.
  const std::string_view entry = symbols.get()[1];
  constexpr std::string_view kSeparators = " -[]+?.,";
  size_t start = 0;
  while (start < entry.size()) {
    size_t end = entry.find_first_of(kSeparators, start);
    if (end == std::string_view::npos) end = entry.size();
    if (end > start) parts.emplace_back(entry.substr(start, end - start));
    start = end + 1;
  }
  static constexpr const char* kLabels[] = {"Stack", "Framework", "Memory address", "Class caller",
                                            "Function caller"};
  for (size_t i = 0; i < std::size(kLabels); ++i)
    platform::Log::write("DIZUtilities", std::string(kLabels[i]) + " = " + (i < parts.size() ? parts[i] : ""));
}
