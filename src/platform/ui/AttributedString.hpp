#pragma once
// Text with attributes over UTF-16 ranges. Attributes are kept as the runs
// they were added in; the attributes at a position are those of every run
// covering it, later runs winning.
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/TextRange.hpp"

namespace platform::ui {

enum class TextAlignment { Natural, Left, Center, Right, Justified };

struct TextAttributes {
  std::optional<Color> foregroundColor;
  std::optional<Color> backgroundColor;
  std::optional<Font> font;
  std::optional<int> underlineStyle;
  std::optional<std::string> link;
  std::optional<double> kern;
  std::optional<TextAlignment> alignment;
  std::optional<double> lineSpacing;

  // Fields set in `other` replace those here.
  void merge(const TextAttributes& other);
  bool operator==(const TextAttributes&) const = default;
};

class AttributedString {
 public:
  struct Run {
    TextRange range;
    TextAttributes attributes;
    bool operator==(const Run&) const = default;
  };

  AttributedString() = default;
  explicit AttributedString(std::string text, TextAttributes attributes = {});

  const std::string& string() const { return text_; }
  size_t length() const;  // UTF-16 units

  // Adds attributes over `range`; a range outside the text is clipped to it.
  void addAttributes(const TextAttributes& attributes, TextRange range);
  void append(const AttributedString& other);

  TextAttributes attributesAt(size_t index) const;
  const std::vector<Run>& runs() const { return runs_; }

  bool operator==(const AttributedString&) const = default;

 private:
  std::string text_;
  std::vector<Run> runs_;
};

}  // namespace platform::ui
