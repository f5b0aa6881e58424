// The IoT-hub error record under its own coding keys.
#include "app/model/JsonFields.hpp"
#include "app/model/ReplyRecords.hpp"

namespace jf = json_fields;

// Writes only the fields that are present, in the order code, trackingId, message; an error with
// nothing set encodes as {}.
nlohmann::ordered_json IotErrorResponse::encode() const {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  if (code) object["code"] = *code;
  if (trackingId) object["trackingId"] = *trackingId;
  if (message) object["message"] = *message;
  return object;
}

// Reads by the strict json_fields rules. A code sent as text such as "404", or as a number that is
// not whole, leaves code absent, as do missing keys.
IotErrorResponse IotErrorResponse::decode(const nlohmann::ordered_json& object) {
  IotErrorResponse error;
  error.code = jf::integer(object, "code");
  error.trackingId = jf::text(object, "trackingId");
  error.message = jf::text(object, "message");
  return error;
}
