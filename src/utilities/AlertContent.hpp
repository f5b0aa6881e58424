#pragma once
// What a custom alert shows: an image, a message, an optional action button
// and, for a failure, a close button.
#include <optional>
#include <string>

struct AlertContent {
  std::optional<std::string> image;        // image resource at the top of the card
  std::optional<std::string> description;  // the message
  std::optional<bool> isButtonEnabled;     // the action button gets a title and an action
  std::optional<std::string> buttonTitle;
  std::optional<bool> isError;             // close button shown; the action reports an error
};
