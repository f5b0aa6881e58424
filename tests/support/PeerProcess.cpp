/*
 * Runs a second copy of the test program as a peer. The parent creates a temporary folder and a
 * pipe, passes the folder path and the pipe's reading descriptor through environment variables,
 * and keeps the writing end. The child serves its run loop until that pipe ends, which happens
 * when the parent closes it in stop() or exits. The parent reads the files the child writes into
 * the folder and collects its exit status with endedWell().
 */
#include "support/PeerProcess.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <thread>

#include "platform/FileManager.hpp"
#include "platform/RunLoop.hpp"
#include "support/AppTest.hpp"
#include "support/ChildProcess.hpp"

namespace razad_test {
namespace {

constexpr const char* kFolderVariable = "RAZAD_TEST_PEER_FOLDER";
// The reading end of the pipe whose writing end only the parent holds.
constexpr const char* kPipeVariable = "RAZAD_TEST_PEER_PARENT_PIPE";
// Interval between polls; lines() waits up to 1500 ticks, about 30 seconds.
constexpr auto kTick = std::chrono::milliseconds(20);

// Whether the pipe from the parent has ended (closed, or the parent gone).
bool parentEnded(int pipe) {
  pollfd readable{pipe, POLLIN, 0};
  // A zero timeout only peeks: nothing readable means the parent is still there, while a read of 0
  // (end of file) or an error means it is gone.
  if (::poll(&readable, 1, 0) == 0) return false;
  char byte = 0;
  return ::read(pipe, &byte, 1) <= 0;
}

}  // namespace

// Resumed first so a paused child can notice the closed pipe and exit before waitForChild blocks;
// the second stop() does nothing once toPeer_ is -1.
PeerProcess::~PeerProcess() {
  if (pid_ > 0) {
    resume();
    stop();
    waitForChild(pid_);
  }
  stop();
  if (!folder_.empty()) removeTree(folder_);
}

bool PeerProcess::start(const std::string& test, const Variables& variables) {
  folder_ = makeTempDir("razad-peer-");
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return false;
  ::fcntl(ends[0], F_SETFD, 0);  // the reading end goes to the peer
  ChildOptions options;
  options.variables = variables;
  options.variables.emplace_back(kFolderVariable, folder_);
  options.variables.emplace_back(kPipeVariable, std::to_string(ends[0]));
  options.output = ChildOptions::kDiscard;
  pid_ = startThisProgram(test, options);
  ::close(ends[0]);
  toPeer_ = ends[1];
  return pid_ > 0;
}

std::optional<std::vector<std::string>> PeerProcess::lines(const std::string& name) const {
  std::string text;
  const std::string path = folder_ + "/" + name;
  // Retries until the file can be read or 1500 ticks have passed; a file that is empty or never
  // appears gives nullopt.
  for (int tick = 0; tick < 1500 && !platform::FileManager::readText(path, text); ++tick)
    std::this_thread::sleep_for(kTick);
  if (text.empty()) return std::nullopt;
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

bool PeerProcess::pause() { return pid_ > 0 && ::kill(pid_, SIGSTOP) == 0; }

void PeerProcess::resume() {
  if (pid_ > 0) ::kill(pid_, SIGCONT);
}

void PeerProcess::stop() {
  if (toPeer_ >= 0) ::close(toPeer_);
  toPeer_ = -1;
}

bool PeerProcess::endedWell(std::chrono::seconds bound) {
  int status = 0;
  pid_t ended = 0;
  const auto until = std::chrono::steady_clock::now() + bound;
  // Polls with WNOHANG until the bound expires; pid_ becomes -1 after reaping, so the destructor
  // does not wait again.
  while (pid_ > 0 && (ended = ::waitpid(pid_, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(kTick);
  if (ended != pid_) return false;
  pid_ = -1;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The folder is reported only when the pipe variable is also set, that is, in a process started by
// start().
const char* PeerProcess::folderGiven() { return std::getenv(kPipeVariable) ? std::getenv(kFolderVariable) : nullptr; }

void PeerProcess::serveUntilParentEnds(const std::function<void()>& round) {
  const char* pipe = std::getenv(kPipeVariable);
  if (!pipe) return;
  const int parent = std::atoi(pipe);
  while (!parentEnded(parent)) {
    // Each round advances the run loop by 0.02 seconds, runs the caller's round, then sleeps for
    // one tick.
    platform::RunLoop::main().runFor(0.02);
    if (round) round();
    std::this_thread::sleep_for(kTick);
  }
}

}  // namespace razad_test
