#pragma once
// The text and selection of a text input, shared by TextField and TextView.
// With no selection set, the caret stays at the end of the text.
#include <optional>
#include <string>

#include "platform/ui/TextRange.hpp"

namespace platform::ui {

struct EditBuffer {
  std::string text;
  std::optional<TextRange> selection;

  TextRange selectedRange() const;
  // The range a delete key removes: the selection when it is not empty,
  // else the character before the caret; nothing at the start.
  std::optional<TextRange> deletionRange() const;
  // Replaces `range` (clipped to the text) and puts the caret after the
  // replacement (or keeps it at the end when no selection was set).
  void replace(TextRange range, const std::string& replacement);
};

}  // namespace platform::ui
