// The sensing, actuation, beacon and tracking message objects beyond their
// fixtures: the sensor-type table in every field that uses it, the mesh
// numbering beside it, the typed initialisers, the beacon-proxy count
// octet, request bodies, and which classes exist by name.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "mesh/client_restful/api/common/RIVOzavBaseApi.hpp"
#include "mesh/client_restful/api/common/RIVOzavModelMessageUtils.hpp"
#include "mesh/client_restful/models/RIVOzavActuatorObjects.hpp"
#include "mesh/client_restful/models/RIVOzavBeaconProxyAddressing.hpp"
#include "mesh/client_restful/models/RIVOzavBeaconProxyObjects.hpp"
#include "mesh/client_restful/models/RIVOzavBeaconReplyObjects.hpp"
#include "mesh/client_restful/models/RIVOzavMessageClassRegistry.hpp"
#include "mesh/client_restful/models/RIVOzavSensorObjects.hpp"
#include "mesh/client_restful/models/RIVOzavSensorReplyObjects.hpp"
#include "mesh/client_restful/models/RIVOzavSensorTypeTable.hpp"
#include "mesh/client_restful/models/RIVOzavTrackerObjects.hpp"
#include "RestTestSupport.hpp"
#include "SensingFixtures.hpp"

namespace {

using platform::Json;
using rest_test::json;

// A field counts as using the table only when its names span starts at the very storage of
// kRIVOzavSensorTypeNames. This is pointer identity, so a separate copy with equal names would not
// count.
bool usesSensorTypes(const RIVOzavFieldDescriptor& field) {
  return field.names.data() == std::data(kRIVOzavSensorTypeNames);
}

// Walks every field of every registered class that uses the sensor-type table. For each index i
// from 0 to 67, the field must read fixture name i as i and write i back as that same name. A list
// field gets the name wrapped in a one-element array. A scalar field gets the bare name.
TEST(SensorTypeTable, EveryFieldReadsAndWritesTheSixtyEightNames) {
  const Json names = rest_test::sensingFixture("sensor")["sensorTypeNames"];
  // The fixture's name list must have exactly 68 entries, because the loop below indexes it from 0
  // to 67 without bounds checks of its own.
  ASSERT_EQ(names.size(), 68u);
  size_t fieldCount = 0;
  std::set<std::string_view> classes;
  for (const RIVOzavClassDescriptor* d : RIVOzavMessageClassRegistry::allClasses()) {
    for (const RIVOzavFieldDescriptor& field : d->fields) {
      if (!usesSensorTypes(field)) continue;
      ++fieldCount;
      classes.insert(d->className);
      // List fields take and give arrays of names, and scalar fields take and give one name. This
      // flag picks which pair of readers and writers is checked.
      const bool list = field.kind == RIVOzavFieldKind::EnumeratedList;
      for (int64_t i = 0; i < 68; ++i) {
        Json name = names[static_cast<size_t>(i)];
        // This is the JSON object the readers see: the field's jsonKey mapped to the name, or to a
        // one-element array holding it.
        Json values = {{std::string(field.jsonKey), list ? Json::array({name}) : name}};
        if (list) {
          EXPECT_EQ(RIVOzavBaseObject::valuesFromEnumListJson(field, values), std::vector<int64_t>{i});
          EXPECT_EQ(RIVOzavBaseObject::jsonFromEnumListValue(field, {i}), Json::array({name}));
        } else {
          EXPECT_EQ(RIVOzavBaseObject::valueFromEnumJson(field, values), i) << d->className << " " << name;
          EXPECT_EQ(RIVOzavBaseObject::jsonFromEnumValue(field, i), name) << d->className << " " << i;
        }
      }
    }
  }
  // These two counts fix how many fields (16) and classes (13) share the table. Adding or dropping
  // a field that uses it changes them.
  EXPECT_EQ(fieldCount, 16u);
  EXPECT_EQ(classes.size(), 13u);
  // The per-class named accessors give the same spellings as the table, character for character.
  // Index 45, for example, writes the same name through both Type and Type2 of RIVOzavSensorValue.
  EXPECT_EQ(RIVOzavSensorReadValueRequest::jsonFromRIVOzavSensorReadValueRequestType2EnumValue(60), "soil_moisure");
  EXPECT_EQ(RIVOzavSensorValue::jsonFromRIVOzavSensorValueType2EnumValue(45), "passive_infrared_state");
  EXPECT_EQ(RIVOzavSensorValue::jsonFromRIVOzavSensorValueTypeEnumValue(45), "passive_infrared_state");
  // A list reader maps each element on its own. The name fan_speed becomes 50, the bare number 3
  // stays 3, and the unknown name "x" becomes -1. So one unknown element does not refuse the whole
  // list.
  EXPECT_EQ(RIVOzavActuatorTypes::valueFromRIVOzavActuatorTypesTypesEnumJson(json(R"({"Types":["fan_speed",3,"x"]})")),
            (std::vector<int64_t>{50, 3, -1}));
  // Writing maps indices back to names in order: 26 becomes smoke and 50 becomes fan_speed.
  EXPECT_EQ(RIVOzavSensorTypes::jsonFromRIVOzavSensorTypesTypesEnumValue({26, 50}), json(R"(["smoke","fan_speed"])"));
}

// Mesh type numbers 0 to 64 map to the same table index, and 250 to 252 map to indices 65 to 67.
// Numbers between or above those runs have no index. meshTypeForIndex must undo each mapping that
// exists.
TEST(SensorTypeTable, MeshNumbersOfTheTypedGenericTypesMapBesideTheTable) {
  struct Case {
    uint32_t mesh;
    std::optional<int64_t> index;
  };
  // The cases sit on both edges of each run: 64/65, 249/250 and 252/253, plus the 16-bit maximum
  // 65535.
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{15, 15}, Case{64, 64}, Case{65, std::nullopt},
                        Case{249, std::nullopt}, Case{250, 65}, Case{251, 66}, Case{252, 67}, Case{253, std::nullopt},
                        Case{65535, std::nullopt}}) {
    EXPECT_EQ(RIVOzavSensorTypeTable::indexForMeshType(c.mesh), c.index) << c.mesh;
    // Only mapped numbers are checked in reverse, since a nullopt index has nothing to invert.
    if (c.index) {
      EXPECT_EQ(RIVOzavSensorTypeTable::meshTypeForIndex(*c.index), c.mesh);
    }
  }
  // 68 is one past the last index and -1 is below the first, so neither has a mesh number.
  EXPECT_FALSE(RIVOzavSensorTypeTable::meshTypeForIndex(68));
  EXPECT_FALSE(RIVOzavSensorTypeTable::meshTypeForIndex(-1));
}

