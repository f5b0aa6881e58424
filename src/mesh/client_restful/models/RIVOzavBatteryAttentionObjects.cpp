/*
 * Builds the constant class descriptors of the battery, firmware and attention message classes,
 * and the thin methods that hand them to the shared engine in RIVOzavBaseObject. Each descriptor
 * is a function-local static, made on the first call and then returned by reference, so the field
 * table it spans lives as long as the program. A designated initialiser packs its arguments into
 * slots in the same order as its class's field table and passes them to create. Each enum
 * converter forwards to the engine with its class's first field. rivozavBatteryAttentionClasses
 * collects all nine descriptors for lookup by class name.
 */
#include "mesh/client_restful/models/RIVOzavBatteryAttentionObjects.hpp"

#include "mesh/client_restful/models/RIVOzavEnumerationNames.hpp"
#include "mesh/client_restful/models/RIVOzavMessageChecks.hpp"

using platform::Json;

namespace {

// The one name table shared by the "AttractAttention" fields of both attention classes; the
// entries' order gives the ordinals, so reordering them changes what every stored ordinal means.
constexpr std::string_view kBatteryAttentionFalseTrueNames[] =
    RIVOZAV_NAME_TABLE(RIVOZAV_BATTERY_ATTENTION_FALSE_TRUE_NAMES);

}  // namespace

const RIVOzavClassDescriptor& RIVOzavBatteryGetStateRequest::descriptor() {
  // No fields, so any JSON value builds an object, whether or not it is a JSON object: only
  // classes with fields refuse a non-object.
  static const RIVOzavClassDescriptor d{"RIVOzavBatteryGetStateRequest", {}, &make};
  return d;
}

