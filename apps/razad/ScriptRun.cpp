#include "apps/razad/ScriptRun.hpp"

#include <string>

#include "apps/razad/CommandInterpreter.hpp"
#include "apps/razad/PrintableText.hpp"
#include "apps/razad/SignalStop.hpp"
#include "platform/Dispatch.hpp"
#include "platform/RunLoop.hpp"
#include "platform/ui/Application.hpp"

namespace razad {

int runScript(std::istream& script, std::ostream& out, std::ostream& err,
              std::shared_ptr<platform::ui::ApplicationDelegate> application) {
  platform::RunLoop::main().useTestClock();
  platform::ui::Application::shared().launch(std::move(application));
  CommandInterpreter interpreter(CommandInterpreter::Clock::Test);
  std::string shown = interpreter.screen();
  out << shown << "----\n";

  std::string line;
  int number = 0;
  while (!stopRequested()) {  // Ctrl-C or SIGTERM: as quit
    out.flush();  // what the run has shown reaches its reader before it waits for a line
    if (!std::getline(script, line)) break;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const CommandResult result = interpreter.execute(line);
    const std::string text = line.find_first_not_of(" \t") == std::string::npos ? "" : line;
    if (!text.empty() && text[text.find_first_not_of(" \t")] != '#') out << "> " << printable(text) << "\n";
    if (!result.ok) {
      err << "line " << number << ": " << printable(result.message) << "\n" << interpreter.screen();
      return 1;
    }
    if (result.quit) break;
    // Answered as in a session: its text (help), what it changed off the
    // screen, then the screen when it changed, else what it did.
    out << printable(result.message);
    const std::string now = interpreter.screen();
    const bool changed = now != shown || result.printScreen;
    if (!result.answer.empty() && (result.answerAlways || !changed)) out << printable(result.answer) << "\n";
    if (changed) {
      out << now << "----\n";
      shown = now;
    }
  }
  return 0;
}

}  // namespace razad
