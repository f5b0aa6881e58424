#pragma once
// The text and selection of a text input, shared by TextField and TextView.
// With no selection set, the caret stays at the end of the text.
//
// A secret buffer (a secure entry's: a password) clears every copy of its
// text it lets go: the text it replaces, its conversions to count and edit
// it, and its own text when it goes.
#include <optional>
#include <string>

#include "platform/ui/TextRange.hpp"

namespace platform::ui {

struct EditBuffer {
  std::string text;
  std::optional<TextRange> selection;
  bool secret = false;

  EditBuffer() = default;
  ~EditBuffer();
  EditBuffer(const EditBuffer&) = delete;
  EditBuffer& operator=(const EditBuffer&) = delete;

  // Takes `newText` and drops the selection (the caret goes to the end).
  void setText(std::string newText);
  TextRange selectedRange() const;
  // The range a delete key removes: the selection when it is not empty,
  // else the character before the caret; nothing at the start.
  std::optional<TextRange> deletionRange() const;
  // Replaces `range` (clipped to the text) and puts the caret after the
  // replacement (or keeps it at the end when no selection was set).
  void replace(TextRange range, const std::string& replacement);
};

}  // namespace platform::ui
