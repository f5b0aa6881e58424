// fuzz-deps: mesh_client_restful
// A gateway's reply to the sealed channel: the input is either the envelope
// JSON itself, or (first byte 0x00) the plaintext that a genuine envelope
// seals, so that the inner reply's reader is reached too. Opening must never
// crash, read out of bounds, or deliver more than once.
#include <cstddef>
#include <cstdint>

#include "FuzzEnvironment.hpp"
#include "mesh/client_restful/impl/RIVOzavAuthConfig.hpp"
#include "mesh/client_restful/impl/RIVOzavBase64.hpp"
#include "mesh/client_restful/impl/RIVOzavGatewayCrypto.hpp"
#include "mesh/client_restful/impl/RIVOzavGatewaySessionChannel.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return razad_fuzz::prepareEnvironment(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const platform::Bytes key(16, 0x11), iv(9, 0x22);
  auto& auth = RIVOzavAuthConfig::sharedInstance();
  auth.storeSession(key, iv, key, iv);
  auth.resetSequenceNumber();

  platform::Json envelope;
  if (size > 0 && data[0] == 0) {
    auto sealed = rivozav_gateway::seal(key, 1, iv, platform::ByteView(data + 1, size - 1));
    if (!sealed) return 0;
    envelope = {{"Body", rivozavBase64Encode(*sealed)}, {"SequenceNumber", 1}};
  } else {
    auto json = razad_fuzz::jsonInput(data, size);
    if (!json) return 0;
    envelope = *json;
  }
  int calls = 0;
  RIVOzavCompletion count = [&calls](auto, auto, auto, auto, int64_t) { ++calls; };
  RIVOzavGatewaySessionChannel channel;
  const std::string text = envelope.dump(-1, ' ', false, platform::Json::error_handler_t::replace);
  channel.handelEncryptedResponseWith(envelope, text, {200, {}, "http://127.0.0.1/"}, 1, count, nullptr);
  channel.handelEncryptedResponseWith(envelope, text, {200, {}, "http://127.0.0.1/"}, 2, nullptr, count);
  if (calls != 2) razad_fuzz::violated("an envelope was not answered exactly once");
  return 0;
}
