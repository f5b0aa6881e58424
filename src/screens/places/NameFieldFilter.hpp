#pragma once
// The typing rule of the home, room and load name fields: a "." already in
// the field turns into a blank, and the edit is accepted when the text it
// would give has at most `longest` UTF-16 units of letters, digits and
// blanks. A tab or a line break in the edit goes in as a blank (the field's
// text changes through the same rule; this edit is refused in its place).
// `tooLong` learns whether the length was the reason. Main thread.
#include <string>

#include "platform/ui/TextField.hpp"

bool nameFieldAccepts(platform::ui::TextField& field, platform::ui::TextRange range, const std::string& replacement,
                      size_t longest, bool* tooLong = nullptr);