// Each typed initialiser: what it writes, or null where it refuses.
TEST(SensingInitialisers, WriteTheirArgumentsOrRefuseOutsideTheTable) {
  // Each case gives a label for failure messages, the object its initialiser built when the array
  // was made, and the dictionary it must write.
  struct Case {
    const char* label;
    RIVOzavMessagePtr object;
    const char* written;  // nullptr: refused
  };
  // Value fields take these octets as given and write them back unchanged, e.g. "Value":[1,0].
  const Json octets = Json::array({1, 0});
  // Across these cases, sensor-table arguments write names at 0, 1, 4, 26, 50 and 67, and are
  // refused at 68 or -1. Beacon-type arguments are accepted at 0, 2 and 5 and refused at 6 and -1.
  // Request classes add modelname and messagename. An argument passed as nullopt leaves its key
  // out. A types list writes 250 as a bare number, since the table has no name for it. Envelope
  // status 2 writes "TimeOut", while status 3 is refused.
  const Case cases[] = {
      {"get_types 67", RIVOzavActuatorGetTypesRequest::initWithfirstType(67),
       R"({"FirstType":"generic_3_byte_typed","modelname":"actuator","messagename":"get_types"})"},
      {"get_types 68", RIVOzavActuatorGetTypesRequest::initWithfirstType(68), nullptr},
      {"get_types -1", RIVOzavActuatorGetTypesRequest::initWithfirstType(-1), nullptr},
      {"sensor get_types 1", RIVOzavSensorGetTypesRequest::initWithfirstType(1),
       R"({"FirstType":"internal_air_temperature","modelname":"sensor","messagename":"get_types"})"},
      {"read 4,0", RIVOzavSensorReadValueRequest::initWithtype(4, 0),
       R"({"Type":"internal_humidity","Type2":"unknown","modelname":"sensor","messagename":"read_value"})"},
      {"read 3,68", RIVOzavSensorReadValueRequest::initWithtype(3, 68), nullptr},
      {"read 68,3", RIVOzavSensorReadValueRequest::initWithtype(68, 3), nullptr},
      {"write one value", RIVOzavSensorWriteValueRequest::initWithtype(1, Json::array({12, 0}), 0, std::nullopt),
       R"({"Type":"internal_air_temperature","Value":[12,0],"Type2":"unknown","modelname":"sensor",
           "messagename":"write_value"})"},
      {"write 0,68", RIVOzavSensorWriteValueRequest::initWithtype(0, std::nullopt, 68, std::nullopt), nullptr},
      {"set_state 1,10", RIVOzavSensorSetStateRequest::initWithtype(1, 10),
       R"({"Type":"internal_air_temperature","RepeatInterval":10,"modelname":"sensor","messagename":"set_state"})"},
      {"set_state 67", RIVOzavSensorSetStateRequest::initWithtype(67, std::nullopt),
       R"({"Type":"generic_3_byte_typed","modelname":"sensor","messagename":"set_state"})"},
      {"set_state 68", RIVOzavSensorSetStateRequest::initWithtype(68, 10), nullptr},
      {"get_state 0", RIVOzavSensorGetStateRequest::initWithtype(0),
       R"({"Type":"unknown","modelname":"sensor","messagename":"get_state"})"},
      {"get_state 68", RIVOzavSensorGetStateRequest::initWithtype(68), nullptr},
      {"state 26", RIVOzavSensorState::initWithtype(26, 5, 4), R"({"Type":"smoke","RepeatInterval":5,"DeviceID":4})"},
      {"state -1", RIVOzavSensorState::initWithtype(-1, 5, 4), nullptr},
      {"value 1,0", RIVOzavSensorValue::initWithtype(1, octets, 0, std::nullopt, 3),
       R"({"Type":"internal_air_temperature","Value":[1,0],"Type2":"unknown","DeviceID":3})"},
      {"value envelope 3", RIVOzavSensorValueResponse::initWithstatus(3, std::nullopt, {}), nullptr},
      {"types envelope 2", RIVOzavSensorTypesResponse::initWithstatus(2, std::nullopt, {}),
       R"({"status":"TimeOut","types":[]})"},
      {"sensor types", RIVOzavSensorTypes::initWithtypes({26, 250}, 9), R"({"Types":["smoke",250],"DeviceID":9})"},
      {"set_value 50", RIVOzavActuatorSetValueRequest::initWithtype(50, octets),
       R"({"Type":"fan_speed","Value":[1,0],"modelname":"actuator","messagename":"set_value"})"},
      {"set_value no value", RIVOzavActuatorSetValueRequest::initWithtype(50, std::nullopt),
       R"({"Type":"fan_speed","modelname":"actuator","messagename":"set_value"})"},
      {"get_value_ack 68", RIVOzavActuatorGetValueAckRequest::initWithtype(68), nullptr},
      {"value ack", RIVOzavActuatorValueAck::initWithtype(0, Json::array(), 5),
       R"({"Type":"unknown","Value":[],"DeviceID":5})"},
      {"actuator types", RIVOzavActuatorTypes::initWithtypes({50, 51}, std::nullopt),
       R"({"Types":["fan_speed","desired_fan_speed"]})"},
      {"value_ack envelope 3", RIVOzavActuatorValueAckResponse::initWithstatus(3, std::nullopt, {}), nullptr},
      {"set_payload", RIVOzavBeaconSetPayloadRequest::initWithpayloadId(7, 2, 0, Json::array({2, 1, 255})),
       R"({"PayloadID":7,"BeaconType":"Eddystone_URL","PayloadOffset":0,"Payload":[2,1,255],"modelname":"beacon",
           "messagename":"set_payload"})"},
      {"get_beacon_status 5", RIVOzavBeaconGetBeaconStatusRequest::initWithbeaconType(5),
       R"({"BeaconType":"Lumicast","modelname":"beacon","messagename":"get_beacon_status"})"},
      {"get_beacon_status 6", RIVOzavBeaconGetBeaconStatusRequest::initWithbeaconType(6), nullptr},
      {"get_beacon_status -1", RIVOzavBeaconGetBeaconStatusRequest::initWithbeaconType(-1), nullptr},
      {"set_status", RIVOzavBeaconSetStatusRequest::initWithbeaconType(0, 10, 300, std::nullopt, -4),
       R"({"BeaconType":"DIZ","BeaconInterval":10,"MeshInterval":300,"TXPower":-4,"modelname":"beacon",
           "messagename":"set_status"})"},
      {"payload_ack 6", RIVOzavBeaconPayloadAckRequest::initWithpayloadType(6, 0, 1), nullptr},
      {"get_payload 5", RIVOzavBeaconGetPayloadRequest::initWithpayloadType(5),
       R"({"PayloadType":"Lumicast","modelname":"beacon","messagename":"get_payload"})"},
      {"get_payload 6", RIVOzavBeaconGetPayloadRequest::initWithpayloadType(6), nullptr},
      {"get_payload -1", RIVOzavBeaconGetPayloadRequest::initWithpayloadType(-1), nullptr},
      {"beacon get_types", RIVOzavBeaconGetTypesRequest::initWith(),
       R"({"modelname":"beacon","messagename":"get_types"})"},
      {"beacon status 6", RIVOzavBeaconBeaconStatus::initWithbeaconType(6, 1, 1, 1, 1, 1, 1, 1), nullptr},
      {"beacon types", RIVOzavBeaconTypes::initWithbeaconType(7, std::nullopt, std::nullopt, 9),
       R"({"BeaconType":7,"DeviceID":9})"},
      {"remove", RIVOzavBeaconProxyRemoveRequest::initWithnumDevices(66, Json::array({1, 128, 2, 0})),
       R"({"NumDevices":66,"DeviceAddresses":[1,128,2,0],"modelname":"beacon_proxy","messagename":"remove"})"},
      {"get_status", RIVOzavBeaconProxyGetStatusRequest::initWith(),
       R"({"modelname":"beacon_proxy","messagename":"get_status"})"},
      {"command element", RIVOzavBeaconProxyCommandStatusDevices::initWith(), "{}"},
      {"find 5", RIVOzavTrackerFindRequest::initWithassetDeviceId(5),
       R"({"AssetDeviceID":5,"modelname":"tracker","messagename":"find"})"},
      {"clear_cache", RIVOzavTrackerClearCacheRequest::initWith(),
       R"({"modelname":"tracker","messagename":"clear_cache"})"},
      {"proximity none", RIVOzavTrackerSetProximityConfigRequest::initWithzone0RssiThreshold(
                             std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                             std::nullopt),
       R"({"modelname":"tracker","messagename":"set_proximity_config"})"},
      {"found envelope 3", RIVOzavTrackerFoundResponse::initWithstatus(3, std::nullopt, {}), nullptr},
  };
  // A refused case checks only that the object is null. Every other case compares its dictionary
  // with key order ignored, through unordered.
  for (const Case& c : cases) {
    if (!c.written) {
      EXPECT_FALSE(c.object) << c.label;
      continue;
    }
    ASSERT_TRUE(c.object) << c.label;
    EXPECT_EQ(rest_test::unordered(c.object->asDictionary()), rest_test::unordered(json(c.written))) << c.label;
  }
}

