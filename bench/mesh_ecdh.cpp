// bench-deps: mesh_core
// The key exchange's shared-secret step on P-192 (one validated peer point,
// one scalar multiplication, one conversion to affine). Target: no slower
// than 1.2 times what `openssl speed ecdhp192` reports on the same machine.
#include <benchmark/benchmark.h>
#include <openssl/ec.h>
#include <openssl/evp.h>

#include <algorithm>

#include "mesh/core/ECMATH.hpp"

namespace {

void BM_SharedSecret(benchmark::State& state) {
  ECMATH::Number own{}, ownX{}, ownY{}, peer{}, peerX{}, peerY{};
  if (!ECMATH::mathMakeKeyPair(own, ownX, ownY) || !ECMATH::mathMakeKeyPair(peer, peerX, peerY)) {
    state.SkipWithError("no key pair");
    return;
  }
  std::reverse(own.begin(), own.end());  // the association hands over the private key byte-reversed
  ECMATH::Number x{}, y{};
  for (auto _ : state) {
    if (!ECMATH::mathGetSharedSecret(own, peerX, peerY, x, y)) state.SkipWithError("exchange failed");
    benchmark::DoNotOptimize(x.data());
  }
}
BENCHMARK(BM_SharedSecret)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The reference, measured the way `openssl speed ecdhp192` does: a prepared
// derivation context, one EVP_PKEY_derive per iteration. Run beside
// BM_SharedSecret, it gives the ratio under the same load.
void BM_OpenSslDeriveReference(benchmark::State& state) {
  EVP_PKEY* own = EVP_EC_gen("prime192v1");
  EVP_PKEY* peer = EVP_EC_gen("prime192v1");
  EVP_PKEY_CTX* ctx = own ? EVP_PKEY_CTX_new(own, nullptr) : nullptr;
  if (!peer || !ctx || EVP_PKEY_derive_init(ctx) != 1 || EVP_PKEY_derive_set_peer(ctx, peer) != 1) {
    state.SkipWithError("no OpenSSL context");
  } else {
    unsigned char secret[24];
    for (auto _ : state) {
      size_t length = sizeof secret;
      if (EVP_PKEY_derive(ctx, secret, &length) != 1) state.SkipWithError("derive failed");
      benchmark::DoNotOptimize(secret);
    }
  }
  EVP_PKEY_CTX_free(ctx);
  EVP_PKEY_free(peer);
  EVP_PKEY_free(own);
}
BENCHMARK(BM_OpenSslDeriveReference)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_MakeKeyPair(benchmark::State& state) {
  ECMATH::Number d{}, x{}, y{};
  for (auto _ : state) {
    if (!ECMATH::mathMakeKeyPair(d, x, y)) state.SkipWithError("no key pair");
    benchmark::DoNotOptimize(x.data());
  }
}
BENCHMARK(BM_MakeKeyPair)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
