#pragma once
// The fixture of the model tests: fresh singletons on the test clock, every
// model registered, the mesh log captured, and what the models hand to the
// transport read back from its "Tx" lines (the model message and TID, after
// the sequence number and source). Replies enter through the router, as the
// transport hands them over. A fake cloud records the cloud calls and
// answers them on demand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mesh/core/DIZDeviceManager.hpp"
#include "mesh/core/MeshLog.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "mesh/models/MeshModels.hpp"
#include "mesh/core/ModelBearer.hpp"
#include "support/AppTest.hpp"
#include "support/FakeModelCloud.hpp"

namespace models_test {

inline platform::Bytes hex(std::string_view text) {
  platform::Bytes out;
  std::string compact;
  for (char c : text)
    if (c != ' ') compact.push_back(c);
  EXPECT_TRUE(platform::fromHex(compact, out)) << text;
  return out;
}

using FakeCloud = razad_test::FakeModelCloud;

// Records the time-outs the mesh service's delegates hear of, while it exists.
struct ServiceTimeouts : MeshServiceApiDelegate {
  ServiceTimeouts() { MeshServiceApi::sharedInstance().addDelegate(this); }
  ~ServiceTimeouts() override { MeshServiceApi::sharedInstance().removeDelegate(this); }
  void didTimeoutMessage(std::optional<int> id) override { timeouts.push_back(id); }
  std::vector<std::optional<int>> timeouts;
};

class ModelTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    razad_test::AppTest::SetUp();
    MeshLog::setSink([this](const std::string& line) { log.push_back(line); });
    registerMeshModels();
  }
  void TearDown() override {
    razad_test::AppTest::TearDown();
    MeshLog::restoreDefault();
  }

  // Model messages handed to the transport, in order: destination, opcode,
  // parameters and the TID where one was appended.
  std::vector<platform::Bytes> sent() const {
    std::vector<platform::Bytes> out;
    for (const auto& line : log) {
      if (line.rfind("Tx = ", 0) != 0) continue;
      platform::Bytes packet;
      if (platform::fromHex(line.substr(5), packet) && packet.size() >= 5) out.emplace_back(packet.begin() + 5, packet.end());
    }
    return out;
  }
  platform::Bytes lastSent() const {
    auto all = sent();
    return all.empty() ? platform::Bytes{} : all.back();
  }

  // A reply from `source` to the phone, through the router.
  void reply(uint16_t source, const platform::Bytes& fromOpcode) {
    platform::Bytes packet = {static_cast<uint8_t>(source), static_cast<uint8_t>(source >> 8), 0x00, 0x80};
    packet.insert(packet.end(), fromOpcode.begin(), fromOpcode.end());
    DIZDeviceManager::sharedInstance().putMcpResponse(packet);
  }

  // Selects the cloud bearer, with the fake cloud's endpoints (or none).
  std::shared_ptr<FakeCloud> useCloud(bool withEndpoints = true) { return razad_test::useFakeModelCloud(withEndpoints); }

  std::vector<std::string> log;
  // Every error a failure block of the test was called with.
  std::vector<platform::Error> failures;
  ZUZozevApi::FailureBlock failure = [this](const platform::Error& e) { failures.push_back(e); };
};

}  // namespace models_test
