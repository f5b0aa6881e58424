/*
 * Builds a descriptor for each message class of the action model: property names paired with JSON
 * keys in a fixed field order, which the initWith factories and the accessors address by position.
 * Response envelopes hold their status at index 0 and their elements at index 2. The set request
 * and the get ack share one stored-action field list whose index 6 is the time-type enum.
 * RIVOzavActionWire turns action ids, id sets, trigger times and trigger kinds into wire numbers,
 * and rivozavActionClasses gathers every descriptor for lookup by name.
 */
#include "mesh/client_restful/models/RIVOzavActionObjects.hpp"

#include "mesh/client_restful/models/RIVOzavEnumerationNames.hpp"
#include "mesh/client_restful/models/RIVOzavMessageChecks.hpp"

using platform::Json;

namespace {

// Indexed by ordinal; the TimeType field of the stored-action list is declared with this table.
constexpr std::string_view kActionTimeTypeNames[] = RIVOZAV_NAME_TABLE(RIVOZAV_ACTION_TIME_TYPE_NAMES);

// A stored action read back must hold a message object in "Action": else
// no action can be rebuilt from it, and the element is unreadable rather
// than an action without parameters. Any request class that the names form
// is a message object, registered in the model-message table or not (an
// "action"/"get" comes back as its own keys alone).
bool storedActionReadable(const RIVOzavBaseObject& object) {
  // Finds the field by JSON key rather than by index, so it holds for any descriptor; without an
  // "Action" field the result is false.
  const auto& fields = object.classDescriptor().fields;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].jsonKey != "Action") continue;
    // get_if yields null when the slot holds anything but a message pointer, such as a JSON
    // dictionary left unconverted.
    const auto* nested = std::get_if<RIVOzavMessagePtr>(&object.slot(i));
    // A slot holding a null message pointer counts as unreadable too.
    return nested && *nested;
  }
  return false;
}

}  // namespace

// One list for the set request and the get ack, so both keep the same order. The accessors of
// RIVOzavStoredActionFields read positions 0 to 6 from it, which is why the time-type helpers use
// fields[6].
#define RIVOZAV_STOREDACTION_FIELDS                                                                                \
  RIVOZAV_VALUE("deviceId", "DeviceID"), RIVOZAV_VALUE("actionId", "ActionID"), RIVOZAV_VALUE("action", "Action"), \
      RIVOZAV_VALUE("startTime", "StartTime"), RIVOZAV_VALUE("repeatInterval", "RepeatInterval"),                  \
      RIVOZAV_VALUE("numRepeats", "NumRepeats"), RIVOZAV_ENUM("timeType", "TimeType", kActionTimeTypeNames)

// Each descriptor is a function-local static, built once on the first call and shared afterwards.
const RIVOzavClassDescriptor& RIVOzavActionGetRequest::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("actionId", "ActionID"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavActionGetRequest", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavActionGetRequest> RIVOzavActionGetRequest::initWithactionId(
    std::optional<platform::Json> actionId) {
  // create takes the slots in descriptor order, here the single ActionID value.
  return create({value(std::move(actionId))});
}

const RIVOzavClassDescriptor& RIVOzavActionDeleteRequest::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("actionIDs", "ActionIDS"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavActionDeleteRequest", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavActionDeleteRequest> RIVOzavActionDeleteRequest::initWithactionIDs(
    std::optional<platform::Json> actionIDs) {
  return create({value(std::move(actionIDs))});
}

const RIVOzavClassDescriptor& RIVOzavActionGetActionStatusRequest::descriptor() {
  // No fields; the header's initWith builds the object with make_shared rather than create.
  static const RIVOzavClassDescriptor d{"RIVOzavActionGetActionStatusRequest", {}, &make};
  return d;
}

const RIVOzavClassDescriptor& RIVOzavActionActionStatus::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("actionIDs", "ActionIDS"),
      RIVOZAV_VALUE("maxActionsSupported", "MaxActionsSupported"),
      RIVOZAV_VALUE("deviceId", "DeviceID"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavActionActionStatus", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavActionActionStatus> RIVOzavActionActionStatus::initWithactionIDs(
    std::optional<platform::Json> actionIDs, std::optional<platform::Json> maxActionsSupported,
    std::optional<platform::Json> deviceId) {
  // The argument order must match the field table above: ActionIDS, MaxActionsSupported, DeviceID.
  return create({value(std::move(actionIDs)), value(std::move(maxActionsSupported)), value(std::move(deviceId))});
}

