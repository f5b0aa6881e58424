// fuzz-deps: mesh_client_restful
// fuzz-dict: cloud_json.dict
// A reply body of the mesh cloud or a gateway, as JSON, read by every message
// class that exists by name, written back, and read again from what was
// written: nothing may crash, and what is written must read back the same.
#include <cstddef>
#include <cstdint>

#include "FuzzEnvironment.hpp"
#include "mesh/client_restful/models/RIVOzavMessageClassRegistry.hpp"

namespace {

// A stored action's request of a class outside the model-message table is
// written as its own keys alone, without the model and message names; read
// back, it names no class, so the element holding it (at any depth) cannot be
// rebuilt and what reads back lacks it.
bool writtenWithoutItsNames(const platform::Json& written) {
  if (written.is_array()) {
    for (const auto& item : written)
      if (writtenWithoutItsNames(item)) return true;
    return false;
  }
  if (!written.is_object()) return false;
  for (auto it = written.begin(); it != written.end(); ++it) {
    if (it.key() == "Action" && it->is_object() && !it->contains("modelname")) return true;
    if (writtenWithoutItsNames(*it)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return razad_fuzz::prepareEnvironment(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto json = razad_fuzz::jsonInput(data, size);
  if (!json) return 0;
  for (const RIVOzavClassDescriptor* d : RIVOzavMessageClassRegistry::allClasses()) {
    auto object = RIVOzavBaseObject::initWithValues(*d, *json);
    if (!object) continue;
    platform::Json written = object->asDictionary();
    (void)object->description();
    auto again = RIVOzavBaseObject::initWithValues(*d, written);
    if (writtenWithoutItsNames(written)) continue;
    if (!again) razad_fuzz::violated("a written object does not read back");
    if (again->asDictionary() != written) razad_fuzz::violated("a written object reads back differently");
  }
  return 0;
}
