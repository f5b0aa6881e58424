/*
 * Routes every diagnostic line through one mutex-guarded sink that starts as a standard-error
 * writer and can be replaced or restored.
 */
#include "platform/Log.hpp"

#include <cstdio>
#include <mutex>

#include "platform/Singletons.hpp"

namespace platform {
namespace {

void toStandardError(std::string_view channel, std::string_view message) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(channel.size()), channel.data(),
               static_cast<int>(message.size()), message.data());
}

struct SinkState {
  std::mutex mutex;
  Log::Sink sink = toStandardError;
};

SinkState& logState() {
  static SinkState s;
  // This registers once, on first use, so a singleton reset puts the default sink back.
  static const bool registered = Singletons::registerReset("platform::Log", [] { Log::restoreDefault(); });
  (void)registered;
  return s;
}

}  // namespace

void Log::write(std::string_view channel, std::string_view message) {
  auto& s = logState();
  std::lock_guard lock(s.mutex);
  // An empty sink swallows the line.
  if (s.sink) s.sink(channel, message);
}

void Log::setSink(Sink sink) {
  auto& s = logState();
  std::lock_guard lock(s.mutex);
  s.sink = std::move(sink);
}

void Log::restoreDefault() { setSink(toStandardError); }

}  // namespace platform
