// Parser: the user, an installer's authorisation and the small error and
// command replies.
#include "app/model/JsonFields.hpp"
#include "app/model/Parser.hpp"

namespace jf = json_fields;
using platform::Json;

// Builds a new user on each call. Every field is read by kind, so a missing key or a value of the
// wrong kind leaves that field empty. createdTime is taken as a real number, and neither hand-over
// list is touched.
std::shared_ptr<User> Parser::parseUser(const Object& o) {
  auto user = std::make_shared<User>();
  user->phoneNumber = jf::text(o, "contactNumber");
  user->firstName = jf::text(o, "firstName");
  user->lastName = jf::text(o, "lastName");
  user->countryCode = jf::text(o, "countryCode");
  user->validationCode = jf::text(o, " validationCode");  // the cloud's key starts with a blank
  user->uuid = jf::text(o, "uuid");
  user->password = jf::text(o, "password");
  user->roles = jf::text(o, "roles");
  user->createdTime = jf::real(o, "createdTime");
  user->email = jf::text(o, "email");
  return user;
}

// The authorisation fields come only from the nested "placeAuthConfig" object; when it is missing
// or not an object they keep the PlaceAuthConfig defaults instead of being emptied.
PlaceAuthConfig Parser::parsePlaceAuthConfig(const Object& object) {
  PlaceAuthConfig config;
  if (const Json* inner = jf::object(object, "placeAuthConfig")) {
    const Json& o = *inner;
    config.id = jf::integer(o, "id");
    config.userUid = jf::text(o, "userUid");
    config.electricianUid = jf::text(o, "electricianUid");
    config.uuid = jf::text(o, "uuid");
    config.placeUid = jf::text(o, "placeUid");
    config.otp = jf::text(o, "otp");
    config.createdTime = jf::real(o, "createdTime");
    config.configStartedTime = jf::real(o, "configStartedTime");
    config.createdBy = jf::text(o, "createdBy");
    config.status = jf::integer(o, "status");
    config.errorMsg = jf::text(o, "errorMsg");
    config.code = jf::text(o, "code");
  }
  // userDet is always a fresh non-null user, even without a "userDet" object, and only its two
  // names and contact number are filled.
  config.userDet = std::make_shared<User>();
  if (const Json* person = jf::object(object, "userDet")) {
    config.userDet->firstName = jf::text(*person, "firstName");
    config.userDet->lastName = jf::text(*person, "lastName");
    config.userDet->phoneNumber = jf::text(*person, "contactNumber");
  }
  // parsePlace empties and refills both hand-over lists and passes the place to the mesh store, so
  // reading an authorisation has that side effect too.
  if (const Json* place = jf::object(object, "place")) config.place = parsePlace(*place);
  return config;
}

std::pair<std::optional<std::string>, std::optional<Payload>> Parser::parseCommandReply(const Object* object) {
  if (!object) return {};
  std::optional<std::string> code = jf::text(*object, "code");
  std::optional<Payload> payload;
  // The payload is JSON text inside the reply and is mapped only when that text decodes to an
  // object, so a payload sent as an object stays absent.
  if (auto frame = dictionaryFromJsonText(jf::text(*object, "payload"))) payload = parsePayload(*frame);
  return {std::move(code), std::move(payload)};
}

IotErrorResponse Parser::parseIotErrorResponse(const Object& object) {
  IotErrorResponse error;
  // The reply's "message" is itself JSON text; when it does not decode to an object the error
  // keeps all its defaults, so a plain message gives no code.
  auto inner = dictionaryFromJsonText(jf::text(object, "message"));
  if (!inner) return error;
  error.code = jf::integer(*inner, "errorCode");
  error.trackingId = jf::text(*inner, "trackingId");
  error.message = jf::text(*inner, "message");
  return error;
}

std::vector<AlexaUrl> Parser::parseAlexaUrls(const Object& list) {
  std::vector<AlexaUrl> urls;
  if (!list.is_array()) return urls;
  urls.reserve(list.size());
  // Every array element yields one entry, in list order.
  for (const auto& e : list) urls.push_back({jf::text(e, "type"), jf::text(e, "url")});
  return urls;
}

StatusStruct Parser::parseMessageCode(const Object* object) {
  StatusStruct status;
  // A null object gives the default status; otherwise the status code comes from the "code" key.
  if (!object) return status;
  status.message = jf::text(*object, "message");
  status.statusCode = jf::integer(*object, "code");
  return status;
}
