#pragma once
// Ctrl-C (SIGINT) and SIGTERM end a launcher run as `quit` does: the run stops
// at its next look at its input (stopRequested()), says so, and everything it
// made goes with it as its objects go (its temporary home, the simulated
// cloud's folder); then the process ends as the signal would have ended it
// (endAsSignalled()). A run that does not stop within a few seconds (blocked
// writing to a pipe nobody reads, or reading input that does not come), or a
// second signal, ends the process at once; the folders named to
// removeOnSignal() are removed just after its end, when no write of the run
// can make them again.
//
// The handlers only write to a pipe; a thread of their own does the rest,
// and never writes to the output: the run's thread may hold its lock, blocked
// in a write.
#include <string>
#include <utility>

namespace razad {

// Installs the handlers; once per process.
void stopOnSignals();
// A folder that goes with the run even when it cannot stop in time, until
// forgotten (when it has gone with its object).
void removeOnSignal(const std::string& folder);
void forgetOnSignal(const std::string& folder);
// Names a folder to removeOnSignal() for the object's life.
class RemovedOnSignal {
 public:
  explicit RemovedOnSignal(std::string folder) : folder_(std::move(folder)) { removeOnSignal(folder_); }
  ~RemovedOnSignal() { forgetOnSignal(folder_); }
  RemovedOnSignal(const RemovedOnSignal&) = delete;
  RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

 private:
  std::string folder_;
};

// Whether a signal has asked the run to stop. The run's own thread asks: the
// first answer true says on standard error that the run stops, naming the
// signal.
bool stopRequested();
// After the run's objects have gone: when a signal stopped the run, ends the
// process as that signal does, and does not return.
void endAsSignalled();

}  // namespace razad
