/*
 * Keeps text with attribute runs measured in UTF-16 units; later runs override earlier ones where
 * they overlap.
 */
#include "platform/ui/AttributedString.hpp"

#include <algorithm>

namespace platform::ui {

void TextAttributes::merge(const TextAttributes& o) {
  if (o.foregroundColor) foregroundColor = o.foregroundColor;
  if (o.backgroundColor) backgroundColor = o.backgroundColor;
  if (o.font) font = o.font;
  if (o.underlineStyle) underlineStyle = o.underlineStyle;
  if (o.link) link = o.link;
  if (o.kern) kern = o.kern;
  if (o.alignment) alignment = o.alignment;
  if (o.lineSpacing) lineSpacing = o.lineSpacing;
}

AttributedString::AttributedString(std::string text, TextAttributes attributes) : text_(std::move(text)) {
  // Default attributes add no run.
  if (attributes != TextAttributes{}) runs_.push_back({{0, length()}, std::move(attributes)});
}

size_t AttributedString::length() const { return utf16Length(text_); }

void AttributedString::addAttributes(const TextAttributes& attributes, TextRange range) {
  const size_t n = length();
  // Ranges are clamped to the text. For length 5, {3,10} becomes {3,2}, and {7,2} adds nothing.
  const size_t start = std::min(range.location, n);
  const size_t end = std::min(range.location + range.length, n);
  if (end <= start) return;
  runs_.push_back({{start, end - start}, attributes});
}

void AttributedString::append(const AttributedString& other) {
  const size_t offset = length();
  text_ += other.text_;
  // Appended runs are shifted by the old length so they stay on the appended text.
  for (const Run& run : other.runs_) runs_.push_back({{run.range.location + offset, run.range.length}, run.attributes});
}

TextAttributes AttributedString::attributesAt(size_t index) const {
  TextAttributes out;
  for (const Run& run : runs_) {
    // Merging in order lets the last covering run win for each attribute it sets.
    if (index >= run.range.location && index < run.range.end()) out.merge(run.attributes);
  }
  return out;
}

}  // namespace platform::ui