const RIVOzavClassDescriptor& RIVOzavActionActionStatusResponse::descriptor() {
  // The envelope macro supplies the fields of each response: status first, the element list at
  // index 2 under the given key.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_ENVELOPE_FIELDS("actionStatus", "action_status", RIVOzavActionActionStatus)};
  static const RIVOzavClassDescriptor d{"RIVOzavActionActionStatusResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavActionActionStatusResponse> RIVOzavActionActionStatusResponse::initWithstatus(
    int64_t status, std::optional<platform::Json> statusUrl,
    const std::vector<std::shared_ptr<RIVOzavActionActionStatus>>& actionStatus) {
  // rivozavMessageList turns the typed elements into the list slot stored at index 2.
  return create({status, value(std::move(statusUrl)), rivozavMessageList(actionStatus)});
}

int64_t RIVOzavActionActionStatusResponse::valueFromRIVOzavActionActionStatusResponseStatusEnumJson(
    const Json& values) {
  // Field 0 of the envelope is the status, so both status helpers convert through its descriptor.
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavActionActionStatusResponse::jsonFromRIVOzavActionActionStatusResponseStatusEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

const RIVOzavClassDescriptor& RIVOzavActionSetActionAck::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("actionId", "ActionID"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavActionSetActionAck", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavActionSetActionAck> RIVOzavActionSetActionAck::initWithactionId(
    std::optional<platform::Json> actionId) {
  return create({value(std::move(actionId))});
}

const RIVOzavClassDescriptor& RIVOzavActionSetActionAckResponse::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_ENVELOPE_FIELDS("setActionAck", "set_action_ack", RIVOzavActionSetActionAck)};
  static const RIVOzavClassDescriptor d{"RIVOzavActionSetActionAckResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavActionSetActionAckResponse> RIVOzavActionSetActionAckResponse::initWithstatus(
    int64_t status, std::optional<platform::Json> statusUrl,
    const std::vector<std::shared_ptr<RIVOzavActionSetActionAck>>& setActionAck) {
  return create({status, value(std::move(statusUrl)), rivozavMessageList(setActionAck)});
}

int64_t RIVOzavActionSetActionAckResponse::valueFromRIVOzavActionSetActionAckResponseStatusEnumJson(
    const Json& values) {
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavActionSetActionAckResponse::jsonFromRIVOzavActionSetActionAckResponseStatusEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

const RIVOzavClassDescriptor& RIVOzavActionDeleteAck::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("actionIDs", "ActionIDS"),
      RIVOZAV_VALUE("deviceId", "DeviceID"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavActionDeleteAck", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavActionDeleteAck> RIVOzavActionDeleteAck::initWithactionIDs(
    std::optional<platform::Json> actionIDs, std::optional<platform::Json> deviceId) {
  return create({value(std::move(actionIDs)), value(std::move(deviceId))});
}

const RIVOzavClassDescriptor& RIVOzavActionDeleteAckResponse::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_ENVELOPE_FIELDS("deleteAck", "delete_ack", RIVOzavActionDeleteAck)};
  static const RIVOzavClassDescriptor d{"RIVOzavActionDeleteAckResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavActionDeleteAckResponse> RIVOzavActionDeleteAckResponse::initWithstatus(
    int64_t status, std::optional<platform::Json> statusUrl,
    const std::vector<std::shared_ptr<RIVOzavActionDeleteAck>>& deleteAck) {
  return create({status, value(std::move(statusUrl)), rivozavMessageList(deleteAck)});
}

int64_t RIVOzavActionDeleteAckResponse::valueFromRIVOzavActionDeleteAckResponseStatusEnumJson(const Json& values) {
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavActionDeleteAckResponse::jsonFromRIVOzavActionDeleteAckResponseStatusEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

const RIVOzavClassDescriptor& RIVOzavActionSetActionRequest::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_STOREDACTION_FIELDS,
  };
  // Nested messages are not built here, so a JSON object read into Action stays JSON;
  // rivozavOrdinalsInTable is the acceptance check.
  static const RIVOzavClassDescriptor d{
      "RIVOzavActionSetActionRequest", fields, &make, /*plain=*/false, /*buildsNestedMessages=*/false,
      &rivozavOrdinalsInTable};
  return d;
}

int64_t RIVOzavActionSetActionRequest::valueFromRIVOzavActionSetActionRequestTimeTypeEnumJson(const Json& values) {
  // Index 6 is TimeType in the shared stored-action list.
  return valueFromEnumJson(descriptor().fields[6], values);
}

Json RIVOzavActionSetActionRequest::jsonFromRIVOzavActionSetActionRequestTimeTypeEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[6], value);
}

