// The simulated cloud's IoT-hub operations: device commands, a device's
// status, the live status of the user's devices, provisioning on the hub and
// deleting device records.
#include <algorithm>

#include "sim/cloud/CloudRouter.hpp"
#include "sim/cloud/ProvisionedDevices.hpp"

namespace sim {
namespace {

using platform::Json;

// Looks a name up in the decoded query map; a missing parameter gives an empty string, so callers
// treat absent and empty the same way.
std::string queryValue(const CloudCall& call, const char* name) {
  auto it = call.query.find(name);
  return it == call.query.end() ? std::string() : it->second;
}

}  // namespace

void addIotHubRoutes(CloudRouter& router) {
  // The envelope is logged in data.commands before the relay runs, so the log holds every accepted
  // command whether or not a relay answers. When the relay is unset or returns nullopt, the fixed
  // data.commandReply is sent instead.
  router.add("POST", "/api/iot/operation", RouteAuth::bearer, [](const CloudCall& call, httplib::Response& res,
                                                                  CloudData& data) {
    auto body = call.json();
    // A body that is not JSON, or is JSON but not an object, is refused with a real HTTP 400, not
    // the 200-with-refusal form.
    if (!body || !body->is_object()) return reply(res, 400, refusal("400", "A command envelope is required"));
    data.commands.push_back(*body);
    std::optional<Json> relayed = data.commandRelay ? data.commandRelay(*body) : std::nullopt;
    reply(res, 200, relayed ? *relayed : data.commandReply);
  });

  router.add("GET", "/api/iot/device/:deviceUid/status", RouteAuth::bearer,
             [](const CloudCall& call, httplib::Response& res, CloudData& data) {
               // The device uid is the decoded capture, so an uid containing an encoded "/" still
               // matches its map key.
               auto status = data.liveStatus.find(call.capture("deviceUid"));
               if (status == data.liveStatus.end()) return reply(res, 404, refusal("404", "Device not found"));
               reply(res, 200, status->second);
             });

  router.add("GET", "/api/iot/liveStatus", RouteAuth::bearer, [](const CloudCall&, httplib::Response& res,
                                                                  CloudData& data) {
    // Starts as an object so that an empty liveStatus answers {} rather than null.
    Json all = Json::object();
    for (const auto& [uid, status] : data.liveStatus) all[uid] = status;
    reply(res, 200, all);
  });

  router.add("GET", "/api/iot/provision/:uuid", RouteAuth::bearer,
             [](const CloudCall& call, httplib::Response& res, CloudData& data) {
               std::string uuid = call.capture("uuid");
               std::string type = queryValue(call, "entityType");
               // A missing uuid or entityType is a refusal sent with HTTP 200.
               if (uuid.empty() || type.empty())
                 return reply(res, 200, refusal("400", "Device and entity type are required"));
               // A relay's answer is sent as it is: it gets no success wrapper and is not
               // remembered in data.provisioned.
               if (auto relayed = data.provisionRelay ? data.provisionRelay(uuid, type) : std::nullopt)
                 return reply(res, 200, *relayed);
               auto known = data.provisioned.find(uuid);
               // The first request for a uuid invents the hub identity and stores it, so later
               // requests get the same answer even with another entityType. Example: uuid "d1",
               // type "fan" and no stored meta uid give hubDeviceUid "hub-d1" and deviceMetaUid
               // "meta-fan".
               if (known == data.provisioned.end()) {
                 Json answer = {{"hubDeviceUid", "hub-" + uuid},
                                {"deviceMetaUid", storedDeviceMetaUid(data, uuid).value_or("meta-" + type)},
                                {"hubName", "razad-hub"},
                                {"hubDeviceUid2", "hub2-" + uuid}};
                 known = data.provisioned.emplace(uuid, answer).first;
               }
               reply(res, 200, success(known->second));
             });

  router.add("PUT", "/api/iot/devices/delete", RouteAuth::bearer, [](const CloudCall& call, httplib::Response& res,
                                                                      CloudData& data) {
    auto body = call.json();
    if (!body || !body->is_array()) return reply(res, 400, refusal("400", "A device list is required"));
    size_t removed = 0;
    for (const auto& device : *body) {
      std::string uuid = device.is_object() ? text(device, "uuid") : std::string();
      if (uuid.empty()) continue;
      // Erases the uuid from every place the caller owns. Places of other users, and lists whose
      // place is missing from data.places, are skipped. A device stored in two owned places adds 2
      // to removed.
      for (auto& [placeUuid, devices] : data.placeDevices) {
        auto place = data.places.find(placeUuid);
        if (place == data.places.end() || place->second.value("userUid", "") != call.userUuid) continue;
        removed += std::erase_if(devices, [&](const Json& stored) { return text(stored, "uuid") == uuid; });
      }
    }
    // Answers the refusal only when nothing at all was removed; removing even one listed device
    // answers success.
    if (removed == 0) return reply(res, 200, refusal("404", "Device not found"));
    reply(res, 200, success());
  });
}

}  // namespace sim
