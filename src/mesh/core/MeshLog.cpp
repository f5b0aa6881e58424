#include "mesh/core/MeshLog.hpp"

#include <syslog.h>

#include <memory>
#include <mutex>

namespace {

void toSystemLog(const std::string& line) { syslog(LOG_DEBUG, "%s", line.c_str()); }

struct State {
  std::mutex mutex;
  std::shared_ptr<const MeshLog::Sink> sink = std::make_shared<const MeshLog::Sink>(toSystemLog);
};

State& state() {
  static State s;
  return s;
}

std::shared_ptr<const MeshLog::Sink> currentSink() {
  std::lock_guard lock(state().mutex);
  return state().sink;
}

}  // namespace

bool MeshLog::enabled() { return currentSink() != nullptr; }

void MeshLog::write(const std::string& line) {
  if (auto sink = currentSink()) (*sink)(line);
}

void MeshLog::setSink(Sink sink) {
  std::lock_guard lock(state().mutex);
  state().sink = sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
}

void MeshLog::restoreDefault() { setSink(toSystemLog); }
