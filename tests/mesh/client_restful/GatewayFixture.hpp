/*
 * Runs the handshake tests against a simulated gateway on loopback. SetUp starts the gateway,
 * points the CNC and security server URLs at its port on the gateway channel, and makes a recorder
 * the authentication delegate; TearDown stops the gateway. A test calls start() to begin the
 * handshake with the gateway's own keys, then settlesIn to wait for its end and check the final
 * state.
 */
#pragma once
// A simulated gateway on loopback with the phone's three servers pointed at
// it on channel 1, and a delegate that records the handshake's states.
#include <memory>
#include <vector>

#include "mesh/client_restful/impl/RIVOzavAuthenticationApi.hpp"
#include "mesh/client_restful/impl/RIVOzavConfig.hpp"
#include "RestTestSupport.hpp"
#include "sim/gateway/SimulatedGateway.hpp"
#include "support/AppTest.hpp"

namespace rest_test {

// Keeps every state the authentication API reports, in order, so a test can compare the whole
// sequence.
struct StateRecorder : RIVOzavAuthenticationDelegate {
  std::vector<int64_t> states;
  void notifyAuthenticationState(int64_t state) override { states.push_back(state); }
};

inline const char* kMeshId = "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0";
inline const char* kPhoneId = "PHONE-0001";

class GatewayTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    razad_test::AppTest::SetUp();
    sim::SimulatedGateway::Options options;
    // The phone is given these same keys through start(), so a handshake succeeds unless a fault
    // is set on the gateway.
    options.networkKey = platform::Bytes(16, 0x5A);
    options.dhmKey = platform::Bytes(24, 0xC3);
    gateway_ = std::make_unique<sim::SimulatedGateway>(options);
    gateway_->start();
    const std::string port = std::to_string(gateway_->port());
    auto& config = RIVOzavConfig::sharedInstance();
    config.setServerUrl(kRIVOzavServerCNC, "http", "127.0.0.1", port, "/cgi-bin/zuzozev/cnc", kRIVOzavChannelGateway);
    config.setServerUrl(kRIVOzavServerAuth, "http", "127.0.0.1", port, "/cgi-bin/zuzozev/security",
                        kRIVOzavChannelGateway);
    RIVOzavAuthenticationApi::sharedInstance().setDelegate(recorder_);
  }
  void TearDown() override {
    gateway_->stop();
    razad_test::AppTest::TearDown();
  }

  sim::SimulatedGateway& gateway() { return *gateway_; }
  std::vector<int64_t>& states() { return recorder_->states; }
  // Returns what startAuthentication returns, the synchronous result only; the outcome comes later
  // through the recorded states.
  bool start() {
    return RIVOzavAuthenticationApi::sharedInstance().startAuthentication(
        kPhoneId, kMeshId, gateway_->options().dhmKey, gateway_->options().networkKey);
  }
  // Waits until the handshake settles in `state` (or another final state).
  bool settlesIn(int64_t state) {
    // Settled means at least one state has been reported and the API is no longer in progress; the
    // final state is then compared separately.
    const bool settled = settleUntil(
        [&] {
          int64_t s = RIVOzavAuthenticationApi::sharedInstance().getAuthenticationState();
          return !states().empty() && s != RIVOzavAuthenticationApi::kInProgress;
        },
        "the handshake's end");
    return settled && RIVOzavAuthenticationApi::sharedInstance().getAuthenticationState() == state;
  }

 private:
  std::unique_ptr<sim::SimulatedGateway> gateway_;
  // Held shared so the API can keep the delegate while the fixture reads its states.
  std::shared_ptr<StateRecorder> recorder_ = std::make_shared<StateRecorder>();
};

}  // namespace rest_test
