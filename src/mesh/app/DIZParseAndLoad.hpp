#pragma once
// Moves the mesh network of the selected place in and out of the place
// store as one JSON object: its areas, devices with their keys and model
// masks, gateways, the mesh cloud identifiers and the packet sequence
// number. The place record itself (name, pass phrase, network key) and the
// bearer settings other than the cloud identifiers are not part of it.
//
//   { "areas_list":    [{"areaID", "name", "isFavourite"}],
//     "devices_list":  [{"deviceID", "name", "appearance", "hash", "modelLow",
//                        "modelHigh", "numgroups", "groups", "authCode",
//                        "isAssociated", "isFavourite", "dhmKey"}],
//     "gateways_list": [{"basePath", "host", "name", "port", "uuid",
//                        "deviceID", "state", "deviceHash", "dhmKey"}],
//     "rest_list":     [{"cloudMeshID", "cloudTenantID", "cloudSiteID"}],
//     "sequenceNumber": n }
//
// Byte values travel as the unsigned 64-bit little-endian number of their
// first 8 bytes ("hash", "modelLow", "modelHigh", "authCode", gateway
// "deviceHash"; read back as 8-byte images); "groups" as one number per
// 16-bit unit; keys ("dhmKey") as lower-case hexadecimal text, so that an
// exported place imports with every key it had.
//
// An import is checked whole before anything changes: a wrong type, an id
// outside its range or unreadable key text refuses it with an error. Areas,
// devices and gateways already in the place are updated in place (by area
// id, device id, gateway id or else gateway uuid), never duplicated. The
// sequence number only ever moves forward, so a restored place never reuses
// one of its numbers.
//
// Thread: the main thread, on the store's context.
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/Bytes.hpp"
#include "platform/Error.hpp"

class DIZManagedObjectContext;

class DIZParseAndLoad {
 public:
  static constexpr const char* kErrorDomain = "DIZParseAndLoad";
  static constexpr long long kErrorInvalidPlace = 1;

  DIZParseAndLoad();

  // The compact JSON text of the selected place; nothing when it cannot be written.
  std::optional<platform::Bytes> composeDatabase();
  // Adds the records of a decoded place object to the selected place, sets
  // its cloud identifiers, reloads the device registry and saves; an error
  // (and nothing changed) when the object is refused.
  std::optional<platform::Error> parseIncomingDictionary(const nlohmann::ordered_json& place);
  // Takes every area, device and gateway out of the selected place and
  // clears its cloud identifiers; the caller saves.
  void deleteEntitiesInSelectedPlace();

 private:
  DIZManagedObjectContext* managedObjectContext_;
};
