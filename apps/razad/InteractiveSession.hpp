#pragma once
// The interactive launcher: the application on the real clock's main run
// loop, commands read from standard input (without blocking the loop), and
// the screen printed whenever it changes, each time followed by a line that
// names `help` and `quit` (the prompt). Every line typed is answered, an
// empty one too: what went wrong, or the screen when it changed, or what the
// command did ("gateway: back, answering again"), then the prompt again.
// Ends at `quit`, the end of input, Ctrl-C or SIGTERM.
#include <memory>

namespace platform::ui {
class ApplicationDelegate;
}

namespace razad {

int runInteractive(std::shared_ptr<platform::ui::ApplicationDelegate> application);

}  // namespace razad
