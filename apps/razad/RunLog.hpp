#pragma once
// Where a launcher run's log lines go: the day's log file in a folder
// (DiagnosticsFile), named on standard output before the run and again at
// its end, or standard error (--verbose, or when the file cannot be
// written). The day's file is shared by every run of that day in the folder:
// the run's first line there names it (what it is, its process, its home) and
// its last line says how it ended, so a person finds it among the others.
// When the signal watcher ends the process itself, it writes that last line
// (SignalStop). Outlives the run, whose threads may still write.
#include <memory>
#include <string>

namespace razad {

class DiagnosticsFile;

class RunLog {
 public:
  // `command` as `razad help` names it ("script FILE"), `run` the run as it
  // was called ("razad script /work/a.txt"), `home` where it runs ("on the
  // home /tmp/razad-home-x1").
  RunLog(bool verbose, const std::string& folder, const char* command, std::string run, const std::string& home);
  ~RunLog();
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;

  // Writes the run's last line, its exit status or the signal that stopped
  // it; returns `status`.
  int ended(int status);
  DiagnosticsFile* file() const { return file_.get(); }

 private:
  std::unique_ptr<DiagnosticsFile> file_;
  std::string ends_;  // the last line but how it ended: "razad demo ends (process 12): "
  bool claimedEnd_ = false;
};

}  // namespace razad
