/*
 * Builds the field descriptors and factories for the time and watchdog messages, plus the list of
 * their descriptors for the registry. Each descriptor() keeps a function-local static table, built
 * on the first call and then shared. The order of its field entries fixes the slot indexes that
 * the header's accessors use, and each initWith… factory passes create() its values in that same
 * order. Reply classes get their status, status URL and per-device list from
 * RIVOZAV_ENVELOPE_FIELDS with status in field 0, which the status converters rely on.
 */
#include "mesh/client_restful/models/RIVOzavTimeWatchdogObjects.hpp"

using platform::Json;

const RIVOzavClassDescriptor& RIVOzavTimeGetStateRequest::descriptor() {
  // The request has no fields, so the descriptor holds only the class name, an empty table and the
  // make factory.
  static const RIVOzavClassDescriptor d{"RIVOzavTimeGetStateRequest", {}, &make};
  return d;
}

const RIVOzavClassDescriptor& RIVOzavTimeSetStateRequest::descriptor() {
  // Each entry pairs the C++ property name with its JSON key, here "interval" with "Interval".
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("interval", "Interval"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavTimeSetStateRequest", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavTimeSetStateRequest> RIVOzavTimeSetStateRequest::initWithinterval(
    std::optional<platform::Json> interval) {
  // Passes one value per descriptor field, in table order. Adding a field means adding it here and
  // in the header at the matching index.
  return create({value(std::move(interval))});
}

const RIVOzavClassDescriptor& RIVOzavTimeState::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("interval", "Interval"),
      RIVOZAV_VALUE("deviceId", "DeviceID"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavTimeState", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavTimeState> RIVOzavTimeState::initWithinterval(std::optional<platform::Json> interval,
                                                                     std::optional<platform::Json> deviceId) {
  // Interval goes to slot 0 and the device ID to slot 1, matching the field table above.
  return create({value(std::move(interval)), value(std::move(deviceId))});
}

const RIVOzavClassDescriptor& RIVOzavTimeStateResponse::descriptor() {
  // The envelope macro supplies status, status URL and the "state" list, whose elements are
  // RIVOzavTimeState.
  static const RIVOzavFieldDescriptor fields[] = {RIVOZAV_ENVELOPE_FIELDS("state", "state", RIVOzavTimeState)};
  static const RIVOzavClassDescriptor d{"RIVOzavTimeStateResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavTimeStateResponse> RIVOzavTimeStateResponse::initWithstatus(
    int64_t status, std::optional<platform::Json> statusUrl,
    const std::vector<std::shared_ptr<RIVOzavTimeState>>& state) {
  // Status is passed as a plain int64 ordinal, unlike the optional JSON fields. rivozavMessageList
  // turns the typed vector into the stored list.
  return create({status, value(std::move(statusUrl)), rivozavMessageList(state)});
}

int64_t RIVOzavTimeStateResponse::valueFromRIVOzavTimeStateResponseStatusEnumJson(const Json& values) {
  // Takes the status field's descriptor at index 0 and lets the shared enum helper turn the JSON
  // into an ordinal.
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavTimeStateResponse::jsonFromRIVOzavTimeStateResponseStatusEnumValue(int64_t value) {
  // Does the reverse of the converter above, again through field 0.
  return jsonFromEnumValue(descriptor().fields[0], value);
}

const RIVOzavClassDescriptor& RIVOzavWatchdogSetIntervalRequest::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("interval", "Interval"),
      RIVOZAV_VALUE("activeAfterTime", "ActiveAfterTime"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavWatchdogSetIntervalRequest", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavWatchdogSetIntervalRequest> RIVOzavWatchdogSetIntervalRequest::initWithinterval(
    std::optional<platform::Json> interval, std::optional<platform::Json> activeAfterTime) {
  // Passes interval, then activeAfterTime, in the order of the request's two field entries.
  return create({value(std::move(interval)), value(std::move(activeAfterTime))});
}

const RIVOzavClassDescriptor& RIVOzavWatchdogMessageRequest::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("rspSize", "RspSize"),
      RIVOZAV_VALUE("randomData", "RandomData"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavWatchdogMessageRequest", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavWatchdogMessageRequest> RIVOzavWatchdogMessageRequest::initWithrspSize(
    std::optional<platform::Json> rspSize, std::optional<platform::Json> randomData) {
  // Passes rspSize, then randomData, in field-table order.
  return create({value(std::move(rspSize)), value(std::move(randomData))});
}

const RIVOzavClassDescriptor& RIVOzavWatchdogInterval::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("interval", "Interval"),
      RIVOZAV_VALUE("activeAfterTime", "ActiveAfterTime"),
      RIVOZAV_VALUE("deviceId", "DeviceID"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavWatchdogInterval", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavWatchdogInterval> RIVOzavWatchdogInterval::initWithinterval(
    std::optional<platform::Json> interval, std::optional<platform::Json> activeAfterTime,
    std::optional<platform::Json> deviceId) {
  // The per-device element adds deviceId as its third value, at slot 2.
  return create({value(std::move(interval)), value(std::move(activeAfterTime)), value(std::move(deviceId))});
}

// Uses the same two fields as the message request, with "DeviceID" appended for the answering
// device.
const RIVOzavClassDescriptor& RIVOzavWatchdogMessage::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("rspSize", "RspSize"),
      RIVOZAV_VALUE("randomData", "RandomData"),
      RIVOZAV_VALUE("deviceId", "DeviceID"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavWatchdogMessage", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavWatchdogMessage> RIVOzavWatchdogMessage::initWithrspSize(
    std::optional<platform::Json> rspSize, std::optional<platform::Json> randomData,
    std::optional<platform::Json> deviceId) {
  return create({value(std::move(rspSize)), value(std::move(randomData)), value(std::move(deviceId))});
}

const RIVOzavClassDescriptor& RIVOzavWatchdogIntervalResponse::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_ENVELOPE_FIELDS("interval", "interval", RIVOzavWatchdogInterval)};
  static const RIVOzavClassDescriptor d{"RIVOzavWatchdogIntervalResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavWatchdogIntervalResponse> RIVOzavWatchdogIntervalResponse::initWithstatus(
    int64_t status, std::optional<platform::Json> statusUrl,
    const std::vector<std::shared_ptr<RIVOzavWatchdogInterval>>& interval) {
  return create({status, value(std::move(statusUrl)), rivozavMessageList(interval)});
}

int64_t RIVOzavWatchdogIntervalResponse::valueFromRIVOzavWatchdogIntervalResponseStatusEnumJson(const Json& values) {
  // Uses the same status conversion pattern as the time reply; only the descriptor differs.
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavWatchdogIntervalResponse::jsonFromRIVOzavWatchdogIntervalResponseStatusEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

const RIVOzavClassDescriptor& RIVOzavWatchdogMessageResponse::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_ENVELOPE_FIELDS("message", "message", RIVOzavWatchdogMessage)};
  static const RIVOzavClassDescriptor d{"RIVOzavWatchdogMessageResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavWatchdogMessageResponse> RIVOzavWatchdogMessageResponse::initWithstatus(
    int64_t status, std::optional<platform::Json> statusUrl,
    const std::vector<std::shared_ptr<RIVOzavWatchdogMessage>>& message) {
  return create({status, value(std::move(statusUrl)), rivozavMessageList(message)});
}

int64_t RIVOzavWatchdogMessageResponse::valueFromRIVOzavWatchdogMessageResponseStatusEnumJson(const Json& values) {
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavWatchdogMessageResponse::jsonFromRIVOzavWatchdogMessageResponseStatusEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

std::span<const RIVOzavClassDescriptor* const> rivozavTimeWatchdogClasses() {
  // The array is a function-local static, so the returned span stays valid after the call. The
  // first call builds any of the ten descriptors not yet built.
  static const RIVOzavClassDescriptor* const classes[] = {
      &RIVOzavTimeGetStateRequest::descriptor(),
      &RIVOzavTimeSetStateRequest::descriptor(),
      &RIVOzavTimeState::descriptor(),
      &RIVOzavTimeStateResponse::descriptor(),
      &RIVOzavWatchdogSetIntervalRequest::descriptor(),
      &RIVOzavWatchdogMessageRequest::descriptor(),
      &RIVOzavWatchdogInterval::descriptor(),
      &RIVOzavWatchdogMessage::descriptor(),
      &RIVOzavWatchdogIntervalResponse::descriptor(),
      &RIVOzavWatchdogMessageResponse::descriptor(),
  };
  return classes;
}
