#pragma once
// What the tests of runs killed at a write share: the application started
// in this process on a home folder of the demo home, as a launch starts it,
// driven by the launcher's commands on the test clock; the count of durable
// writes that exits the process at the k-th; and readers of the files a run
// leaves.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "apps/razad/CommandInterpreter.hpp"
#include "sim/home/DemoHome.hpp"
#include "support/AppTest.hpp"

namespace razad_test {

// The exit status of a process stopped at its write.
inline constexpr int kStoppedAtWrite = 7;

// Counts the durable writes from now on and exits the process at the k-th:
// after a file is renamed into place or a cache commit reaches its log, and
// before a place-store commit (the state after the write before it). What
// that write was goes to the file `note` first.
void stopAtWrite(int k, const std::string& note);

// The killed runs go side by side, each a child process on a folder of its
// own: so many at a time.
inline constexpr size_t kRunsAtOnce = 4;
// Calls `run(i)` for each i below `count`, kRunsAtOnce at a time, each on a
// thread of its own; returns once all have returned.
void runSideBySide(size_t count, const std::function<void(size_t)>& run);

// The whole text of a file; empty when there is none.
std::string readText(const std::string& path);
size_t occurrences(const std::string& text, const std::string& of);

class DemoHomeRunFixture : public AppTest {
 protected:
  void TearDown() override;
  // A new application on `folder`, on the demo home, as a launch would
  // start it; its commands on the test clock.
  razad::CommandInterpreter startOn(const std::string& folder);

  std::unique_ptr<sim::DemoHome> home_;
};

}  // namespace razad_test