// initWithValues reads the status name "Completed" as 1. It hands out only the first element: the
// second carries nothing but Type, and value() does not return it.
TEST(SensingInitialisers, EnvelopesHandTheirElementsOutTyped) {
  auto reply = RIVOzavSensorValueResponse::initWithValues(json(R"({"status":"Completed","value":[
      {"Type":"internal_air_temperature","Type2":"unknown","Value":[1,2],"DeviceID":2},{"Type":"smoke"}]})"));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status(), 1);
  auto values = reply->value();
  // Only one element comes back because the element holding just {"Type":"smoke"} is not handed
  // out.
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0]->type(), 1);
  EXPECT_EQ(values[0]->type2(), 0);
  EXPECT_EQ(*values[0]->value(), json("[1,2]"));
  // value2 was absent from the input, so it stays empty instead of taking a default.
  EXPECT_FALSE(values[0]->value2());

  // An element that its typed initialiser refused is never written.
  auto state = RIVOzavSensorStateResponse::initWithstatus(
      1, std::nullopt, {RIVOzavSensorState::initWithtype(68, 1, 2), RIVOzavSensorState::initWithtype(1, 1, 2)});
  // The element refused at type 68 arrives as null. The envelope leaves it out and writes only the
  // accepted element, with status 1 written as "Completed".
  ASSERT_TRUE(state);
  EXPECT_EQ(state->asDictionary(), json(R"({"status":"Completed","state":[{"Type":"internal_air_temperature",
                                                                          "RepeatInterval":1,"DeviceID":2}]})"));

  // Status is given here as the number 1 rather than a name, and is still accepted.
  auto types = RIVOzavActuatorTypesResponse::initWithValues(json(R"({"status":1,"types":[{"Types":[50]}]})"));
  ASSERT_TRUE(types);
  ASSERT_EQ(types->types().size(), 1u);
  EXPECT_EQ(types->types()[0]->types(), std::vector<int64_t>{50});
  // types() gives the envelope's own element objects: a change made through it shows up in the
  // envelope's dictionary. The new value 250 is written as a number because it has no table name.
  types->types()[0]->setTypes({250});
  EXPECT_EQ(types->asDictionary()["types"][0]["Types"], json("[250]"));
}

