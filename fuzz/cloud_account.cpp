// fuzz-deps: app_model
// fuzz-dict: cloud_json.dict
// The account and authorisation replies, as JSON text: a user, a place's
// installer authorisation with its user, the voice-assistant link list, a
// message-and-code reply, and the identity reply of a Wi-Fi device's access
// point.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzEnvironment.hpp"
#include "app/model/Parser.hpp"
#include "platform/Json.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  razad_fuzz::prepareEnvironment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto json = platform::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!json) return 0;
  Parser parser;
  (void)parser.parseUser(*json);
  (void)parser.parsePlaceAuthConfig(*json);
  (void)parser.parseAlexaUrls(*json);
  (void)parser.parseMessageCode(&*json);
  (void)parser.parseWifiDevice(&*json);
  return 0;
}
