// fuzz-deps: mesh_core
// Mesh control packets from the air, under a fixed network key. The input is
// taken twice:
//  - as received bytes (MAC and TTL included): recognised and opened, as the
//    transport does with whatever the radio hands it;
//  - as an opened packet (sequence number, source, destination, opcode,
//    parameters, TID) that a node of the network sealed: the seal must be
//    recognised and open to the same bytes, and the sealed packet goes the
//    whole way in, through the duplicate filter, the opening and the
//    registry's router to the model that owns its opcode.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "MeshFuzzFixture.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return razad_fuzz::MeshFuzzFixture::initialize(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& fixture = razad_fuzz::MeshFuzzFixture::shared();
  fixture.beginInput();
  const platform::ByteView input(data, size);
  const MCPKeys& keys = fixture.keys();

  (void)DIZMCP::isMcp(input, keys);
  (void)DIZMCP::decryptMtlPacket(input, keys);
  fixture.receive(platform::Bytes(input.begin(), input.end()));

  auto sealed = DIZMCP::encryptMcpPayload(input, keys);
  if (!sealed) return 0;  // shorter than the clear header
  auto mac = DIZMCP::createMacForMCP(*sealed, keys);
  if (!mac) razad_fuzz::violated("no MAC for a sealed packet");
  sealed->insert(sealed->end(), mac->begin(), mac->end());
  sealed->push_back(0x7f);  // TTL
  if (!DIZMCP::isMcp(*sealed, keys)) razad_fuzz::violated("a sealed packet is not recognised");
  auto opened = DIZMCP::decryptMtlPacket(*sealed, keys);
  if (!opened || !std::equal(opened->begin(), opened->end(), input.begin(), input.end()))
    razad_fuzz::violated("a sealed packet does not open to its own bytes");
  fixture.receive(*sealed);
  return 0;
}
