#include "apps/razad/RunLog.hpp"

#include <unistd.h>

#include <cstdio>

#include "apps/razad/DiagnosticsFile.hpp"
#include "apps/razad/SignalStop.hpp"
#include "platform/Log.hpp"

namespace razad {
namespace {

constexpr const char* kRunChannel = "launcher";

// What the signal watcher writes through, set before it may use them and
// kept to the end of the process once it has.
const DiagnosticsFile* endFile = nullptr;
const std::string* endLine = nullptr;

void writeEndBySignal(const char* how) { endFile->writeWithoutLock(kRunChannel, *endLine, how); }

}  // namespace

RunLog::RunLog(bool verbose, const std::string& folder, const char* command, std::string run,
               const std::string& home) {
  const std::string process = " (process " + std::to_string(::getpid()) + ")";
  ends_ = run + " ends" + process + ": ";
  if (!verbose) {
    file_ = DiagnosticsFile::open(folder);
    if (file_) {
      std::printf("Log lines go to %s (razad %s --verbose shows them here).\n", file_->path().c_str(), command);
    } else {
      std::printf("razad: cannot write a log file in %s; log lines show here.\n", folder.c_str());
    }
    std::fflush(stdout);
  }
  platform::Log::write(kRunChannel, run + " starts" + process + " " + home);
  if (file_) {
    endFile = file_.get();
    endLine = &ends_;
    writeEndOnSignal(writeEndBySignal);
  }
}

int RunLog::ended(int status) {
  if (!claimedEnd_ && claimEnd()) {
    claimedEnd_ = true;
    const char* signal = stoppedBy();
    platform::Log::write(kRunChannel, ends_ + (signal ? std::string("stopped on ") + signal
                                                      : "exit status " + std::to_string(status)));
  }
  return status;
}

RunLog::~RunLog() {
  if (file_) std::printf("The log of this run stays in %s.\n", file_->path().c_str());
  // The watcher writes the last line as it ends the process: the file stays.
  if (!claimedEnd_ && !claimEnd()) {
    [[maybe_unused]] DiagnosticsFile* kept = file_.release();
  }
}

}  // namespace razad
