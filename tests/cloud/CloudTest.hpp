#pragma once
// The fixture of the cloud client's tests: a fresh home (AppTest), the
// simulated cloud over HTTPS on loopback, and the client's settings pointed at
// it (base address, pinned certificate folder, client secret, tenant).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/CloudReply.hpp"
#include "platform/Bytes.hpp"
#include "platform/SecureClear.hpp"
#include "sim/cloud/SimulatedCloud.hpp"
#include "support/AppTest.hpp"

namespace cloud_test {

inline constexpr const char* kUserName = "9876543210";
// A password in the form the sign-in screen stores it (a SHA-512 hex text).
inline constexpr const char* kPassword = "3c9909afec25354d551dae21590bb26e38d53f2173b8d3dc3eee4c047e7ab1c1";

// A bearer token as plain text, to compare.
inline std::optional<std::string> plainToken(const std::optional<platform::SecretText>& token) {
  return token ? std::optional<std::string>(token->text()) : std::nullopt;
}

// Collects the lines of the log channel "cloud" while it lives.
class CloudLog {
 public:
  CloudLog();
  ~CloudLog();
  CloudLog(const CloudLog&) = delete;
  CloudLog& operator=(const CloudLog&) = delete;
  // Every line so far, each followed by a line break.
  std::string text() const;

 private:
  struct Lines;
  std::shared_ptr<Lines> lines_;
};

// What one completion received, and how often it ran.
struct Received {
  int calls = 0;
  CloudReply reply;
  std::optional<long> status;
  std::optional<platform::Bytes> bytes;
};

class CloudTest : public razad_test::AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  sim::SimulatedCloud& cloud() { return *cloud_; }
  // Adds a verified user to the cloud and stores its credentials as the
  // sign-in screen does; returns the user's uuid.
  std::string addSignedInUser();
  // Runs the main queue and waits for every request in flight, until all is
  // quiet (HTTP exchanges run on the network thread and answer on the main
  // queue). Never with a request the cloud holds: fire its time-out first.
  void settle() { drain(); }

  // Completions that record into a Received kept alive by the fixture.
  std::shared_ptr<Received> receiver();
  CloudCompletion completionInto(const std::shared_ptr<Received>& received);

  // The JSON body of a recorded request.
  static platform::Json bodyOf(const sim::CloudRequest& request);

 private:
  std::unique_ptr<sim::SimulatedCloud> cloud_;
};

}  // namespace cloud_test
