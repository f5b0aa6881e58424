#include "apps/razad/SignalStop.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

extern char** environ;

namespace razad {
namespace {

constexpr int kGraceMilliseconds = 5000;  // for the run to stop by itself before its folders are removed

std::atomic<int> signalled{0};
std::atomic<bool> saidStopping{false};  // by the run, or by the watcher in its stead
std::atomic<bool> endClaimed{false};    // the run's last line in the day's log, by the run or the watcher
std::atomic<EndWriter> endWriter{nullptr};
bool errorsOnTerminal = false;  // standard error is a terminal: a stop is said after the echoed ^C
int wakeFds[2] = {-1, -1};  // the handlers write the signal's number; the watcher reads it
std::mutex foldersMutex;
std::vector<std::string>& folders() {
  static std::vector<std::string> list;
  return list;
}

// How the watcher ended a run that did not stop by itself, as said on
// standard error and in the day's log. Fixed texts: the watcher makes no text
// of its own.
const char* endedByTheWatcher(int signal, bool second) {
  if (signal == SIGINT)
    return second ? "stopped on Ctrl-C (SIGINT); a second signal ended it at once"
                  : "stopped on Ctrl-C (SIGINT); the run did not stop by itself within 5 s";
  return second ? "stopped on SIGTERM; a second signal ended it at once"
                : "stopped on SIGTERM; the run did not stop by itself within 5 s";
}
static_assert(kGraceMilliseconds == 5000, "the texts above name the grace period");

// Says on standard error how the watcher ends the run, in one write(2) of
// the fixed text: no lock of the output, which the run may hold. Nothing when
// standard error has no room (a pipe nobody reads): the write would block the
// end.
void sayEnded(const char* how) {
  char line[160];
  size_t length = 0;
  for (const char* part : {errorsOnTerminal ? "\n" : "", "razad: ", how, "\n"}) {
    const size_t n = std::min(std::strlen(part), sizeof line - length);
    std::memcpy(line + length, part, n);
    length += n;
  }
  pollfd room{STDERR_FILENO, POLLOUT, 0};
  if (::poll(&room, 1, 0) != 1 || (room.revents & POLLOUT) == 0) return;
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, length);
}

void onSignal(int signal) {
  const unsigned char byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t written = ::write(wakeFds[1], &byte, 1);
}

// The signal's default action on this process: it ends here. Nothing is
// flushed: the run may hold the output's lock.
[[noreturn]] void endBy(int signal) {
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  std::_Exit(128 + signal);
}

// Has the named folders removed once this process has ended, when no write
// of the run can make them again: a shell of its own (in a process group of
// its own, out of reach of a further Ctrl-C) waits for the end of a pipe that
// only this process holds, then removes them.
void removeAfterTheEnd() {
  std::vector<std::string> args{"/bin/sh", "-c", "read -r _; rm -rf -- \"$@\"", "sh"};
  {
    std::lock_guard<std::mutex> lock(foldersMutex);
    if (folders().empty()) return;
    args.insert(args.end(), folders().begin(), folders().end());
  }
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = 0;
  ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[0]);  // ends[1] stays open until this process ends
}

// Waits for the grace period, or for a second signal, which does not wait;
// whether one came. A handler that runs on this thread cuts the wait short
// (EINTR) and leaves its byte in the pipe.
bool secondSignalWithinTheGrace() {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(kGraceMilliseconds);
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return false;
    pollfd again{wakeFds[0], POLLIN, 0};
    const int ready = ::poll(&again, 1, static_cast<int>(left));
    if (ready >= 0) return ready == 1;
  }
}

void watch() {
  unsigned char byte = 0;
  while (::read(wakeFds[0], &byte, 1) != 1) {
  }
  signalled = byte;
  const bool second = secondSignalWithinTheGrace();
  // The run did not stop in time: what it has not said, the watcher says.
  const char* how = endedByTheWatcher(byte, second);
  if (!saidStopping.exchange(true)) sayEnded(how);
  const EndWriter writer = endWriter.load();
  if (writer && !endClaimed.exchange(true)) writer(how);
  removeAfterTheEnd();
  endBy(byte);
}

}  // namespace

void stopOnSignals() {
  if (wakeFds[0] >= 0 || ::pipe2(wakeFds, O_CLOEXEC) != 0) return;
  errorsOnTerminal = ::isatty(STDERR_FILENO) == 1;
  std::thread(watch).detach();
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
}

void removeOnSignal(const std::string& folder) {
  std::lock_guard<std::mutex> lock(foldersMutex);
  folders().push_back(folder);
}

void forgetOnSignal(const std::string& folder) {
  std::lock_guard<std::mutex> lock(foldersMutex);
  std::erase(folders(), folder);
}

bool stopRequested() {
  const int signal = signalled;
  if (signal == 0) return false;
  if (!saidStopping.exchange(true)) {
    const char* name = signal == SIGINT ? "Ctrl-C" : "SIGTERM";
    std::fprintf(stderr, "%srazad: stopping on %s%s; a second %s ends it at once\n", errorsOnTerminal ? "\n" : "",
                 name, signal == SIGINT ? " (SIGINT)" : "", name);
  }
  return true;
}

const char* stoppedBy() {
  const int signal = signalled;
  if (signal == 0) return nullptr;
  return signal == SIGINT ? "Ctrl-C (SIGINT)" : "SIGTERM";
}

void writeEndOnSignal(EndWriter writer) { endWriter = writer; }

bool claimEnd() { return !endClaimed.exchange(true); }

void endAsSignalled() {
  const int signal = signalled;
  if (signal == 0) return;
  std::fflush(stdout);
  endBy(signal);
}

}  // namespace razad
