#pragma once
// Helpers of the mesh cloud client's tests.
#include <string>

#include "platform/Dispatch.hpp"
#include "platform/Json.hpp"
#include "support/RunUntil.hpp"
#include "support/TestCertificate.hpp"

namespace rest_test {

// Writes the certificate of `certificate` as DER to `path`; returns the path.
std::string writeDer(const razad_test::TestCertificate& certificate, const std::string& path);

// Drains every queue, serves the main run loop until `done()` holds (see
// RunUntil.hpp) and drains again, so that what the awaited step set going has
// ended too. Time-outs and retries run on the test clock (runFor).
template <typename Done>
[[nodiscard]] ::testing::AssertionResult settleUntil(Done done, const std::string& what = "the awaited step") {
  platform::drainAllQueues();
  auto reached = razad_test::runUntil(done, what);
  platform::drainAllQueues();
  return reached;
}

inline platform::Json json(const char* text) { return platform::Json::parse(text); }

// A dictionary as a JSON value whose key order is not significant.
inline nlohmann::json value(const platform::Json& ordered) { return nlohmann::json::parse(ordered.dump()); }

}  // namespace rest_test
