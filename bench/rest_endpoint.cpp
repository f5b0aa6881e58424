// bench-deps: mesh_client_restful sim_gateway
// One model message on the gateway bearer: a sealed light set_level call
// through the endpoint engine to the simulated gateway on loopback and its
// 200 reply back to the response handler (target: median under 5 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "mesh/client_restful/api/RIVOzavLightPowerModelApis.hpp"
#include "mesh/client_restful/impl/RIVOzavAuthenticationApi.hpp"
#include "mesh/client_restful/impl/RIVOzavConfig.hpp"
#include "platform/Dispatch.hpp"
#include "platform/Json.hpp"
#include "sim/gateway/SimulatedGateway.hpp"

namespace {

// Serves the queues until `done()` holds, at most about ten seconds.
template <typename Done>
bool serveUntil(Done done) {
  // Each round drains every dispatch queue and sleeps 100 microseconds only if the condition still
  // fails, so 100000 rounds bound the wait at about ten seconds plus the draining time. The final
  // done() check still counts a condition met in the last round.
  for (int round = 0; round < 100000 && !done(); ++round) {
    platform::drainAllQueues();
    if (!done()) std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return done();
}

void BM_SealedSetLevel(benchmark::State& state) {
  sim::SimulatedGateway::Options options;
  options.networkKey = platform::Bytes(16, 0x5A);
  options.dhmKey = platform::Bytes(24, 0xC3);
  sim::SimulatedGateway gateway(options);
  gateway.start();
  gateway.on("POST", ".*/models/light/messages/set_level",
             {200, R"({"status":"Completed","state":[{"DeviceID":5,"Level":128,"Power":"On"}]})"});
  auto& config = RIVOzavConfig::sharedInstance();
  const std::string port = std::to_string(gateway.port());
  // The CNC and security servers both point at the simulated gateway's loopback port. The same
  // keys go to the gateway and to startAuthentication, and the handshake is served until its state
  // leaves kInProgress; any end state other than kAuthenticated skips the benchmark.
  config.setServerUrl(kRIVOzavServerCNC, "http", "127.0.0.1", port, "/cgi-bin/zuzozev/cnc", kRIVOzavChannelGateway);
  config.setServerUrl(kRIVOzavServerAuth, "http", "127.0.0.1", port, "/cgi-bin/zuzozev/security",
                      kRIVOzavChannelGateway);
  auto& auth = RIVOzavAuthenticationApi::sharedInstance();
  auth.startAuthentication("PHONE-0001", "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", options.dhmKey, options.networkKey);
  serveUntil([&] { return auth.getAuthenticationState() != RIVOzavAuthenticationApi::kInProgress; });
  if (auth.getAuthenticationState() != RIVOzavAuthenticationApi::kAuthenticated) {
    state.SkipWithError("the gateway handshake failed");
    return;
  }
  // The request is built once, so each iteration times one setLevel call through to its reply.
  auto request = RIVOzavLightSetLevelRequest::initWithValues(platform::Json::parse(R"({"Level":128})"));
  auto& light = RIVOzavLightModelApi::sharedInstance();
  for (auto _ : state) {
    bool answered = false;
    // answered is set only when a message object comes back, so a reply without one leaves it
    // false; serveUntil then waits out its ten seconds, and the loop skips and stops.
    light.setLevel("T1", "S1", "M1", "5", "app-7", std::nullopt, 1, 1, true, request, nullptr,
                   [&answered](int64_t, RIVOzavMessagePtr object, std::optional<platform::Error>,
                               std::shared_ptr<RIVOzavErrorResponse>) { answered = object != nullptr; });
    if (!serveUntil([&] { return answered; })) {
      state.SkipWithError("no reply");
      break;
    }
  }
  // This line is also reached after the break, so the gateway is stopped on the no-reply path too.
  gateway.stop();
}
BENCHMARK(BM_SealedSetLevel)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
