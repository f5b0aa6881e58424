// bench-deps: mesh_core
// Sealing and opening a 20-byte mesh control packet: one AES block and one
// HMAC-SHA256 each. Target: under 1 microsecond either way.
#include <benchmark/benchmark.h>

#include "mesh/core/DIZMCP.hpp"

namespace {

const MCPKeys& keys() {
  static const MCPKeys k = *MCPKeys::make(platform::Bytes(16, 0x5A), platform::Bytes{1, 2, 3, 4, 5, 6, 7, 8});
  return k;
}

// sequence · source 0x8000 · destination 0x0005 · opcode and parameters.
const platform::Bytes kPacket{0x01, 0x02, 0x03, 0x00, 0x80, 0x05, 0x00, 0x89, 0x01, 0x11,
                              0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0x07};

platform::Bytes seal(const platform::Bytes& packet) {
  auto sealed = DIZMCP::encryptMcpPayload(packet, keys());
  auto mac = DIZMCP::createMacForMCP(*sealed, keys());
  sealed->insert(sealed->end(), mac->begin(), mac->end());
  return std::move(*sealed);
}

void BM_SealControlPacket(benchmark::State& state) {
  for (auto _ : state) {
    platform::Bytes sealed = seal(kPacket);
    benchmark::DoNotOptimize(sealed.data());
  }
}
BENCHMARK(BM_SealControlPacket)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_OpenControlPacket(benchmark::State& state) {
  platform::Bytes frame = seal(kPacket);
  frame.push_back(0xFF);  // TTL
  for (auto _ : state) {
    if (!DIZMCP::isMcp(frame, keys())) state.SkipWithError("MAC did not verify");
    auto opened = DIZMCP::decryptMtlPacket(frame, keys());
    benchmark::DoNotOptimize(opened->data());
  }
}
BENCHMARK(BM_OpenControlPacket)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
