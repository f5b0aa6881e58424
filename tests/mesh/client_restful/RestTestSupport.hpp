#pragma once
// Helpers of the mesh cloud client's tests.
#include <string>

#include "platform/Dispatch.hpp"
#include "platform/Json.hpp"
#include "support/TestCertificate.hpp"

namespace rest_test {

// Writes the certificate of `certificate` as DER to `path`; returns the path.
std::string writeDer(const razad_test::TestCertificate& certificate, const std::string& path);

// Serves the main queue, the workers and the network queue until `done()`
// holds, for a bounded number of rounds. Draining waits for every exchange in
// flight, so no real time passes between rounds; time-outs and retries run on
// the test clock (runFor).
template <typename Done>
bool settleUntil(Done done) {
  for (int round = 0; round < 20; ++round) {
    platform::drainAllQueues();
    if (done()) return true;
  }
  return done();
}

inline platform::Json json(const char* text) { return platform::Json::parse(text); }

// A dictionary as a JSON value whose key order is not significant.
inline nlohmann::json value(const platform::Json& ordered) { return nlohmann::json::parse(ordered.dump()); }

}  // namespace rest_test
