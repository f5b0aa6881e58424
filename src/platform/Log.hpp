#pragma once
// The process's one channel for diagnostic lines of library code (cloud,
// cache, mesh, platform). Standard output belongs to the launcher's screen,
// so nothing in a library prints there: every line goes through this sink.
// The default sink writes "channel: message" to standard error; a test or the
// launcher can capture the lines or switch them off. Thread-safe: any thread
// may write, and the sink is called under a lock (a sink must not log).
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class Log {
 public:
  using Sink = std::function<void(std::string_view channel, std::string_view message)>;

  static void write(std::string_view channel, std::string_view message);
  // An empty sink switches every line off; restoreDefault() goes back to stderr.
  static void setSink(Sink sink);
  static void restoreDefault();
};

}  // namespace platform
