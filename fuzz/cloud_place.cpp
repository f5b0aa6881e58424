// fuzz-deps: app_model
// fuzz-dict: cloud_json.dict
// A place reply of the cloud, as JSON text, through Parser::parsePlace: the
// whole tree of floors, rooms, switch boards, loads, battens, fans, gateways
// and Wi-Fi fans, and the dictionaries of the place and its smart devices
// (the mesh store, a higher layer, is not registered here, so the hand-over
// goes nowhere). A place always comes back, whatever the reply holds.
#include <cstddef>
#include <cstdint>

#include "FuzzEnvironment.hpp"
#include "app/model/Parser.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return razad_fuzz::prepareEnvironment(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto json = razad_fuzz::jsonInput(data, size);
  if (!json) return 0;
  Parser parser;
  if (!parser.parsePlace(*json)) razad_fuzz::violated("parsePlace gave no place");
  (void)parser.parseRoomRecord(*json);
  return 0;
}
