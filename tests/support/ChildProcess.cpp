/*
 * Starts child processes with posix_spawn. Arguments and the environment are built as owned
 * strings and then turned into null-terminated pointer arrays. Stream routing and the working
 * folder are recorded as spawn file actions, which the child applies before the program runs.
 * startThisProgram runs the current executable again with a gtest filter, and waitForChild blocks
 * until the child ends.
 */
#include "support/ChildProcess.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace razad_test {
namespace {

// True only for "name=…" with exactly this name: the '=' check keeps "PATH" from matching
// "PATHS=x", and entry being longer than name keeps the index in range.
bool names(const std::string& entry, const std::string& name) {
  return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=';
}

std::vector<std::string> environmentFor(const ChildOptions& options) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    // Every inherited entry named in options is dropped, whether the option sets it or removes it;
    // set values are appended afterwards.
    for (const auto& [name, value] : options.variables) replaced = replaced || names(entry, name);
    if (!replaced) env.push_back(entry);
  }
  for (const auto& [name, value] : options.variables)
    if (value) env.push_back(name + "=" + *value);
  return env;
}

// kInherit (-1) adds no action, so the child keeps this process's stream.
void route(posix_spawn_file_actions_t& actions, int from, int to, int flags) {
  if (from == ChildOptions::kDiscard) posix_spawn_file_actions_addopen(&actions, to, "/dev/null", flags, 0);
  else if (from >= 0) posix_spawn_file_actions_adddup2(&actions, from, to);
}

// The pointers point into `texts`, so those strings must stay alive and unchanged until
// posix_spawn has returned.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> list;
  for (auto& t : texts) list.push_back(t.data());
  list.push_back(nullptr);
  return list;
}

}  // namespace

pid_t startProcess(const std::string& program, const std::vector<std::string>& arguments,
                   const ChildOptions& options) {
  std::vector<std::string> args{program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  auto env = environmentFor(options);
  auto argv = pointers(args);
  auto envp = pointers(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  route(actions, options.input, STDIN_FILENO, O_RDONLY);
  route(actions, options.output, STDOUT_FILENO, O_WRONLY);
  route(actions, options.errors, STDERR_FILENO, O_WRONLY);
  if (!options.workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder.c_str());
  pid_t pid = -1;
  // posix_spawn returns an error number rather than setting errno; any nonzero result becomes -1.
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

pid_t startThisProgram(const std::string& test, const ChildOptions& options) {
  // /proc/self/exe is the Linux link to the running executable.
  return startProcess("/proc/self/exe", {"--gtest_filter=" + test}, options);
}

int waitForChild(pid_t child) {
  int status = -1;
  // Returns -1 both for a pid that was never started and for a failed waitpid.
  if (child <= 0 || ::waitpid(child, &status, 0) != child) return -1;
  return status;
}

}  // namespace razad_test
