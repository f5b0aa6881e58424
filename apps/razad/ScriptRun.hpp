#pragma once
// A scripted run: launches the application on the test clock and plays the
// commands of a script, printing each command with its answer as a session
// gives it: the screen when it changed, else what the command did. The run
// stops at the first command that fails (an `expect` that does not find its
// text included) and returns 1; it returns 0 at the end of the script, at
// `quit`, or at Ctrl-C or SIGTERM.
#include <istream>
#include <memory>
#include <ostream>

namespace platform::ui {
class ApplicationDelegate;
}

namespace razad {

int runScript(std::istream& script, std::ostream& out, std::ostream& err,
              std::shared_ptr<platform::ui::ApplicationDelegate> application);

}  // namespace razad
