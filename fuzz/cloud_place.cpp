// fuzz-deps: app_model mesh_app
// fuzz-dict: cloud_json.dict
// A place reply of the cloud, as JSON text, through Parser::parsePlace: the
// whole tree of floors, rooms, switch boards, loads, battens, fans, gateways
// and Wi-Fi fans, and the hand-over of the place and its smart devices to the
// mesh store. A place always comes back, whatever the reply holds.
#include <cstddef>
#include <cstdint>

#include "FuzzEnvironment.hpp"
#include "app/model/Parser.hpp"
#include "mesh/app/MeshStoreSeams.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  registerMeshStoreSeams();  // the place reaches the mesh store, as in the application
  return razad_fuzz::prepareEnvironment();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto json = razad_fuzz::jsonInput(data, size);
  if (!json) return 0;
  Parser parser;
  if (!parser.parsePlace(*json)) razad_fuzz::violated("parsePlace gave no place");
  (void)parser.parseRoomRecord(*json);
  return 0;
}
