#pragma once
// The launcher as a process of its own: `razad script FILE` on a given home
// folder (and resources folder), as a person would start the application
// again after quitting it.
// What it printed (standard output and error) and how it ended.
#include <stdio.h>
#include <sys/wait.h>

#include <string>

namespace razad_test {

struct LauncherRun {
  int status = -1;  // as waitpid gives it
  std::string printed;
  bool succeeded() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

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
  return run;
}

}  // namespace razad_test
