#pragma once
// A simulated peer (the cloud, a device's access point, the gateway) in a
// process of its own: this test program again, running only the test that
// serves the peer. What the peer keeps of a secret (the requests it got, its
// own keys) is then never in the memory a memory test scans here.
//
// The peer lives as long as a pipe whose writing end only this process
// holds: it ends once stop() closes that end or this process ends. It tells
// its addresses through files it writes (atomically) into a folder of its
// own, which this side removes once the peer has ended.
//
// Main thread of the test, on both sides.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace razad_test {

class PeerProcess {
 public:
  using Variables = std::vector<std::pair<std::string, std::optional<std::string>>>;

  PeerProcess() = default;
  // Stops the peer (resumed first when paused), waits for it and removes its folder.
  ~PeerProcess();
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  // Starts the test `test` ("Suite.Name") of this program as the peer, with
  // `variables` set in its environment beside its folder and pipe; its
  // output goes to /dev/null. False when it could not start.
  bool start(const std::string& test, const Variables& variables = {});
  // The lines of the file `name` of the peer's folder once the peer wrote
  // it; none when it has not within 30 seconds.
  std::optional<std::vector<std::string>> lines(const std::string& name) const;
  const std::string& folder() const { return folder_; }
  pid_t pid() const { return pid_; }

  // The peer stops where it is (SIGSTOP) and goes on (SIGCONT): a request
  // sent meanwhile waits for its reply.
  bool pause();
  void resume();
  // Closes this side's end of the pipe: the peer ends on its own.
  void stop();
  // After stop(): whether the peer ended, with exit status 0, within `bound`.
  bool endedWell(std::chrono::seconds bound);

  // ---- The peer's side ----

  // The folder the parent gave this process; null when this process is no
  // peer (its test then skips).
  static const char* folderGiven();
  // Serves the main run loop, calling `round` between its turns, until the
  // parent ends.
  static void serveUntilParentEnds(const std::function<void()>& round = {});

 private:
  std::string folder_;
  pid_t pid_ = -1;
  int toPeer_ = -1;
};

}  // namespace razad_test
