#pragma once
// Whether a proposed text may stand in a text field. Forms call these from
// their should-change handlers with the text as it would be after the edit;
// length limits and every other rule belong to the forms.
//
// The text and the allowed characters are compared as sets of Unicode
// scalars: the empty text is always allowed; otherwise every scalar of the
// text must be among the allowed ones. Text that is not valid UTF-8 is never
// allowed.
#include <string_view>

#include "platform/ui/TextField.hpp"

inline constexpr std::string_view kPasswordCharacters =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!@#$%^&*,_-]*";
inline constexpr std::string_view kNameCharacters =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ";

bool isAllowedInput(std::string_view text, std::string_view allowed);
bool isAllowedPasswordInput(std::string_view text);
bool isAllowedNameInput(std::string_view text);

// Writes the field's text back with every "." replaced by a blank (how the
// forms clean a field while typing). The text it gives the field is made
// once, at its size, and becomes the field's own: nothing of a password's is
// let go uncleared.
void writeBackWithoutFullStops(platform::ui::TextField& field);
