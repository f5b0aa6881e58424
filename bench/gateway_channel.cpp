// bench-deps: mesh_client_restful
// The sealed gateway channel: sealing a 1 KiB inner request and opening a
// 1 KiB reply (targets: each under 50 µs median), and the CCM step beside
// OpenSSL's EVP on the same bytes (target: within 1.5 times).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include "mesh/client_restful/impl/RIVOzavAuthConfig.hpp"
#include "mesh/client_restful/impl/RIVOzavBase64.hpp"
#include "mesh/client_restful/impl/RIVOzavConfig.hpp"
#include "mesh/client_restful/impl/RIVOzavGatewayCrypto.hpp"
#include "mesh/client_restful/impl/RIVOzavGatewaySessionChannel.hpp"

namespace {

namespace gw = rivozav_gateway;
using platform::Bytes;
using platform::Json;

// A 16-byte key, which matches AES-128 in the OpenSSL comparison, and a 9-byte IV that the gateway
// crypto uses to form each nonce.
const Bytes kKey(16, 0x11), kIV(9, 0x22);

// Stores the same key and IV for both directions and points the gateway channel at a local server,
// so sealing and opening need no network.
void openSession() {
  RIVOzavAuthConfig::sharedInstance().storeSession(kKey, kIV, kKey, kIV);
  RIVOzavConfig::sharedInstance().setServerUrl(kRIVOzavServerAuth, "http", "127.0.0.1", "8081", "/zuzozev/security",
                                               kRIVOzavChannelGateway);
}

// A JSON object with 1,000 characters of payload, about 1 KiB once serialised.
std::string kibText() { return Json{{"data", std::string(1000, 'x')}}.dump(); }

void BM_SealRequest1KiB(benchmark::State& state) {
  openSession();
  platform::URLRequest request;
  request.url = "http://127.0.0.1:8081/cgi-bin/zuzozev/cnc/tenants/T/sites/S/meshes/M/devices/5/models/power/"
                "messages/set_state?multiple=1&repeats=1";
  request.method = "POST";
  request.headers["Content-Type"] = "application/vnd.zuzozev.vd08r16+json";
  request.headers["Accept"] = "application/vnd.zuzozev.vd08r16+json";
  request.body = platform::bytesOf(kibText());
  RIVOzavGatewaySessionChannel channel;
  for (auto _ : state) {
    // Resets the sequence number once it passes 1,000,000, so a long run keeps it under that
    // bound.
    if (RIVOzavAuthConfig::sharedInstance().sequenceNumberCE() > 1'000'000)
      RIVOzavAuthConfig::sharedInstance().resetSequenceNumber();
    benchmark::DoNotOptimize(channel.formEncryptedRequest(request));
  }
}
BENCHMARK(BM_SealRequest1KiB);

void BM_OpenReply1KiB(benchmark::State& state) {
  openSession();
  const Json inner = {{"status", 200}, {"header", Json::array({{{"Content-Type", "application/json"}}})},
                      {"body", kibText()}};
  // The reply is sealed once, outside the loop, with sequence number 1, which matches the
  // envelope's SequenceNumber and the number passed to the handler.
  const auto sealed = gw::seal(kKey, 1, kIV, platform::bytesOf(inner.dump()));
  const Json envelope = {{"Body", rivozavBase64Encode(*sealed)}, {"SequenceNumber", 1}};
  const std::string text = envelope.dump();
  const platform::HTTPResponse response{200, {}, "http://127.0.0.1:8081/cgi-bin/zuzozev/session/x"};
  RIVOzavGatewaySessionChannel channel;
  bool ok = true;
  // ok stays true only while every call hands back a reply and no error; it is checked once, after
  // the loop.
  RIVOzavCompletion completion = [&ok](std::optional<Json> reply, std::optional<platform::Error> error, auto, auto,
                                       int64_t) { ok = ok && reply && !error; };
  for (auto _ : state) {
    RIVOzavAuthConfig::sharedInstance().resetSequenceNumber();  // the same number may be opened again
    channel.handelEncryptedResponseWith(envelope, text, response, 1, completion, nullptr);
  }
  if (!ok) state.SkipWithError("a reply did not open");
}
BENCHMARK(BM_OpenReply1KiB);

void BM_CcmStep1KiB(benchmark::State& state) {
  const Bytes plain(1024, 0x5A);
  for (auto _ : state) benchmark::DoNotOptimize(gw::seal(kKey, 7, kIV, plain));
}
BENCHMARK(BM_CcmStep1KiB);

void BM_OpenSslEvpCcm1KiB(benchmark::State& state) {
  const Bytes plain(1024, 0x5A);
  // The same nonce as gw::seal(kKey, 7, kIV, ...) builds, so both benchmarks encrypt identical
  // input.
  const Bytes nonce = gw::nonce(7, kIV);
  // Room for the ciphertext followed by the 4-byte tag.
  Bytes out(plain.size() + 4);
  for (auto _ : state) {
    // A new context each iteration, so setup is timed just as it is inside each gw::seal call.
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_128_ccm(), nullptr, nullptr, nullptr);
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_CCM_SET_IVLEN, 12, nullptr);
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_CCM_SET_TAG, 4, nullptr);
    EVP_EncryptInit_ex(ctx, nullptr, nullptr, kKey.data(), nonce.data());
    // OpenSSL's CCM mode needs the total plaintext length before any data, passed as an update
    // with no input.
    EVP_EncryptUpdate(ctx, nullptr, &len, nullptr, static_cast<int>(plain.size()));
    EVP_EncryptUpdate(ctx, out.data(), &len, plain.data(), static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(ctx, out.data() + len, &len);
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_CCM_GET_TAG, 4, out.data() + plain.size());
    EVP_CIPHER_CTX_free(ctx);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_OpenSslEvpCcm1KiB);

}  // namespace
