#pragma once
// A label: plain or attributed text with its colour, font and alignment.
// Setting either text replaces the other (the attributed text of a plain
// text has no attributes).
#include <optional>
#include <string>

#include "platform/ui/AttributedString.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {

enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

class Label : public View {
 public:
  Label();
  explicit Label(const Rect& frame);
  explicit Label(std::string text);
  const char* kind() const override { return "Label"; }

  const std::optional<std::string>& text() const { return text_; }
  void setText(std::optional<std::string> text);
  const std::optional<AttributedString>& attributedText() const { return attributed_; }
  void setAttributedText(std::optional<AttributedString> text);
  // The text, or "" when there is none.
  std::string displayText() const { return text_.value_or(""); }

  Color textColor = Color::label();
  Font font = Font::systemFont(17);
  TextAlignment textAlignment = TextAlignment::Natural;
  int numberOfLines = 1;
  LineBreakMode lineBreakMode = LineBreakMode::TruncateTail;
  bool adjustsFontSizeToFitWidth = false;
  double minimumScaleFactor = 0;
  std::optional<Color> highlightedTextColor;
  bool isHighlighted = false;

 private:
  std::optional<std::string> text_;
  std::optional<AttributedString> attributed_;
};

}  // namespace platform::ui
