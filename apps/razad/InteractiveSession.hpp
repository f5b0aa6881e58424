#pragma once
// The interactive launcher: the application on the real clock's main run
// loop, commands read from standard input (without blocking the loop), and
// the screen printed whenever it changes, each time followed by a line that
// names `help` and `quit` (the prompt, printed again after every message).
// Ends at `quit`, the end of input, Ctrl-C or SIGTERM.
#include <memory>

namespace platform::ui {
class ApplicationDelegate;
}

namespace razad {

int runInteractive(std::shared_ptr<platform::ui::ApplicationDelegate> application);

}  // namespace razad