// The count octet adds 64 for the first flag (2 becomes 66) and 128 for the second (1 becomes
// 129). Without flags, 6 gives 4 and 0 gives 0.
TEST(BeaconProxyAddressing, CountOctetAndAddressOctets) {
  EXPECT_EQ(RIVOzavBeaconProxyAddressing::numDevices(2, true, false), 66);
  EXPECT_EQ(RIVOzavBeaconProxyAddressing::numDevices(1, false, true), 129);
  EXPECT_EQ(RIVOzavBeaconProxyAddressing::numDevices(6, false, false), 4);
  EXPECT_EQ(RIVOzavBeaconProxyAddressing::numDevices(0, false, false), 0);
  // addressOctets writes each 16-bit address low octet first. So 0x8001 becomes 1,128 and 0x0104
  // becomes 4,1. Five addresses give ten octets.
  const uint16_t two[] = {0x8001, 0x0002};
  EXPECT_EQ(RIVOzavBeaconProxyAddressing::addressOctets(two), json("[1,128,2,0]"));
  const uint16_t five[] = {1, 2, 3, 0x0104, 5};
  EXPECT_EQ(RIVOzavBeaconProxyAddressing::addressOctets(five), json("[1,0,2,0,3,0,4,1]"));

  // The two helpers feed AddRequest directly. bodyDictForRequest then keeps only NumDevices and
  // DeviceAddresses, leaving out the model and message names.
  auto add = RIVOzavBeaconProxyAddRequest::initWithnumDevices(RIVOzavBeaconProxyAddressing::numDevices(2, true, false),
                                                              RIVOzavBeaconProxyAddressing::addressOctets(two));
  EXPECT_EQ(RIVOzavBaseApi::bodyDictForRequest(RIVOzavMessagePtr(add)),
            json(R"({"NumDevices":66,"DeviceAddresses":[1,128,2,0]})"));
}

