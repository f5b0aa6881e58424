#include "apps/razad/InteractiveSession.hpp"

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <optional>
#include <string>

#include "apps/razad/CommandInterpreter.hpp"
#include "apps/razad/PrintableText.hpp"
#include "apps/razad/SignalStop.hpp"
#include "platform/RunLoop.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Renderer.hpp"

namespace razad {
namespace {

constexpr double kPollInterval = 0.05;  // seconds between looks at standard input and the screen
// Closes every screen shown: the line tells a newcomer where to start and how to leave.
constexpr const char* kPrompt = "---- type a command: help lists them, quit ends the session";
// Added where a screen shows no back button but the edge swipe goes back.
constexpr const char* kEdgeHintLine = "---- no back button here: edge swipes back\n";

void printPrompt() {
  std::printf("%s\n", kPrompt);
  std::fflush(stdout);
}

// What a command has to say before the screen: what went wrong ("! ..."),
// its text (help), or what it changed off the screen (a peer).
void sayFirst(const CommandResult& result) {
  if (!result.ok) {
    std::printf("! %s\n", printable(result.message).c_str());
  } else if (!result.message.empty()) {
    std::printf("%s", printable(result.message).c_str());
  }
  if (result.ok && result.answerAlways) std::printf("%s\n", printable(result.answer).c_str());
  std::fflush(stdout);
}

// Whether the screen in front can only be left by the edge swipe.
bool onlyTheEdgeGoesBack() {
  const auto rendering = platform::ui::Renderer::render();
  if (!rendering.edgeSwipe) return false;
  for (const auto& e : rendering.elements)
    if (e.isBackButton()) return false;
  return true;
}

// Lines from standard input, read without blocking.
class InputLines {
 public:
  // Takes in whatever standard input has ready, split into lines.
  void poll() {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    while (!ended_ && ::poll(&fd, 1, 0) > 0) {
      char buffer[4096];
      const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) {
        ended_ = true;
        if (!partial_.empty()) lines_.push_back(partial_);
        partial_.clear();
        break;
      }
      partial_.append(buffer, static_cast<size_t>(n));
      for (size_t pos; (pos = partial_.find('\n')) != std::string::npos;) {
        lines_.push_back(partial_.substr(0, pos));
        partial_.erase(0, pos + 1);
      }
    }
  }
  bool next(std::string& line) {
    if (lines_.empty()) return false;
    line = lines_.front();
    lines_.pop_front();
    return true;
  }
  bool finished() const { return ended_ && lines_.empty(); }

 private:
  std::deque<std::string> lines_;
  std::string partial_;
  bool ended_ = false;
};

}  // namespace

int runInteractive(std::shared_ptr<platform::ui::ApplicationDelegate> application) {
  auto& loop = platform::RunLoop::main();
  loop.useRealClock();
  platform::ui::Application::shared().launch(std::move(application));
  CommandInterpreter interpreter(CommandInterpreter::Clock::Real);
  InputLines input;
  std::string shown;
  double resumeAt = 0;
  std::optional<CommandResult> waiting;  // a `wait` under way, answered at its end
  bool busy = false;  // a command runs the main queue, which may fire this timer again

  // Prints the screen when it changed (or `always`) and whether it did.
  auto show = [&](bool always) {
    const std::string now = interpreter.screen();
    if (now == shown && !always) return false;
    shown = now;
    std::printf("%s%s", now.c_str(), onlyTheEdgeGoesBack() ? kEdgeHintLine : "");
    printPrompt();
    return true;
  };
  show(true);
  // Every command is answered, an empty line too: what it said, then the
  // screen when it changed, else what it did; then the prompt.
  auto answer = [&](const CommandResult& result) {
    sayFirst(result);
    if (show(result.printScreen)) return;
    if (result.ok && !result.answerAlways && !result.answer.empty()) std::printf("%s\n", printable(result.answer).c_str());
    printPrompt();
  };

  auto timer = platform::Timer::scheduled(kPollInterval, true, [&](platform::Timer&) {
    if (busy) return;
    busy = true;
    struct Release {
      bool& flag;
      ~Release() { flag = false; }
    } release{busy};
    if (stopRequested()) {  // Ctrl-C or SIGTERM: as quit
      loop.stop();
      return;
    }
    show(false);
    if (loop.now() < resumeAt) return;
    if (waiting) {
      answer(*waiting);
      waiting.reset();
    }
    input.poll();
    std::string line;
    while (loop.now() >= resumeAt && input.next(line)) {
      CommandResult result = interpreter.execute(line);
      if (result.quit) {
        loop.stop();
        return;
      }
      if (result.waitSeconds > 0) {
        resumeAt = loop.now() + result.waitSeconds;
        waiting = std::move(result);
      } else {
        answer(result);
      }
    }
    if (input.finished()) loop.stop();
  });
  loop.run();
  timer->invalidate();
  platform::ui::Application::shared().terminate();
  return 0;
}

}  // namespace razad
