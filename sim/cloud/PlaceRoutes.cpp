// The simulated cloud's place operations: naming and storing a place, its
// details and rooms, deleting it, the installer's authorisation with its
// status, the device records of a place and the device history.
#include <algorithm>

#include "sim/cloud/CloudRouter.hpp"
#include "sim/cloud/PlaceDeviceRecords.hpp"

namespace sim {
namespace {

using platform::Json;

// The owner of a place and the installers authorised for it may read it.
bool maySee(const CloudData& data, const std::string& userUuid, const std::string& placeUuid) {
  // A place missing from data.places is visible to nobody, even to installers whose authorisation
  // names it. An authorisation grants sight whatever its status field holds.
  auto place = data.places.find(placeUuid);
  if (place == data.places.end()) return false;
  if (place->second.value("userUid", "") == userUuid) return true;
  for (const auto& [uuid, auth] : data.placeAuths)
    if (auth.value("placeUid", "") == placeUuid && auth.value("electricianUid", "") == userUuid) return true;
  return false;
}

// Only the owner passes this check. It gates the changes: saving over an existing place, deleting
// it and authorising an installer.
bool owns(const CloudData& data, const std::string& userUuid, const std::string& placeUuid) {
  auto place = data.places.find(placeUuid);
  return place != data.places.end() && place->second.value("userUid", "") == userUuid;
}

// Flattens the rooms of every floor, in floor order, into one array. Floors that are not objects
// or have no room array are skipped, and a place without floors gives [].
Json roomsOf(const Json& place) {
  Json rooms = Json::array();
  auto floors = place.find("floors");
  if (floors == place.end() || !floors->is_array()) return rooms;
  for (const auto& floor : *floors) {
    auto list = floor.find("rooms");
    if (!floor.is_object() || list == floor.end() || !list->is_array()) continue;
    for (const auto& room : *list) rooms.push_back(room);
  }
  return rooms;
}

// Sends HTTP 404 with a refusal body, unlike the refusals answered with 200.
void notFound(httplib::Response& res, const char* what) { reply(res, 404, refusal("404", what)); }

}  // namespace

void addPlaceRoutes(CloudRouter& router) {
  router.add("PUT", "/api/place", RouteAuth::bearer, [](const CloudCall& call, httplib::Response& res,
                                                         CloudData& data) {
    auto body = call.json();
    // A missing, empty or non-text name is refused with HTTP 200. The new place takes the next id
    // (post-increment), the caller as owner, status 0 and no floors.
    if (!body || !body->is_object() || text(*body, "name").empty())
      return reply(res, 200, refusal("400", "Place name is required"));
    std::string uuid = data.newUuid();
    Json place = {{"id", data.nextId++},   {"uuid", uuid},         {"name", text(*body, "name")},
                  {"userUid", call.userUuid}, {"status", 0},       {"floors", Json::array()}};
    data.places[uuid] = place;
    reply(res, 200, success({{"entity", place}, {"entityUid", uuid}}));
  });

  router.add("PUT", "/api/place/save", RouteAuth::bearer, [](const CloudCall& call, httplib::Response& res,
                                                              CloudData& data) {
    auto body = call.json();
    if (!body || !body->is_object()) return reply(res, 400, refusal("400", "Bad request"));
    std::string uuid = text(*body, "uuid");
    // A body without a uuid makes a new place. A uuid stored under another owner is refused, and
    // an unknown uuid is created under the caller.
    if (uuid.empty()) uuid = data.newUuid();
    if (data.places.count(uuid) && !owns(data, call.userUuid, uuid))
      return reply(res, 200, refusal("403", "Not your place"));
    // The whole body replaces the stored place, so any fields it lacks, such as switchboards
    // stored by the devices route, are dropped. Only uuid and userUid are forced, and userUid
    // always becomes the caller.
    Json place = *body;
    place["uuid"] = uuid;
    place["userUid"] = call.userUuid;
    data.places[uuid] = place;
    reply(res, 200, success({{"entity", place}, {"entityUid", uuid}}));
  });

  router.add("GET", "/api/place/:uuid", RouteAuth::bearer, [](const CloudCall& call, httplib::Response& res,
                                                               CloudData& data) {
    std::string uuid = call.capture("uuid");
    if (!maySee(data, call.userUuid, uuid)) return notFound(res, "Place not found");
    // maySee has already found the place, so operator[] reads the record and inserts nothing.
    reply(res, 200, success({{"entity", data.places[uuid]}}));
  });

  router.add("DELETE", "/api/place/:uuid", RouteAuth::bearer, [](const CloudCall& call, httplib::Response& res,
                                                                  CloudData& data) {
    std::string uuid = call.capture("uuid");
    // A non-owner gets the same 404 as a missing place. Deleting also removes the place's flat
    // device list and every authorisation that names it.
    if (!owns(data, call.userUuid, uuid)) return notFound(res, "Place not found");
    data.places.erase(uuid);
    data.placeDevices.erase(uuid);
    std::erase_if(data.placeAuths, [&](const auto& entry) { return entry.second.value("placeUid", "") == uuid; });
    reply(res, 200, success());
  });

  router.add("GET", "/api/place/:placeUid/rooms", RouteAuth::bearer,
             [](const CloudCall& call, httplib::Response& res, CloudData& data) {
               std::string uuid = call.capture("placeUid");
               if (!maySee(data, call.userUuid, uuid)) return notFound(res, "Place not found");
               // Answers the bare room array, without the success wrapper.
               reply(res, 200, roomsOf(data.places[uuid]));
             });

  router.add("POST", "/api/place/:uuid/devices", RouteAuth::bearer,
             [](const CloudCall& call, httplib::Response& res, CloudData& data) {
               std::string uuid = call.capture("uuid");
               if (!maySee(data, call.userUuid, uuid)) return notFound(res, "Place not found");
               auto body = call.json();
               if (!body || !body->is_array()) return reply(res, 400, refusal("400", "A device list is required"));
               // operator[] creates the flat list on the place's first upload.
               auto& devices = data.placeDevices[uuid];
               for (const auto& device : *body) {
                 // Each device also goes into the place tree. The result is ignored, so a record
                 // that names no room still lands in the flat list.
                 storeDeviceInPlace(data.places[uuid], device);
                 std::string deviceUuid = device.is_object() ? text(device, "uuid") : std::string();
                 auto same = std::find_if(devices.begin(), devices.end(), [&](const Json& stored) {
                   // An entry without a uuid never matches, so it is appended on every upload,
                   // even when it repeats.
                   return !deviceUuid.empty() && text(stored, "uuid") == deviceUuid;
                 });
                 if (same != devices.end())
                   *same = device;
                 else
                   devices.push_back(device);
               }
               reply(res, 200, success());
             });

  router.add("PUT", "/api/placeAuth/:uuid/status/:status", RouteAuth::bearer,
             [](const CloudCall& call, httplib::Response& res, CloudData& data) {
               // The application names the authorisation by its place's uuid at sign-in.
               auto auth = data.placeAuths.find(call.capture("uuid"));
               // When no authorisation has this uuid as its key, the capture is taken as a place
               // uuid, and the first authorisation in key order with that placeUid is used.
               if (auth == data.placeAuths.end())
                 auth = std::find_if(data.placeAuths.begin(), data.placeAuths.end(), [&](const auto& entry) {
                   return text(entry.second, "placeUid") == call.capture("uuid");
                 });
               if (auth == data.placeAuths.end()) return notFound(res, "Authorisation not found");
               const std::string status = call.capture("status");
               // Only a run of digits passes; "-1" or "3a" are refused with HTTP 200.
               if (status.empty() || status.find_first_not_of("0123456789") != std::string::npos)
                 return reply(res, 200, refusal("400", "Bad status"));
               auth->second["status"] = std::stoll(status);
               reply(res, 200, success({{"entity", auth->second}}));
             });

  router.add("GET", "/api/placeAuth/configStatus/:uuid", RouteAuth::bearer,
             [](const CloudCall& call, httplib::Response& res, CloudData& data) {
               // Looks up by the authorisation's own uuid only; the place-uuid fallback of the
               // status route does not apply here.
               auto auth = data.placeAuths.find(call.capture("uuid"));
               if (auth == data.placeAuths.end()) return notFound(res, "Authorisation not found");
               // The status fields at the top, as the phone reads them, and the record as "entity".
               Json body = auth->second;
               // The copy keeps the record's fields at the top level and nests the whole record
               // again under "entity".
               body["entity"] = auth->second;
               reply(res, 200, success(body));
             });

  router.add("POST", "/api/placeAuth/verifyElectrician", RouteAuth::bearer,
             [](const CloudCall& call, httplib::Response& res, CloudData& data) {
               auto body = call.json();
               if (!body || !body->is_object()) return reply(res, 400, refusal("400", "Bad request"));
               std::string placeUid = text(*body, "placeUid");
               std::string electrician = text(*body, "electricianUid");
               if (placeUid.empty() || electrician.empty())
                 return reply(res, 200, refusal("400", "Place and installer are required"));
               // Only the place's owner may authorise an installer. The one-time code is whatever
               // data.otpForNewCodes holds at the time of the call.
               if (!owns(data, call.userUuid, placeUid)) return reply(res, 200, refusal("403", "Not your place"));
               std::string uuid = data.newUuid();
               Json auth = {{"id", data.nextId++},     {"uuid", uuid},       {"userUid", call.userUuid},
                            {"electricianUid", electrician}, {"placeUid", placeUid},
                            {"otp", data.otpForNewCodes}};
               auth["userDet"] = {{"firstName", "Ravi"}, {"lastName", "Kumar"}, {"contactNumber", electrician}};
               // Stored under a fresh uuid, so repeating the call for the same place and installer
               // adds another authorisation.
               data.placeAuths[uuid] = auth;
               // The phone reads the authorisation's identifier and code at the top.
               reply(res, 200, success({{"entity", auth}, {"entityUid", uuid}, {"uuid", uuid}, {"otp", auth["otp"]},
                                        {"placeUid", placeUid}, {"placeAuthConfig", auth},
                                        {"userDet", auth["userDet"]}}));
             });

  // Uses Basic credentials rather than a bearer token. The records are appended in order, each
  // kept as sent without any check.
  router.add("POST", "/api/deviceHistory", RouteAuth::basic, [](const CloudCall& call, httplib::Response& res,
                                                                 CloudData& data) {
    auto body = call.json();
    if (!body || !body->is_array()) return reply(res, 400, refusal("400", "A record list is required"));
    for (const auto& record : *body) data.deviceHistory.push_back(record);
    reply(res, 200, success({{"success", true}}));
  });
}

}  // namespace sim