// Since bodyDictForRequest drops the model and message names, a request with no set fields gives
// an empty object.
TEST(SensingRequests, BodiesLeaveOutTheNamesAndNestedMessagesNameTheirClass) {
  EXPECT_EQ(RIVOzavBaseApi::bodyDictForRequest(RIVOzavMessagePtr(RIVOzavBeaconGetPayloadRequest::initWithpayloadType(5))),
            json(R"({"PayloadType":"Lumicast"})"));
  EXPECT_EQ(RIVOzavBaseApi::bodyDictForRequest(
                RIVOzavMessagePtr(RIVOzavTrackerSetProximityConfigRequest::initWithzone0RssiThreshold(
                    std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt))),
            Json::object());
  auto& utils = RIVOzavModelMessageUtils::sharedInstance();
  // getClassFromDictionary chooses a class from modelname and messagename alone; the extra
  // ReportDest key does not change the match.
  EXPECT_EQ(utils.getClassFromDictionary(
                json(R"({"modelname":"tracker","messagename":"set_proximity_config","ReportDest":1})")),
            &RIVOzavTrackerSetProximityConfigRequest::descriptor());
  EXPECT_EQ(utils.getClassFromDictionary(json(R"({"modelname":"tracker","messagename":"clear_cache"})")),
            &RIVOzavTrackerClearCacheRequest::descriptor());
  // A pair that no request class carries, here sensor/value, gives null rather than some other
  // class.
  EXPECT_EQ(utils.getClassFromDictionary(json(R"({"modelname":"sensor","messagename":"value"})")), nullptr);
}

