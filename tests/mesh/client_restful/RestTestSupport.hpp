#pragma once
// Helpers of the mesh cloud client's tests.
#include <chrono>
#include <string>
#include <thread>

#include "platform/Dispatch.hpp"
#include "platform/Json.hpp"
#include "support/TestCertificate.hpp"

namespace rest_test {

// Writes the certificate of `certificate` as DER to `path`; returns the path.
std::string writeDer(const razad_test::TestCertificate& certificate, const std::string& path);

// Serves the main queue and the workers until `done()` holds, at most about
// ten seconds.
template <typename Done>
bool settleUntil(Done done) {
  for (int round = 0; round < 1000; ++round) {
    platform::drainAllQueues();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

inline platform::Json json(const char* text) { return platform::Json::parse(text); }

// A dictionary as a JSON value whose key order is not significant.
inline nlohmann::json value(const platform::Json& ordered) { return nlohmann::json::parse(ordered.dump()); }

}  // namespace rest_test
