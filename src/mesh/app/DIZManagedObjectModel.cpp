/*
 * Builds the one entity model that the place store, the object graph and the enciphering of
 * secrets all read. A handful of small factories turn names into attribute and relationship
 * descriptions, and zuzozevEntities lists every entity with them. The shared model is made on
 * first use and kept for the life of the process. Lookups by entity, attribute or relationship
 * name scan their vectors in declaration order and return the first match, or nullptr when nothing
 * matches. inverseOf combines two of these lookups to go from a relationship to the matching one
 * on its destination entity.
 */
#include "mesh/app/DIZManagedObjectModel.hpp"

namespace {

using K = DIZAttributeKind;

DIZAttributeDescription number(const char* name) { return {name, K::Number}; }
DIZAttributeDescription bytes(const char* name) { return {name, K::Bytes}; }
DIZAttributeDescription text(const char* name) { return {name, K::Text}; }
// The third field sets the secret flag, so only attributes made through secretBytes and secretText
// are enciphered on disk.
DIZAttributeDescription secretBytes(const char* name) { return {name, K::Bytes, true}; }
DIZAttributeDescription secretText(const char* name) { return {name, K::Text, true}; }

DIZRelationshipDescription toOne(const char* name, const char* target, const char* inverse,
                                 DIZDeleteRule rule = DIZDeleteRule::Nullify) {
  // Aggregate order is name, destination, toMany, inverse, rule; the only difference from toMany
  // below is the false cardinality flag.
  return {name, target, false, inverse, rule};
}
DIZRelationshipDescription toMany(const char* name, const char* target, const char* inverse,
                                  DIZDeleteRule rule = DIZDeleteRule::Nullify) {
  return {name, target, true, inverse, rule};
}

std::vector<DIZEntityDescription> zuzozevEntities() {
  // Cascade is passed only where deleting the owner should take its targets along. Here those are
  // a place's areas, devices, gateways and settings, and an event's device events. Every other
  // relationship keeps the Nullify default.
  constexpr auto cascade = DIZDeleteRule::Cascade;
  return {
      {"DIZPlaceEntity",
       {text("name"), text("owner"), secretText("passPhrase"), secretBytes("networkKey"),
        number("hostControllerID"), number("iconID"), number("color"), text("cloudSiteID")},
       {toMany("areas", "DIZAreaEntity", "place", cascade), toMany("devices", "DIZDeviceEntity", "place", cascade),
        toMany("gateways", "DIZGatewayEntity", "place", cascade),
        toMany("controllers", "DIZControllerEntity", "place"), toMany("events", "DIZEventEntity", ""),
        toOne("settings", "DIZSettingsEntity", "place", cascade), toOne("user", "DIZUserEntity", "places")}},
      {"DIZAreaEntity",
       {number("areaID"), text("areaName"), number("favourite")},
       {toMany("devices", "DIZDeviceEntity", "areas"), toOne("place", "DIZPlaceEntity", "areas")}},
      {"DIZDeviceEntity",
       {number("deviceId"), bytes("deviceHash"), bytes("authCode"), bytes("uuid"), secretBytes("dhmKey"),
        number("appearance"), bytes("modelLow"), bytes("modelHigh"), bytes("groups"), number("nGroups"),
        text("name"), number("isAssociated"), number("favourite")},
       {toMany("areas", "DIZAreaEntity", "devices"), toOne("place", "DIZPlaceEntity", "devices")}},
      {"DIZGatewayEntity",
       {number("deviceId"), bytes("deviceHash"), secretBytes("dhmKey"), text("uuid"), text("name"), text("host"),
        number("port"), text("basePath"), number("state")},
       {toOne("place", "DIZPlaceEntity", "gateways")}},
      {"DIZSettingsEntity",
       {number("retryInterval"), number("retryCount"), number("concurrentConnections"), number("listeningMode"),
        text("cloudTenancyID"), text("cloudMeshID"), text("siteID"), text("userID")},
       {toOne("place", "DIZPlaceEntity", "settings")}},
      {"DIZUserEntity",
       {text("userId"), text("name"), text("email"), secretText("token")},
       {toMany("places", "DIZPlaceEntity", "user")}},
      {"DIZControllerEntity",
       {number("deviceId"), bytes("deviceHash"), bytes("authCode"), secretBytes("dmKey"), bytes("uuid"),
        text("controllerName"), number("isAssociated"), {"updateDate", K::Date}},
       {toMany("place", "DIZPlaceEntity", "controllers")}},
      {"DIZEventEntity",
       {number("eventid"), text("eventName"), number("eventType"), number("eventRepeatType"), number("eventActive"),
        bytes("eventValue")},
       {toMany("deviceEvents", "DIZDeviceEventsEntity", "events", cascade), toMany("devices", "DIZDeviceEntity", "")}},
      {"DIZDeviceEventsEntity",
       {number("deviceEventID"), number("deviceID"), number("actionID"), number("eventTime"),
        number("eventRepeatMills")},
       {toOne("events", "DIZEventEntity", "deviceEvents")}},
  };
}

}  // namespace

// A linear scan by exact name; the first attribute with that name wins, and an unknown key gives
// nullptr.
const DIZAttributeDescription* DIZEntityDescription::attribute(const std::string& key) const {
  for (const auto& a : attributes)
    if (a.name == key) return &a;
  return nullptr;
}

const DIZRelationshipDescription* DIZEntityDescription::relationship(const std::string& key) const {
  for (const auto& r : relationships)
    if (r.name == key) return &r;
  return nullptr;
}

DIZManagedObjectModel::DIZManagedObjectModel(std::string version, std::vector<DIZEntityDescription> entities)
    : version_(std::move(version)), entities_(std::move(entities)) {}

const DIZManagedObjectModel& DIZManagedObjectModel::zuzozev() {
  // A function-local static, so it is built once on the first call, and C++ guarantees that this
  // first initialisation happens only once even when several threads race to it.
  static const DIZManagedObjectModel model("ZUZozev-1", zuzozevEntities());
  return model;
}

// Exact, case-sensitive name match over the vector, so the cost grows with the number of entities.
const DIZEntityDescription* DIZManagedObjectModel::entity(const std::string& name) const {
  for (const auto& e : entities_)
    if (e.name == name) return &e;
  return nullptr;
}

const DIZRelationshipDescription* DIZManagedObjectModel::inverseOf(
    const DIZRelationshipDescription& relationship) const {
  // An empty inverse name means no inverse. DIZEventEntity's "devices" relationship is one such
  // case: it has no inverse, so this returns nullptr.
  if (relationship.inverse.empty()) return nullptr;
  const auto* target = entity(relationship.destination);
  // For example, the place's "areas" relationship (destination DIZAreaEntity, inverse "place")
  // resolves to DIZAreaEntity's "place" relationship. A destination missing from the model also
  // gives nullptr.
  return target ? target->relationship(relationship.inverse) : nullptr;
}
