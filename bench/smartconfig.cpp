// bench-deps: setup_wifi
// Building the SmartConfig datagram lists for a 32-byte network name and a
// 64-byte password (the longest the protocol carries) with an IPv4 address:
// 105 data codes, 315 datum payloads. Target: under 20 us per build.
#include <benchmark/benchmark.h>

#include <string>

#include "setup/wifi/SmartConfigGenerator.hpp"

namespace {

void BM_SmartConfigEncoding(benchmark::State& state) {
  const std::string ssid(32, 'n');
  const std::string password(64, 'p');
  const platform::Bytes address{192, 168, 1, 5};
  for (auto _ : state) {
    SmartConfigGenerator generator(ssid, "18:fe:34:a1:b2:c3", password, address, true);
    benchmark::DoNotOptimize(generator.getDCBytes2().data());
  }
}
BENCHMARK(BM_SmartConfigEncoding);

}  // namespace
