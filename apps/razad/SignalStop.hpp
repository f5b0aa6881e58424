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
// and never writes to the output through its lock: the run's thread may hold
// it, blocked in a write. When it ends the process itself and the run has not
// said it stops, it says so on standard error, and why ("razad: stopped on
// SIGTERM; the run did not stop by itself within 5 s"), in one write(2) of a
// fixed text (none when standard error has no room left); and it writes the
// run's last line in the day's log when the run has not (writeEndOnSignal()).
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
// The signal that stopped the run, as a person names it ("Ctrl-C (SIGINT)",
// "SIGTERM"); null when none did.
const char* stoppedBy();

// The run's last line in the day's log, which says how it ended: the run
// writes it once it has ended, the watcher when it ends the process itself,
// whichever claims it first (claimEnd()). The watcher has `writer` write it,
// given how the run ended; it takes no lock and allocates nothing (one
// write(2) of a line made ready before).
using EndWriter = void (*)(const char* how);
void writeEndOnSignal(EndWriter writer);
// True to the first caller, the run or the watcher, which then writes the line.
bool claimEnd();

// After the run's objects have gone: when a signal stopped the run, ends the
// process as that signal does, and does not return.
void endAsSignalled();

}  // namespace razad
