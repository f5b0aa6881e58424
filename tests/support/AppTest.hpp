#pragma once
// The fixture most tests start from: a fresh temporary home folder, every
// singleton reset, settings back to their files, and the main run loop on the
// test clock (virtual time; runFor() moves it, nothing sleeps).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/RunUntil.hpp"

namespace razad_test {

// Time zone UTC, the C locale and, unless RAZAD_RESOURCES names another, the
// source tree's resources folder for the whole test process.
void pinProcessEnvironment();

// Makes a fresh, empty temporary folder; removed by removeTree().
std::string makeTempDir(const std::string& prefix = "razad-test-");
void removeTree(const std::string& path);
// The entries of `folder` whose names start with `prefix`, as paths, sorted;
// none when the folder cannot be read.
std::vector<std::string> entriesStartingWith(const std::string& folder, const std::string& prefix);

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Advances the test clock, firing timers and delayed blocks in order.
  void runFor(double seconds);
  // Runs the main queue and waits for the worker queues, the network thread's
  // exchanges among them, until all is idle. For a condition that another
  // thread or a loopback peer brings about, wait for it with runUntil().
  void drain();
  // Serves the main run loop until `condition` holds (see RunUntil.hpp):
  //   ASSERT_TRUE(runUntil([&] { return done; }, "the wipe's continuation"));
  [[nodiscard]] ::testing::AssertionResult runUntil(const std::function<bool()>& condition, const std::string& what,
                                                    WaitBound bound = {}) {
    return razad_test::runUntil(condition, what, bound);
  }
  const std::string& home() const { return home_; }

 private:
  std::string home_;
};

}  // namespace razad_test