TEST(SensingRegistry, EveryNamedClassExistsByItsExactName) {
  // The replies that the poller builds by name, the payload classes that
  // other parts of the library name, and every request class.
  const char* named[] = {
      "RIVOzavSensorValueResponse", "RIVOzavSensorTypesResponse", "RIVOzavSensorStateResponse",
      "RIVOzavActuatorTypesResponse", "RIVOzavActuatorValueAckResponse", "RIVOzavBeaconBeaconStatusResponse",
      "RIVOzavBeaconSetPayloadResponse", "RIVOzavBeaconPayloadAckResponse", "RIVOzavBeaconTypesResponse",
      "RIVOzavBeaconProxyCommandStatusDevicesResponse", "RIVOzavBeaconProxyProxyStatusResponse",
      "RIVOzavBeaconProxyDevicesResponse", "RIVOzavTrackerFoundResponse", "RIVOzavSensorValue", "RIVOzavSensorTypes",
      "RIVOzavSensorState", "RIVOzavActuatorTypes", "RIVOzavActuatorValueAck", "RIVOzavBeaconBeaconStatus",
      "RIVOzavBeaconSetPayload", "RIVOzavBeaconPayloadAck", "RIVOzavBeaconTypes",
      "RIVOzavBeaconProxyCommandStatusDevices", "RIVOzavBeaconProxyProxyStatus", "RIVOzavBeaconProxyDevices",
      "RIVOzavTrackerFound"};
  // Each name must be found exactly as written by classNamed, since other code looks these classes
  // up by their name strings.
  for (const char* name : named) EXPECT_TRUE(RIVOzavMessageClassRegistry::classNamed(name)) << name;

  // Each message of these models that a request class carries, as the
  // model-message table names it, made from its names.
  struct Row {
    const char* model;
    const char* message;
    const char* className;
  };
  // Each row is checked both ways. The class must report this model and message name, and the two
  // names on their own must select the class.
  const Row rows[] = {
      {"sensor", "get_types", "RIVOzavSensorGetTypesRequest"},
      {"sensor", "read_value", "RIVOzavSensorReadValueRequest"},
      {"sensor", "write_value", "RIVOzavSensorWriteValueRequest"},
      {"sensor", "set_state", "RIVOzavSensorSetStateRequest"},
      {"sensor", "get_state", "RIVOzavSensorGetStateRequest"},
      {"actuator", "get_types", "RIVOzavActuatorGetTypesRequest"},
      {"actuator", "get_value_ack", "RIVOzavActuatorGetValueAckRequest"},
      {"actuator", "set_value", "RIVOzavActuatorSetValueRequest"},
      {"beacon", "get_beacon_status", "RIVOzavBeaconGetBeaconStatusRequest"},
      {"beacon", "set_status", "RIVOzavBeaconSetStatusRequest"},
      {"beacon", "set_payload", "RIVOzavBeaconSetPayloadRequest"},
      {"beacon", "payload_ack", "RIVOzavBeaconPayloadAckRequest"},
      {"beacon", "get_payload", "RIVOzavBeaconGetPayloadRequest"},
      {"beacon", "get_types", "RIVOzavBeaconGetTypesRequest"},
      {"beacon_proxy", "add", "RIVOzavBeaconProxyAddRequest"},
      {"beacon_proxy", "remove", "RIVOzavBeaconProxyRemoveRequest"},
      {"beacon_proxy", "get_status", "RIVOzavBeaconProxyGetStatusRequest"},
      {"beacon_proxy", "get_devices", "RIVOzavBeaconProxyGetDevicesRequest"},
      {"tracker", "find", "RIVOzavTrackerFindRequest"},
      {"tracker", "set_proximity_config", "RIVOzavTrackerSetProximityConfigRequest"},
      {"tracker", "clear_cache", "RIVOzavTrackerClearCacheRequest"},
  };
  auto& utils = RIVOzavModelMessageUtils::sharedInstance();
  std::set<std::string_view> requestClasses;
  for (const Row& r : rows) {
    EXPECT_EQ(utils.getModelNameForClass(r.className), r.model) << r.className;
    EXPECT_EQ(utils.getMessageNameForClass(r.className), r.message) << r.className;
    const Json names = {{"modelname", r.model}, {"messagename", r.message}};
    // Only modelname and messagename are given, with no other fields, so the names alone must
    // choose the class.
    const RIVOzavClassDescriptor* d = utils.getClassFromDictionary(names);
    ASSERT_TRUE(d) << r.className;
    EXPECT_EQ(d->className, r.className);
    requestClasses.insert(r.className);
  }
  // No request class of these models is missing from the rows above.
  for (const RIVOzavClassDescriptor* d : RIVOzavMessageClassRegistry::allClasses()) {
    const std::string_view name = d->className;
    for (const char* prefix : {"RIVOzavSensor", "RIVOzavActuator", "RIVOzavBeacon", "RIVOzavTracker"})
      if (name.starts_with(prefix) && name.ends_with("Request")) {
        EXPECT_TRUE(requestClasses.count(name)) << name;
      }
  }
}

