#include "support/PeerWaits.hpp"

#include "sim/cloud/SimulatedCloud.hpp"
#include "support/LoopbackServer.hpp"

namespace razad_test {

::testing::AssertionResult runUntilRequests(const sim::SimulatedCloud& cloud, const std::string& pathContains,
                                            size_t count) {
  return runUntil([&] { return cloud.requests(pathContains).size() >= count; },
                  std::to_string(count) + " request(s) to \"" + pathContains + "\" at the simulated cloud");
}

::testing::AssertionResult runUntilRequests(const LoopbackServer& server, size_t count) {
  return runUntil([&] { return server.requestCount() >= count; },
                  std::to_string(count) + " request(s) at the loopback server");
}

}  // namespace razad_test