const RIVOzavClassDescriptor& RIVOzavActionGetActionAck::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_STOREDACTION_FIELDS,
  };
  // Nested JSON objects become message objects when read. storedActionReadable then refuses an
  // element whose Action did not become one.
  static const RIVOzavClassDescriptor d{
      "RIVOzavActionGetActionAck", fields, &make, /*plain=*/false, /*buildsNestedMessages=*/true,
      &storedActionReadable};
  return d;
}

int64_t RIVOzavActionGetActionAck::valueFromRIVOzavActionGetActionAckTimeTypeEnumJson(const Json& values) {
  return valueFromEnumJson(descriptor().fields[6], values);
}

Json RIVOzavActionGetActionAck::jsonFromRIVOzavActionGetActionAckTimeTypeEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[6], value);
}

const RIVOzavClassDescriptor& RIVOzavActionGetActionAckResponse::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_ENVELOPE_FIELDS("setAction", "set_action", RIVOzavActionGetActionAck)};
  static const RIVOzavClassDescriptor d{"RIVOzavActionGetActionAckResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavActionGetActionAckResponse> RIVOzavActionGetActionAckResponse::initWithstatus(
    int64_t status, std::optional<platform::Json> statusUrl,
    const std::vector<std::shared_ptr<RIVOzavActionGetActionAck>>& setAction) {
  return create({status, value(std::move(statusUrl)), rivozavMessageList(setAction)});
}

int64_t RIVOzavActionGetActionAckResponse::valueFromRIVOzavActionGetActionAckResponseStatusEnumJson(
    const Json& values) {
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavActionGetActionAckResponse::jsonFromRIVOzavActionGetActionAckResponseStatusEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

std::optional<int64_t> RIVOzavActionWire::slotOfActionId(int64_t actionId) {
  // Bounds are inclusive: id 1 gives slot 0 and id 32 gives slot 31, while ids 0 and 33 give
  // nothing.
  if (actionId < kFirstActionId || actionId > kLastActionId) return std::nullopt;
  return actionId - 1;
}

std::optional<uint32_t> RIVOzavActionWire::maskOfActionIds(std::span<const int64_t> actionIds) {
  // An empty span gives mask 0.
  uint32_t mask = 0;
  for (int64_t id : actionIds) {
    auto slot = slotOfActionId(id);
    // One out-of-range id rejects the whole set instead of being dropped.
    if (!slot) return std::nullopt;
    // Slots stay within 0 to 31, so the shift fits uint32_t. Ids {1, 3} give bits 0 and 2, mask 5,
    // and a repeated id sets its bit once.
    mask |= uint32_t{1} << *slot;
  }
  return mask;
}

int64_t RIVOzavActionWire::secondsSince2015(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  // sys_days counts civil-calendar days in system_clock time, which C++20 defines as Unix time, so
  // this is midnight UTC.
  constexpr sys_seconds kEpoch2015 = sys_days{year{2015} / January / 1};
  auto elapsed = when - kEpoch2015;
  // Truncation means 1.7 s after the epoch gives 1 and 1.7 s before gives -1, not -2.
  auto seconds = duration_cast<std::chrono::seconds>(elapsed);  // toward zero: the fraction dropped
  return seconds.count();
}

int64_t RIVOzavActionWire::timeType(bool absolute, int64_t recurringSeconds) {
  // Absolute with recurring 3600 gives 1, and relative with 0 gives 2; any non-zero interval,
  // negative too, counts as recurring.
  return (absolute ? 0 : 2) + (recurringSeconds != 0 ? 1 : 0);
}

std::span<const RIVOzavClassDescriptor* const> rivozavActionClasses() {
  // Built once as a static array. The returned span refers to it, so it stays valid for the
  // program's life, and a class missing here is absent from the list.
  static const RIVOzavClassDescriptor* const classes[] = {
      &RIVOzavActionGetRequest::descriptor(),
      &RIVOzavActionDeleteRequest::descriptor(),
      &RIVOzavActionGetActionStatusRequest::descriptor(),
      &RIVOzavActionActionStatus::descriptor(),
      &RIVOzavActionActionStatusResponse::descriptor(),
      &RIVOzavActionSetActionAck::descriptor(),
      &RIVOzavActionSetActionAckResponse::descriptor(),
      &RIVOzavActionDeleteAck::descriptor(),
      &RIVOzavActionDeleteAckResponse::descriptor(),
      &RIVOzavActionSetActionRequest::descriptor(),
      &RIVOzavActionGetActionAck::descriptor(),
      &RIVOzavActionGetActionAckResponse::descriptor(),
  };
  return classes;
}