// A JSON object that every field of `d` reads: a name of each table, a
// number for each value, one element for each payload list.
Json sampleValues(const RIVOzavClassDescriptor& d, int depth = 0) {
  // Builds one accepted value per field kind. An Enumerated field gets the last name of its table.
  // An EnumeratedList gets the first name plus the bare number 7. A Value gets [depth,255]. A
  // PayloadList gets one nested sample, stopping at depth 2, so element descriptors that lead back
  // to each other cannot recurse forever.
  Json values = Json::object();
  for (const RIVOzavFieldDescriptor& field : d.fields) {
    const std::string key(field.jsonKey);
    switch (field.kind) {
      case RIVOzavFieldKind::Enumerated:
        values[key] = std::string(field.names.back());
        break;
      case RIVOzavFieldKind::EnumeratedList:
        values[key] = Json::array({std::string(field.names.front()), 7});
        break;
      case RIVOzavFieldKind::Value:
        values[key] = Json::array({depth, 255});
        break;
      case RIVOzavFieldKind::PayloadList:
        // A payload field without an element descriptor, or one reached at depth 2, gets an empty
        // list.
        values[key] = depth < 2 && field.element ? Json::array({sampleValues(field.element(), depth + 1)})
                                                 : Json::array();
        break;
    }
  }
  return values;
}

// Every registered class must read its sample values, write every one of its jsonKeys, and then
// read its own output back to the same dictionary.
TEST(SensingRegistry, EveryRegisteredClassRoundTrips) {
  for (const RIVOzavClassDescriptor* d : RIVOzavMessageClassRegistry::allClasses()) {
    auto object = RIVOzavBaseObject::initWithValues(*d, sampleValues(*d));
    // A class may refuse the samples only if it has an accepts check of its own. Any other refusal
    // fails the test.
    if (!object) {
      // Only a class with a check of its own may refuse these sample values.
      EXPECT_TRUE(d->accepts) << d->className;
      continue;
    }
    EXPECT_EQ(object->className(), d->className);
    const Json written = object->asDictionary();
    // Every key must appear, so a field that reads fine but is dropped from the output is caught
    // here.
    for (const RIVOzavFieldDescriptor& field : d->fields)
      EXPECT_TRUE(written.contains(std::string(field.jsonKey))) << d->className << " " << field.jsonKey;
    auto again = RIVOzavBaseObject::initWithValues(*d, written);
    ASSERT_TRUE(again) << d->className;
    EXPECT_EQ(again->asDictionary(), written) << d->className;
  }
}

}  // namespace
