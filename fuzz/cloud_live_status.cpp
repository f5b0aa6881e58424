// fuzz-deps: app_model
// fuzz-dict: cloud_json.dict
// The IoT-hub replies of the cloud, as JSON text: the live status list (with
// its diagnostics and device frames embedded as JSON text), a device message
// as a reply object and as a notification's user information, a command reply
// and the hub's error reply.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzEnvironment.hpp"
#include "app/model/Parser.hpp"
#include "platform/Json.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return razad_fuzz::prepareEnvironment(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Parser parser;
  auto embedded = parser.dictionaryFromJsonText(std::string(text));
  if (embedded && !embedded->is_object()) razad_fuzz::violated("dictionaryFromJsonText gave a non-object");

  auto json = platform::parseJson(text);
  if (!json) return 0;
  (void)parser.parseLiveStatusList(*json);
  (void)parser.parseLiveStatus(*json);
  (void)parser.parseDiagPayload(*json);
  (void)parser.parsePayload(*json);
  (void)parser.parseDeviceResponse(&*json);
  (void)parser.parseCommandReply(&*json);
  (void)parser.parseIotErrorResponse(*json);
  platform::Value userInfo = platform::valueFromJson(*json);
  if (const auto* map = userInfo.asMap()) (void)parser.parseDeviceResponse(map);
  return 0;
}
