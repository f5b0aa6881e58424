// fuzz-deps: app_model
// fuzz-dict: cloud_json.dict
// The account and authorisation replies, as JSON text: a user, a place's
// installer authorisation with its user, the voice-assistant link list, a
// message-and-code reply, and the identity reply of a Wi-Fi device's access
// point.
#include <cstddef>
#include <cstdint>

#include "FuzzEnvironment.hpp"
#include "app/model/Parser.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return razad_fuzz::prepareEnvironment(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto json = razad_fuzz::jsonInput(data, size);
  if (!json) return 0;
  Parser parser;
  (void)parser.parseUser(*json);
  (void)parser.parsePlaceAuthConfig(*json);
  (void)parser.parseAlexaUrls(*json);
  (void)parser.parseMessageCode(&*json);
  (void)parser.parseWifiDevice(&*json);
  return 0;
}
