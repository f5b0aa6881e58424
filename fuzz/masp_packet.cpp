// fuzz-deps: mesh_core
// Association (MASP) frames from the air. The input is taken twice:
//  - as one received frame, recognised and, when it is one, dispatched;
//  - as a run of payloads (opcode · fields · MSN), each preceded by its
//    length byte, that devices cloaked and sealed: each seal must be
//    recognised, and each frame goes the whole way in, through the transport
//    and the dispatcher by opcode to the registry (device announcements,
//    appearances, association replies) and the service's delegates. A run
//    lets an announcement come before the replies of the same device.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "MeshFuzzFixture.hpp"
#include "mesh/core/DIZMASP.hpp"
#include "mesh/core/MeshMaspReceiver.hpp"

namespace {

// A device's frame on the air: the cloaked payload, its MAC and a TTL byte.
platform::Bytes seal(platform::ByteView payload) {
  auto frame = DIZMASP::xorPayload(payload);
  auto mac = frame ? DIZMASP::computeMac(*frame) : std::nullopt;
  if (!mac) razad_fuzz::violated("no association seal (are the constants in resources/?)");
  frame->insert(frame->end(), mac->begin(), mac->end());
  frame->push_back(0x7f);
  return *frame;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return razad_fuzz::MeshFuzzFixture::initialize(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& fixture = razad_fuzz::MeshFuzzFixture::shared();
  fixture.beginInput();
  const platform::ByteView input(data, size);

  if (DIZMASP::isMasp(input)) {
    MeshMaspReceiver receiver;
    DIZMASP::newPacket(input, /*isDuplicate=*/false, platform::Value(-60), receiver);
  }

  for (size_t at = 0; at < input.size();) {
    size_t length = std::min<size_t>(input[at], input.size() - at - 1);
    platform::Bytes frame = seal(input.subspan(at + 1, length));
    at += 1 + length;
    if (frame.size() >= 10 && !DIZMASP::isMasp(frame)) razad_fuzz::violated("a sealed frame is not recognised");
    fixture.receive(frame);
  }
  return 0;
}
