#pragma once
// The launcher as a process of its own: `razad script FILE` on a given home
// folder (and resources folder), as a person would start the application
// again after quitting it.
// What it printed (standard output and error), its log lines and how it
// ended.
#include <stdio.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "platform/FileManager.hpp"

namespace razad_test {

struct LauncherRun {
  int status = -1;  // as waitpid gives it
  std::string printed;
  std::string log;  // the lines of the day's log file it named
  bool succeeded() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

// The day's log file a run named as it started, from what it printed; empty
// when it named none.
inline std::string logNamed(const std::string& printed) {
  const std::string said = "Log lines go to ";
  const size_t at = printed.find(said);
  if (at == std::string::npos) return {};
  const size_t from = at + said.size();
  return printed.substr(from, printed.find(" (", from) - from);
}

inline LauncherRun runLauncherScript(const std::string& home, const std::string& script,
                                     const std::string& resources = RAZAD_SOURCE_DIR "/resources") {
  const std::string command = "RAZAD_HOME='" + home + "' RAZAD_RESOURCES='" + resources + "' '" RAZAD_LAUNCHER
                              "' script '" + script + "' 2>&1";
  LauncherRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.printed.append(buffer, n);
  run.status = ::pclose(pipe);
  // Read and removed, so that the log of the next run on this home is its own.
  if (const std::string path = logNamed(run.printed); !path.empty()) {
    platform::FileManager::readText(path, run.log);
    std::remove(path.c_str());
  }
  return run;
}

}  // namespace razad_test