const RIVOzavClassDescriptor& RIVOzavBatteryState::descriptor() {
  // Field order is slot order: the header's getter indexes 0 to 2 and the argument order of
  // initWithbatteryLevel depend on it, and asDictionary writes present fields in this order.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("batteryLevel", "BatteryLevel"),
      RIVOZAV_VALUE("batteryState", "BatteryState"),
      RIVOZAV_VALUE("deviceId", "DeviceID"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavBatteryState", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavBatteryState> RIVOzavBatteryState::initWithbatteryLevel(
    std::optional<platform::Json> batteryLevel, std::optional<platform::Json> batteryState,
    std::optional<platform::Json> deviceId) {
  // value turns a missing argument into an empty slot, which asDictionary then leaves out; this
  // class has no enumerated argument for create to test.
  return create({value(std::move(batteryLevel)), value(std::move(batteryState)), value(std::move(deviceId))});
}

const RIVOzavClassDescriptor& RIVOzavBatteryStateResponse::descriptor() {
  // The envelope macro expands to three fields: status (0), statusUrl (1) and the "state" list (2)
  // of RIVOzavBatteryState elements. RIVOzavStatusEnvelope's accessors hard-code these indexes.
  static const RIVOzavFieldDescriptor fields[] = {RIVOZAV_ENVELOPE_FIELDS("state", "state", RIVOzavBatteryState)};
  static const RIVOzavClassDescriptor d{"RIVOzavBatteryStateResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavBatteryStateResponse> RIVOzavBatteryStateResponse::initWithstatus(
    int64_t status, std::optional<platform::Json> statusUrl,
    const std::vector<std::shared_ptr<RIVOzavBatteryState>>& state) {
  // status goes into the enumerated slot, so create returns null when it lies outside the
  // envelope's three-name table (status 3, for example). rivozavMessageList copies the typed
  // pointers into a list of base pointers.
  return create({status, value(std::move(statusUrl)), rivozavMessageList(state)});
}

int64_t RIVOzavBatteryStateResponse::valueFromRIVOzavBatteryStateResponseStatusEnumJson(const Json& values) {
  // fields[0] is the envelope's "status" field, so this reads values["status"]: "Completed" gives
  // 1, "completed" gives -1 because case must match, and the number 2 gives 2.
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavBatteryStateResponse::jsonFromRIVOzavBatteryStateResponseStatusEnumValue(int64_t value) {
  // The reverse lookup: 2 gives "TimeOut", while an ordinal without a name, such as 7, comes back
  // as the number 7.
  return jsonFromEnumValue(descriptor().fields[0], value);
}

const RIVOzavClassDescriptor& RIVOzavFirmwareGetVersionRequest::descriptor() {
  static const RIVOzavClassDescriptor d{"RIVOzavFirmwareGetVersionRequest", {}, &make};
  return d;
}

const RIVOzavClassDescriptor& RIVOzavFirmwareVersion::descriptor() {
  // "reserved" sits at index 2, before "DeviceID" at 3; initWithmajorVersion and the header's
  // getter indexes follow this order.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("majorVersion", "MajorVersion"),
      RIVOZAV_VALUE("minorVersion", "MinorVersion"),
      RIVOZAV_VALUE("reserved", "reserved"),
      RIVOZAV_VALUE("deviceId", "DeviceID"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavFirmwareVersion", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavFirmwareVersion> RIVOzavFirmwareVersion::initWithmajorVersion(
    std::optional<platform::Json> majorVersion, std::optional<platform::Json> minorVersion,
    std::optional<platform::Json> reserved, std::optional<platform::Json> deviceId) {
  return create({value(std::move(majorVersion)), value(std::move(minorVersion)), value(std::move(reserved)),
                 value(std::move(deviceId))});
}

const RIVOzavClassDescriptor& RIVOzavFirmwareVersionResponse::descriptor() {
  // Same envelope layout as the battery reply, with the list held under "version" at index 2.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_ENVELOPE_FIELDS("version", "version", RIVOzavFirmwareVersion)};
  static const RIVOzavClassDescriptor d{"RIVOzavFirmwareVersionResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavFirmwareVersionResponse> RIVOzavFirmwareVersionResponse::initWithstatus(
    int64_t status, std::optional<platform::Json> statusUrl,
    const std::vector<std::shared_ptr<RIVOzavFirmwareVersion>>& version) {
  return create({status, value(std::move(statusUrl)), rivozavMessageList(version)});
}

int64_t RIVOzavFirmwareVersionResponse::valueFromRIVOzavFirmwareVersionResponseStatusEnumJson(const Json& values) {
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavFirmwareVersionResponse::jsonFromRIVOzavFirmwareVersionResponseStatusEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

const RIVOzavClassDescriptor& RIVOzavAttentionSetStateRequest::descriptor() {
  // AttractAttention is field 0, which is why this class's converters use fields[0]; Duration is a
  // plain value at index 1.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_ENUM("attractAttention", "AttractAttention", kBatteryAttentionFalseTrueNames),
      RIVOZAV_VALUE("duration", "Duration"),
  };
  // Only this class in the file sets an accept test. After every field is read,
  // rivozavOrdinalsInTable runs, and a false result makes initWithValues return null. Reading
  // alone refuses only -1, because any integral number in the 32-bit range reads as an ordinal
  // whatever the table's size.
  static const RIVOzavClassDescriptor d{"RIVOzavAttentionSetStateRequest",
                                        fields,
                                        &make,
                                        /*plain=*/false,
                                        /*buildsNestedMessages=*/false,
                                        &rivozavOrdinalsInTable};
  return d;
}

std::shared_ptr<RIVOzavAttentionSetStateRequest> RIVOzavAttentionSetStateRequest::initWithattractAttention(
    int64_t attractAttention, std::optional<platform::Json> duration) {
  // create returns null when attractAttention lies outside the name table; a missing duration
  // leaves its slot empty.
  return create({attractAttention, value(std::move(duration))});
}

int64_t RIVOzavAttentionSetStateRequest::valueFromRIVOzavAttentionSetStateRequestAttractAttentionEnumJson(
    const Json& values) {
  // Reads values["AttractAttention"]: "True" gives 1, while "true" gives -1.
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavAttentionSetStateRequest::jsonFromRIVOzavAttentionSetStateRequestAttractAttentionEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

const RIVOzavClassDescriptor& RIVOzavAttentionState::descriptor() {
  // Same enumerated field and table as the set-state request, plus DeviceID at index 2. No accept
  // test is given, so reading keeps an ordinal such as 4 that has no name.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_ENUM("attractAttention", "AttractAttention", kBatteryAttentionFalseTrueNames),
      RIVOZAV_VALUE("duration", "Duration"),
      RIVOZAV_VALUE("deviceId", "DeviceID"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavAttentionState", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavAttentionState> RIVOzavAttentionState::initWithattractAttention(
    int64_t attractAttention, std::optional<platform::Json> duration, std::optional<platform::Json> deviceId) {
  return create({attractAttention, value(std::move(duration)), value(std::move(deviceId))});
}

int64_t RIVOzavAttentionState::valueFromRIVOzavAttentionStateAttractAttentionEnumJson(const Json& values) {
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavAttentionState::jsonFromRIVOzavAttentionStateAttractAttentionEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

const RIVOzavClassDescriptor& RIVOzavAttentionStateResponse::descriptor() {
  // The list holds RIVOzavAttentionState elements, not the request class, under "state" at index
  // 2.
  static const RIVOzavFieldDescriptor fields[] = {RIVOZAV_ENVELOPE_FIELDS("state", "state", RIVOzavAttentionState)};
  static const RIVOzavClassDescriptor d{"RIVOzavAttentionStateResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavAttentionStateResponse> RIVOzavAttentionStateResponse::initWithstatus(
    int64_t status, std::optional<platform::Json> statusUrl,
    const std::vector<std::shared_ptr<RIVOzavAttentionState>>& state) {
  return create({status, value(std::move(statusUrl)), rivozavMessageList(state)});
}

int64_t RIVOzavAttentionStateResponse::valueFromRIVOzavAttentionStateResponseStatusEnumJson(const Json& values) {
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavAttentionStateResponse::jsonFromRIVOzavAttentionStateResponseStatusEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

std::span<const RIVOzavClassDescriptor* const> rivozavBatteryAttentionClasses() {
  // Taking each descriptor's address here builds all nine descriptors on the first call. Because
  // the array is static, the span returned below stays valid.
  static const RIVOzavClassDescriptor* const classes[] = {
      &RIVOzavBatteryGetStateRequest::descriptor(),   &RIVOzavBatteryState::descriptor(),
      &RIVOzavBatteryStateResponse::descriptor(),     &RIVOzavFirmwareGetVersionRequest::descriptor(),
      &RIVOzavFirmwareVersion::descriptor(),          &RIVOzavFirmwareVersionResponse::descriptor(),
      &RIVOzavAttentionSetStateRequest::descriptor(), &RIVOzavAttentionState::descriptor(),
      &RIVOzavAttentionStateResponse::descriptor(),
  };
  return classes;
}
