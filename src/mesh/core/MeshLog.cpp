/*
 * Keeps the log's sink in one mutex-guarded state. The sink stays unset until first use, when the
 * setting decides between the platform log and none. Readers copy the shared_ptr under the lock
 * and call it outside the lock, so setSink can run at the same time without freeing a sink that is
 * in use.
 */
#include "mesh/core/MeshLog.hpp"

#include <memory>
#include <mutex>
#include <optional>

#include "platform/Log.hpp"
#include "platform/Settings.hpp"
#include "platform/Singletons.hpp"

namespace {

void toPlatformLog(const std::string& line) { platform::Log::write(MeshLog::kChannel, line); }

struct State {
  std::mutex mutex;
  // Unset: the default, decided from the setting on first use.
  std::optional<std::shared_ptr<const MeshLog::Sink>> sink;
};

State& state() {
  static State s;
  // Registers the reset hook once, on the first call to state(), so a singleton reset returns the
  // log to its default.
  static const bool registered = platform::Singletons::registerReset("MeshLog", [] { MeshLog::restoreDefault(); });
  (void)registered;
  return s;
}

std::shared_ptr<const MeshLog::Sink> currentSink() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (!s.sink) {
    bool on = platform::Settings::boolean(MeshLog::kPacketLogSetting, false);
    s.sink = on ? std::make_shared<const MeshLog::Sink>(toPlatformLog) : nullptr;
  }
  return *s.sink;
}

}  // namespace

bool MeshLog::enabled() { return currentSink() != nullptr; }

void MeshLog::write(const std::string& line) {
  if (auto sink = currentSink()) (*sink)(line);
}

void MeshLog::setSink(Sink sink) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.sink = sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
}

void MeshLog::restoreDefault() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.sink.reset();
}
