#pragma once
// `razad` started as a person starts it from a terminal: its arguments, with a
// temporary folder of the test's own (TMPDIR), and RAZAD_HOME and its working
// folder only when given; commands written to its input as they come, its
// output (standard output and error together) read until a text shows, a
// signal sent, its end.
#include <chrono>
#include <string>
#include <vector>

namespace razad_test {

class LauncherSession {
 public:
  struct Options {
    std::vector<std::string> arguments;
    std::string temporaryFolder;  // its TMPDIR
    std::string home = {};        // its RAZAD_HOME; none when empty
    std::string resources = RAZAD_SOURCE_DIR "/resources";
    std::string workingFolder = {};  // this process's when empty
  };

  explicit LauncherSession(const Options& options);
  // Kills the launcher if it still runs.
  ~LauncherSession();
  LauncherSession(const LauncherSession&) = delete;
  LauncherSession& operator=(const LauncherSession&) = delete;

  // Writes `line` and a newline to its input.
  void type(const std::string& line);
  void closeInput();
  // Reads its output until `text` shows after what earlier calls waited for,
  // at most `limit`; whether it showed.
  bool waitFor(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(60));
  // Waits, reading nothing, until its output pipe has no room left, so that
  // its next write blocks (at most `limit`); whether it came to that.
  bool waitUntilOutputFull(std::chrono::seconds limit = std::chrono::seconds(60));
  // Sends the signal and waits until the launcher has taken it: two of a
  // kind sent at once would come as one.
  void signal(int number);
  // Waits for its end without reading its output, at most `limit`; whether
  // it ended. end() then reads what it printed and gives its status.
  bool waitForEndUnread(std::chrono::seconds limit);
  // Reads its output to the end and waits for it (at most `limit`, then it is
  // killed); its status as waitpid gives it.
  int end(std::chrono::seconds limit = std::chrono::seconds(60));

  const std::string& printed() const { return printed_; }
  // Its process id, as its log lines name it.
  int pid() const { return pid_; }

 private:
  // Reads what is ready before `deadline`; false at the
  // end of output or past the time.
  bool readSome(std::chrono::steady_clock::time_point deadline);

  int pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::string printed_;
  size_t seen_ = 0;  // where the next waitFor looks from
};

}  // namespace razad_test
