// fuzz-deps: mesh_actions
// The binary model message a device keeps in an action record and reports
// back: ZUZOzevActionToMCP::decodeMeshActionMCP over any bytes. What it reads
// is written again with buildMCP; a message so rebuilt must decode once more
// to the same catalogue row, and a row of fixed fields only must come back as
// the bytes it was read from (its transaction byte as 0).
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzEnvironment.hpp"
#include "mesh/actions/ModelMessageTable.hpp"
#include "mesh/actions/ZUZOzevActionToMCP.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return razad_fuzz::prepareEnvironment(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const platform::ByteView input(data, size);
  auto action = ZUZOzevActionToMCP::decodeMeshActionMCP(input);
  if (!action) return 0;

  auto id = action->parameters()["ID"].asInt();
  if (!id) razad_fuzz::violated("a decoded action has no numeric \"ID\"");
  const auto* layout = mesh_actions::messageLayoutById(*id);
  if (!layout) razad_fuzz::violated("a decoded action names no catalogue row");

  auto rebuilt = ZUZOzevActionToMCP::buildMCP(*action);
  if (!rebuilt) return 0;  // e.g. an enumeration number without a name
  auto again = ZUZOzevActionToMCP::decodeMeshActionMCP(*rebuilt);
  if (!again || again->parameters()["ID"].asInt() != id)
    razad_fuzz::violated("a rebuilt message does not decode to its own row");

  if (!layout->hasVariableLength()) {
    platform::Bytes expected(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(layout->fixedLength()));
    if (layout->transaction) expected.back() = 0;
    if (*rebuilt != expected) razad_fuzz::violated("a fixed-layout message does not rebuild to its own bytes");
  }
  return 0;
}
