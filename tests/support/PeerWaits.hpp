#pragma once
// Waiting for requests to reach a loopback peer, through runUntil(): the main
// run loop is served meanwhile, so a request that needs a main-queue step
// first (a token, a hop from a worker) still goes out.
#include <cstddef>
#include <string>

#include "support/RunUntil.hpp"

namespace sim {
class SimulatedCloud;
}

namespace razad_test {

class LoopbackServer;

// Until `count` requests whose path contains `pathContains` have arrived.
[[nodiscard]] ::testing::AssertionResult runUntilRequests(const sim::SimulatedCloud& cloud,
                                                          const std::string& pathContains, size_t count);
// Until `count` requests have arrived.
[[nodiscard]] ::testing::AssertionResult runUntilRequests(const LoopbackServer& server, size_t count);

}  // namespace razad_test
