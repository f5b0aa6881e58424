#pragma once
// The one way a test waits for work on another thread (the cache queue, a
// worker, the network thread, a loopback peer): it serves the main run loop
// until the very condition it checks holds, bounded in real time and in
// rounds, and fails with what it waited for. Virtual time does not move
// (timers already due still fire); time-driven behaviour is run with runFor().
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

namespace razad_test {

struct WaitBound {
  // Long enough for a chain of TLS exchanges under a sanitizer on a loaded
  // two-core machine; a test that needs it is still stuck, not slow.
  std::chrono::milliseconds time = std::chrono::seconds(60);
  int rounds = 200'000;
};

// Main thread. Runs the main queue (and due timers) and checks `condition`
// after each round, pausing a moment between rounds for the other threads.
// Success as soon as it holds; otherwise, past either bound, a failure that
// names `what` ("waited 60.0 s (1234 rounds) for <what>").
[[nodiscard]] ::testing::AssertionResult runUntil(const std::function<bool()>& condition, const std::string& what,
                                                  WaitBound bound = {});

}  // namespace razad_test
