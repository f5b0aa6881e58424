#include "apps/razad/SignalStop.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace razad {
namespace {

constexpr int kGraceMilliseconds = 5000;  // for the run to stop by itself before its folders are removed

std::atomic<int> signalled{0};
int wakeFds[2] = {-1, -1};  // the handlers write the signal's number; the watcher reads it
std::mutex foldersMutex;
std::vector<std::string>& folders() {
  static std::vector<std::string> list;
  return list;
}

void onSignal(int signal) {
  const unsigned char byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t written = ::write(wakeFds[1], &byte, 1);
}

// The signal's default action on this process: it ends here.
[[noreturn]] void endBy(int signal) {
  std::fflush(stdout);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  std::_Exit(128 + signal);
}

// Removes the named folders and ends the process.
[[noreturn]] void endNow(int signal) {
  {
    std::lock_guard<std::mutex> lock(foldersMutex);
    std::error_code ec;
    for (const auto& folder : folders()) std::filesystem::remove_all(folder, ec);
  }
  endBy(signal);
}

void watch() {
  unsigned char byte = 0;
  while (::read(wakeFds[0], &byte, 1) != 1) {
  }
  signalled = byte;
  pollfd again{wakeFds[0], POLLIN, 0};
  ::poll(&again, 1, kGraceMilliseconds);  // a second signal does not wait
  endNow(byte);
}

}  // namespace

void stopOnSignals() {
  if (wakeFds[0] >= 0 || ::pipe2(wakeFds, O_CLOEXEC) != 0) return;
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

bool stopRequested() { return signalled != 0; }

void endAsSignalled() {
  if (const int signal = signalled) endBy(signal);
}

}  // namespace razad
