// Parser: live status, self-diagnostics, device frames and device messages.
// Diagnostics and frames arrive as JSON text inside a status; text that does
// not decode to an object leaves the embedded record absent.
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "app/model/JsonFields.hpp"
#include "app/model/Parser.hpp"
#include "platform/Json.hpp"

namespace jf = json_fields;
using platform::Json;

namespace {

// A signed base-10 integer filling the whole text; absent otherwise.
std::optional<int64_t> decimalInteger(const std::string& text) {
  // strtoll would skip leading blanks; a number filling the text has none.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return std::nullopt;
  // errno is cleared first because strtoll only sets it on failure, and a stale ERANGE from an
  // earlier call would reject a good number.
  errno = 0;
  char* end = nullptr;
  long long n = std::strtoll(text.c_str(), &end, 10);
  // Overflow or any trailing character rejects the text: "-7" gives -7, while "12a" and "4.2" stop
  // early and give absent.
  if (errno == ERANGE || end != text.c_str() + text.size()) return std::nullopt;
  return static_cast<int64_t>(n);
}

}  // namespace

std::optional<Parser::Object> Parser::dictionaryFromJsonText(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  auto decoded = platform::parseJson(*text);  // top-level values of any kind are allowed
  // Undecodable text and top-level values that are not objects, such as "[1]", both give absent.
  if (!decoded || !decoded->is_object()) return std::nullopt;
  return std::move(*decoded);
}

// Scalar fields are read by kind; deviceId is text here, and diagTime is a real number.
IotHubLiveStatusResponse Parser::parseLiveStatus(const Object& o) {
  IotHubLiveStatusResponse status;
  status.state = jf::integer(o, "state");
  status.uuid = jf::text(o, "uuid");
  status.deviceMetaUid = jf::text(o, "deviceMetaUid");
  status.userUid = jf::text(o, "userUid");
  status.deviceId = jf::text(o, "deviceId");
  status.connectedTime = jf::integer(o, "connectedTime");
  status.receivedTime = jf::integer(o, "receivedTime");
  status.connState = jf::integer(o, "connState");
  status.firmwareVersion = jf::text(o, "firmwareVersion");
  status.diagTime = jf::real(o, "diagTime");
  // Only JSON text is decoded; an object in place of the text is ignored.
  if (auto diag = dictionaryFromJsonText(jf::text(o, "diagPayload"))) status.diagPayload = parseDiagPayload(*diag);
  if (auto frame = dictionaryFromJsonText(jf::text(o, "payload"))) status.payload = parsePayload(*frame);
  return status;
}

std::vector<IotHubLiveStatusResponse> Parser::parseLiveStatusList(const Object& reply) {
  std::vector<IotHubLiveStatusResponse> list;
  if (!reply.is_object()) return list;
  list.reserve(reply.size());
  // The ordered JSON type keeps the reply's key order, so the records come out in the order the
  // cloud sent them.
  for (const auto& value : reply) {
    if (value.is_object()) {
      list.push_back(parseLiveStatus(value));
    } else {
      // A value that is not an object still yields a record, with connState 1 and every other
      // field absent; e.g. {"a":{...},"b":true} gives two records.
      IotHubLiveStatusResponse connectedOnly;
      connectedOnly.connState = 1;
      list.push_back(connectedOnly);
    }
  }
  return list;
}

DiagPayload Parser::parseDiagPayload(const Object& o) {
  DiagPayload diag;
  diag.US = jf::integer(o, "US");
  diag.MP = jf::integer(o, "MP");
  diag.BAS = jf::integer(o, "BAS");
  // GWOOS is taken from a whole decimal string or from a JSON number; a missing key leaves the
  // DiagPayload default in place.
  if (const Json* gwoos = jf::find(o, "GWOOS")) {
    if (gwoos->is_string())
      diag.GWOOS = decimalInteger(gwoos->get_ref<const std::string&>());
    else
      diag.GWOOS = jf::integerValue(*gwoos);
  }
  diag.BLEFWV = jf::text(o, "BLEFWV");
  return diag;
}

Payload Parser::parsePayload(const Object& o) {
  Payload payload;
  payload.OC = jf::integer(o, "OC");
  payload.SID = jf::integer(o, "SID");
  payload.DTB = jf::integer(o, "DTB");
  payload.DT = jf::integer(o, "DT");
  // A numeric DID is turned into its decimal text, e.g. 17 becomes "17"; otherwise it is read as
  // text.
  if (const Json* did = jf::find(o, "DID")) {
    if (auto n = jf::integerValue(*did))
      payload.DID = std::to_string(*n);
    else
      payload.DID = jf::textValue(*did);
  }
  payload.MAC = jf::text(o, "MAC");
  payload.PL = jf::text(o, "PL");
  payload.P1 = jf::text(o, "P1");
  payload.TS = jf::real(o, "TS");
  // FSID reads the same "SID" key as text, so by the kind rule a given SID fills at most one of
  // SID and FSID.
  payload.FSID = jf::text(o, "SID");
  return payload;
}

IotDeviceMessage Parser::parseDeviceResponse(const Object* object) {
  IotDeviceMessage message;
  // The null check comes first so the object is never dereferenced when absent.
  if (!object || !object->is_object() || object->empty()) return message;
  const Object& o = *object;
  message.opCode = jf::integer(o, "opCode");
  message.provision1 = jf::text(o, "provision1");
  message.provision2 = jf::text(o, "provision2");
  message.payload = jf::text(o, "payload");
  message.sourceId = jf::text(o, "sourceId");
  message.destinationId = jf::text(o, "destinationId");
  // sourceId and destinationId are each read twice, as text and as integer; only the form matching
  // the value's kind gets filled.
  message.sourceIdNumber = jf::integer(o, "sourceId");
  message.destinationIdNumber = jf::integer(o, "destinationId");
  return message;
}

IotDeviceMessage Parser::parseDeviceResponse(const platform::Value::Map* userInfo) {
  // The null is cast to the object pointer type because a bare nullptr would match both overloads.
  if (!userInfo) return parseDeviceResponse(static_cast<const Object*>(nullptr));
  // The map is turned into JSON so the same key reads apply to a notification's user information.
  Json object = platform::jsonFromValue(platform::Value(*userInfo));
  return parseDeviceResponse(&object);
}
