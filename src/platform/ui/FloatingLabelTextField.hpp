#pragma once
// A text field with a title that floats above the text once there is text
// (or an error), and a line under it whose colour and height change while
// editing and on error.
#include <optional>
#include <string>

#include "platform/ui/TextField.hpp"

namespace platform::ui {

class FloatingLabelTextField : public TextField {
 public:
  FloatingLabelTextField() = default;
  explicit FloatingLabelTextField(const Rect& frame) : TextField(frame) {}
  const char* kind() const override { return "FloatingLabelTextField"; }

  std::optional<std::string> title;          // the placeholder when not set
  std::optional<std::string> selectedTitle;  // while editing; the title when not set
  std::optional<std::string> errorMessage;   // shown in place of the title when set
  Color titleColor = Color::gray();
  Color selectedTitleColor = Color::systemBlue();
  Color lineColor = Color::lightGray();
  Color selectedLineColor = Color::black();
  Color errorColor = Color::red();
  Color placeholderColor = Color::lightGray();
  double lineHeight = 0.5;
  double selectedLineHeight = 1.0;

  bool hasErrorMessage() const { return errorMessage && !errorMessage->empty(); }
  bool isTitleVisible() const { return !text().empty() || hasErrorMessage(); }
  std::string displayedTitle() const;
  Color currentTitleColor() const;
  Color currentLineColor() const;
  double currentLineHeight() const { return isEditing() ? selectedLineHeight : lineHeight; }
};

}  // namespace platform::ui
