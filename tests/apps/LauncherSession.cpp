/*
 * Runs the launcher as a child process joined by two pipes: the test writes command lines into
 * one, and the child's standard output and error come back through the other into printed_.
 * readSome is the only reader, polling until a deadline. waitFor and end read through it, and
 * seen_ makes each waitFor look only past the previous match. waitForEndUnread and
 * waitUntilOutputFull leave the output unread; end() then drains it and reaps the child. The
 * destructor kills and reaps any child still running.
 */
#include "apps/LauncherSession.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <optional>
#include <thread>

#include "support/ChildProcess.hpp"

namespace razad_test {
namespace {

// Whether the signal `number` waits, not yet taken, for the process `pid`.
bool pending(int pid, int number) {
  // Linux's per-process status file; when it cannot be read, no line matches.
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  // Signal n is bit n-1 of the mask: SIGINT (2) is 0x2.
  const unsigned long long bit = 1ULL << (number - 1);
  for (std::string line; std::getline(status, line);) {
    // Both the thread's and the process's pending masks are checked; the hex mask follows the
    // 7-character label.
    if ((line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0) &&
        (std::stoull(line.substr(7), nullptr, 16) & bit) != 0)
      return true;
  }
  return false;
}

}  // namespace

LauncherSession::LauncherSession(const Options& options) {
  int in[2], out[2];
  // If a pipe fails, pid_ and both descriptors stay -1 and every method does nothing.
  if (::pipe2(in, O_CLOEXEC) != 0) return;
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return;
  }
  ChildOptions child;
  // A terminal's environment binds libraries lazily, unlike this test's.
  child.variables = {{"TMPDIR", options.temporaryFolder},
                     {"RAZAD_RESOURCES", options.resources},
                     {"RAZAD_HOME", options.home.empty() ? std::nullopt : std::optional(options.home)},
                     {"LD_BIND_NOW", std::nullopt}};
  child.input = in[0];
  // Output and errors share one pipe, so printed_ keeps their order.
  child.output = child.errors = out[1];
  child.workingFolder = options.workingFolder;
  pid_ = startProcess(RAZAD_LAUNCHER, options.arguments, child);
  ::close(in[0]);
  ::close(out[1]);
  // The child's ends are closed above because, while this process held out[1], reading would never
  // see the end of output.
  input_ = in[1];
  output_ = out[0];
}

LauncherSession::~LauncherSession() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  closeInput();
  if (output_ >= 0) ::close(output_);
}

void LauncherSession::type(const std::string& line) {
  // A launcher that has ended makes the write fail, not this process end.
  static const bool pipesQuiet = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
  const std::string text = line + "\n";
  // Nothing is sent once the input is closed or SIGPIPE stays in force; a failed or short write is
  // dropped.
  if (input_ < 0 || !pipesQuiet) return;
  [[maybe_unused]] const ssize_t written = ::write(input_, text.data(), text.size());
}

void LauncherSession::closeInput() {
  if (input_ >= 0) ::close(input_);
  // Set to -1 so that a later call or the destructor does not close it again.
  input_ = -1;
}

bool LauncherSession::readSome(std::chrono::steady_clock::time_point deadline) {
  using namespace std::chrono;
  // Less than a millisecond left rounds to 0 and counts as past the time.
  const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
  if (output_ < 0 || left <= 0) return false;
  pollfd fd{output_, POLLIN, 0};
  // A timeout or a poll error both end the read.
  if (::poll(&fd, 1, static_cast<int>(left)) <= 0) return false;
  char buffer[4096];
  const ssize_t n = ::read(output_, buffer, sizeof buffer);
  // 0 means end of output: the launcher closed it or ended.
  if (n <= 0) return false;
  printed_.append(buffer, static_cast<size_t>(n));
  return true;
}

bool LauncherSession::waitFor(const std::string& text, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Searching from seen_ means the same text printed twice needs two calls: a match of "ok" at
    // 10 moves seen_ to 12.
    if (const size_t at = printed_.find(text, seen_); at != std::string::npos) {
      seen_ = at + text.size();
      return true;
    }
    if (!readSome(deadline)) return false;
  }
}

bool LauncherSession::waitUntilOutputFull(std::chrono::seconds limit) {
  // A writer of the pipe's own, which never writes: a pipe with no room
  // left does not poll writable.
  const std::string pipe = "/proc/self/fd/" + std::to_string(output_);
  // Opening the pipe's /proc entry gives a second writer to the same pipe. Non-blocking, so the
  // open does not wait.
  const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (writer < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool full = false;
  while (!full && std::chrono::steady_clock::now() < deadline) {
    pollfd fd{writer, POLLOUT, 0};
    // With a zero timeout, a result of 0 means not writable, so the pipe has no room left.
    full = ::poll(&fd, 1, 0) == 0;
    if (!full) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::close(writer);
  return full;
}

void LauncherSession::signal(int number) {
  // Nothing to wait for when there is no child or kill fails, and SIGKILL is not waited on.
  if (pid_ <= 0 || ::kill(pid_, number) != 0 || number == SIGKILL) return;
  // At most 1000 ticks of 10 ms, about 10 seconds.
  for (int tick = 0; tick < 1000 && pending(pid_, number); ++tick)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

bool LauncherSession::waitForEndUnread(std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (pid_ > 0) {
    // Zeroed because, with WNOHANG, si_pid stays 0 while the child still runs.
    siginfo_t info{};
    // WNOWAIT: end() still collects its status.
    if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return false;
    if (info.si_pid == pid_) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

int LauncherSession::end(std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // Drains output until its end or the deadline.
  while (readSome(deadline)) {
  }
  if (pid_ <= 0) return -1;
  // Past the deadline the child is killed, so that waitpid cannot block for ever.
  if (std::chrono::steady_clock::now() >= deadline) ::kill(pid_, SIGKILL);
  int status = -1;
  ::waitpid(pid_, &status, 0);
  // The destructor then neither kills nor reaps it again.
  pid_ = -1;
  return status;
}

}  // namespace razad_test
