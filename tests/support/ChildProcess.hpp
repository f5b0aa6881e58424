#pragma once
// A program started as a child of this test process: this process's
// environment with some variables set or removed, each standard stream kept,
// sent to /dev/null or given a descriptor of the test's own, and this
// process's working folder or one given.
// startThisProgram() starts this test program again, running one test only:
// a test that needs a second process (a run stopped at a write, a peer that
// keeps its own memory) is that test in a child.
#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace razad_test {

struct ChildOptions {
  // Where a standard stream goes: this process's own, /dev/null, or a
  // descriptor (given as such, >= 0).
  static constexpr int kInherit = -1;
  static constexpr int kDiscard = -2;

  // Set in the child's environment, replacing an entry of the same name;
  // removed from it when nothing.
  std::vector<std::pair<std::string, std::optional<std::string>>> variables;
  int input = kInherit;
  int output = kInherit;
  int errors = kInherit;
  // The child's working folder; this process's when empty.
  std::string workingFolder = {};
};

// Starts `program` with `arguments` (after its own name); its process id, or
// -1 when it could not start.
pid_t startProcess(const std::string& program, const std::vector<std::string>& arguments,
                   const ChildOptions& options);
// This test program again, running only the test named `test`
// ("Suite.Name").
pid_t startThisProgram(const std::string& test, const ChildOptions& options);
// Waits for the child to end; its status as waitpid gives it, or -1.
int waitForChild(pid_t child);

}  // namespace razad_test
