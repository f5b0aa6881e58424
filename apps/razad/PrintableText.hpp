#pragma once
// Text as the launcher prints it to a terminal. A screen's text holds what
// the application was given (a name may come from the cloud) and a script's
// line what its author wrote: any control character in them (escape, bell,
// backspace, carriage return, tab, delete, the C1 range) is printed as an
// escape ("\x1B", "\u009B"), so no text moves the cursor, clears the
// terminal or rings the bell. The line feed stays: it ends a line of the
// screen.
#include <string>
#include <string_view>

namespace razad {

std::string printable(std::string_view text);

}  // namespace razad
