/*
 * Defines descriptors, factories and status-enum helpers for the group and bearer message classes.
 * Request and record descriptors map camelCase property names to capitalized JSON keys such as
 * "GroupIndex" and "DeviceID", and none passes the plain flag. The three reply classes use
 * RIVOZAV_ENVELOPE_FIELDS. That macro puts the status enum at fields[0], a status URL in slot 1
 * and a list of records in slot 2, matching the three values their initWithstatus factories pass.
 * rivozavGroupBearerClasses hands all eleven descriptors to the class registry.
 */
#include "mesh/client_restful/models/RIVOzavGroupBearerObjects.hpp"

using platform::Json;

const RIVOzavClassDescriptor& RIVOzavGroupGetModelGroupidRequest::descriptor() {
  // The first string is the property name and the second the JSON key, so the capitalized form, as
  // in "GroupID" for groupId, is what goes over the wire.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("model", "Model"),
      RIVOZAV_VALUE("groupIndex", "GroupIndex"),
  };
  // No plain flag, unlike the gateway handshake objects, so these classes use the descriptor's
  // default rules.
  static const RIVOzavClassDescriptor d{"RIVOzavGroupGetModelGroupidRequest", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavGroupGetModelGroupidRequest> RIVOzavGroupGetModelGroupidRequest::initWithmodel(
    std::optional<platform::Json> model, std::optional<platform::Json> groupIndex) {
  // create takes the slot values by position: model in slot 0 and groupIndex in slot 1, as listed
  // in fields[].
  return create({value(std::move(model)), value(std::move(groupIndex))});
}

const RIVOzavClassDescriptor& RIVOzavGroupGetNumberOfModelGroupidsRequest::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("model", "Model"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavGroupGetNumberOfModelGroupidsRequest", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavGroupGetNumberOfModelGroupidsRequest> RIVOzavGroupGetNumberOfModelGroupidsRequest::initWithmodel(
    std::optional<platform::Json> model) {
  return create({value(std::move(model))});
}

const RIVOzavClassDescriptor& RIVOzavGroupSetModelGroupidRequest::descriptor() {
  // Same Model and GroupIndex keys as the get request, plus Instance and GroupID in slots 2 and 3.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("model", "Model"),
      RIVOZAV_VALUE("groupIndex", "GroupIndex"),
      RIVOZAV_VALUE("instance", "Instance"),
      RIVOZAV_VALUE("groupId", "GroupID"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavGroupSetModelGroupidRequest", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavGroupSetModelGroupidRequest> RIVOzavGroupSetModelGroupidRequest::initWithmodel(
    std::optional<platform::Json> model, std::optional<platform::Json> groupIndex,
    std::optional<platform::Json> instance, std::optional<platform::Json> groupId) {
  return create(
      {value(std::move(model)), value(std::move(groupIndex)), value(std::move(instance)), value(std::move(groupId))});
}

const RIVOzavClassDescriptor& RIVOzavGroupModelGroupid::descriptor() {
  // The record carries the set request's four fields plus DeviceID in slot 4.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("model", "Model"),       RIVOZAV_VALUE("groupIndex", "GroupIndex"),
      RIVOZAV_VALUE("instance", "Instance"), RIVOZAV_VALUE("groupId", "GroupID"),
      RIVOZAV_VALUE("deviceId", "DeviceID"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavGroupModelGroupid", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavGroupModelGroupid> RIVOzavGroupModelGroupid::initWithmodel(
    std::optional<platform::Json> model, std::optional<platform::Json> groupIndex,
    std::optional<platform::Json> instance, std::optional<platform::Json> groupId,
    std::optional<platform::Json> deviceId) {
  return create({value(std::move(model)), value(std::move(groupIndex)), value(std::move(instance)),
                 value(std::move(groupId)), value(std::move(deviceId))});
}

const RIVOzavClassDescriptor& RIVOzavGroupNumberOfModelGroupids::descriptor() {
  // numGroups sits between model and deviceId, so here it is slot 1 and deviceId is slot 2, not
  // slot 4 as in the group id record.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("model", "Model"),
      RIVOZAV_VALUE("numGroups", "NumGroups"),
      RIVOZAV_VALUE("deviceId", "DeviceID"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavGroupNumberOfModelGroupids", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavGroupNumberOfModelGroupids> RIVOzavGroupNumberOfModelGroupids::initWithmodel(
    std::optional<platform::Json> model, std::optional<platform::Json> numGroups,
    std::optional<platform::Json> deviceId) {
  return create({value(std::move(model)), value(std::move(numGroups)), value(std::move(deviceId))});
}

const RIVOzavClassDescriptor& RIVOzavGroupModelGroupidResponse::descriptor() {
  // The envelope macro expands to more than one descriptor entry: status first, then the status
  // URL, then the list under the JSON key "model_groupid" holding RIVOzavGroupModelGroupid
  // elements.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_ENVELOPE_FIELDS("modelGroupid", "model_groupid", RIVOzavGroupModelGroupid)};
  static const RIVOzavClassDescriptor d{"RIVOzavGroupModelGroupidResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavGroupModelGroupidResponse> RIVOzavGroupModelGroupidResponse::initWithstatus(
    int64_t status, std::optional<platform::Json> statusUrl,
    const std::vector<std::shared_ptr<RIVOzavGroupModelGroupid>>& modelGroupid) {
  // status is passed as a raw int64 ordinal, not through value(), because slot 0 is the enumerated
  // status. The element vector is wrapped into a message list for slot 2.
  return create({status, value(std::move(statusUrl)), rivozavMessageList(modelGroupid)});
}

int64_t RIVOzavGroupModelGroupidResponse::valueFromRIVOzavGroupModelGroupidResponseStatusEnumJson(const Json& values) {
  // Delegates to the shared enum converter with fields[0], the status field, so the accepted names
  // come from that field's table. The other two reply classes do the same with their own
  // descriptors.
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavGroupModelGroupidResponse::jsonFromRIVOzavGroupModelGroupidResponseStatusEnumValue(int64_t value) {
  // The reverse of the helper above: an ordinal goes in and the JSON form of the status comes out,
  // again through fields[0].
  return jsonFromEnumValue(descriptor().fields[0], value);
}

const RIVOzavClassDescriptor& RIVOzavGroupNumberOfModelGroupidsResponse::descriptor() {
  // The list key is snake_case, "number_of_model_groupids", while the record keys inside it are
  // capitalized.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_ENVELOPE_FIELDS("numberOfModelGroupids", "number_of_model_groupids", RIVOzavGroupNumberOfModelGroupids)};
  static const RIVOzavClassDescriptor d{"RIVOzavGroupNumberOfModelGroupidsResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavGroupNumberOfModelGroupidsResponse> RIVOzavGroupNumberOfModelGroupidsResponse::initWithstatus(
    int64_t status, std::optional<platform::Json> statusUrl,
    const std::vector<std::shared_ptr<RIVOzavGroupNumberOfModelGroupids>>& numberOfModelGroupids) {
  // Same three-slot layout as the model group id reply: status, status URL, element list.
  return create({status, value(std::move(statusUrl)), rivozavMessageList(numberOfModelGroupids)});
}

int64_t RIVOzavGroupNumberOfModelGroupidsResponse::valueFromRIVOzavGroupNumberOfModelGroupidsResponseStatusEnumJson(
    const Json& values) {
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavGroupNumberOfModelGroupidsResponse::jsonFromRIVOzavGroupNumberOfModelGroupidsResponseStatusEnumValue(
    int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

const RIVOzavClassDescriptor& RIVOzavBearerSetStateRequest::descriptor() {
  // The same three bearer keys as the state record, which adds DeviceID in slot 3.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("bearerRelayActive", "BearerRelayActive"),
      RIVOZAV_VALUE("bearerEnabled", "BearerEnabled"),
      RIVOZAV_VALUE("bearerPromiscuous", "BearerPromiscuous"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavBearerSetStateRequest", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavBearerSetStateRequest> RIVOzavBearerSetStateRequest::initWithbearerRelayActive(
    std::optional<platform::Json> bearerRelayActive, std::optional<platform::Json> bearerEnabled,
    std::optional<platform::Json> bearerPromiscuous) {
  return create(
      {value(std::move(bearerRelayActive)), value(std::move(bearerEnabled)), value(std::move(bearerPromiscuous))});
}

const RIVOzavClassDescriptor& RIVOzavBearerGetStateRequest::descriptor() {
  // An empty field list gives the request no slots, so its factory in the header builds it with
  // make_shared instead of create.
  static const RIVOzavClassDescriptor d{"RIVOzavBearerGetStateRequest", {}, &make};
  return d;
}

const RIVOzavClassDescriptor& RIVOzavBearerState::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("bearerRelayActive", "BearerRelayActive"),
      RIVOZAV_VALUE("bearerEnabled", "BearerEnabled"),
      RIVOZAV_VALUE("bearerPromiscuous", "BearerPromiscuous"),
      RIVOZAV_VALUE("deviceId", "DeviceID"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavBearerState", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavBearerState> RIVOzavBearerState::initWithbearerRelayActive(
    std::optional<platform::Json> bearerRelayActive, std::optional<platform::Json> bearerEnabled,
    std::optional<platform::Json> bearerPromiscuous, std::optional<platform::Json> deviceId) {
  return create({value(std::move(bearerRelayActive)), value(std::move(bearerEnabled)),
                 value(std::move(bearerPromiscuous)), value(std::move(deviceId))});
}

const RIVOzavClassDescriptor& RIVOzavBearerStateResponse::descriptor() {
  // "state" is both the property name and the JSON key of the RIVOzavBearerState list.
  static const RIVOzavFieldDescriptor fields[] = {RIVOZAV_ENVELOPE_FIELDS("state", "state", RIVOzavBearerState)};
  static const RIVOzavClassDescriptor d{"RIVOzavBearerStateResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavBearerStateResponse> RIVOzavBearerStateResponse::initWithstatus(
    int64_t status, std::optional<platform::Json> statusUrl,
    const std::vector<std::shared_ptr<RIVOzavBearerState>>& state) {
  // state is a vector, so one reply can carry several RIVOzavBearerState records, each with its
  // own deviceId slot.
  return create({status, value(std::move(statusUrl)), rivozavMessageList(state)});
}

int64_t RIVOzavBearerStateResponse::valueFromRIVOzavBearerStateResponseStatusEnumJson(const Json& values) {
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavBearerStateResponse::jsonFromRIVOzavBearerStateResponseStatusEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

std::span<const RIVOzavClassDescriptor* const> rivozavGroupBearerClasses() {
  // Each descriptor() call here also builds that descriptor if it was not built yet; the array
  // itself is a function-local static, filled once.
  static const RIVOzavClassDescriptor* const classes[] = {
      &RIVOzavGroupGetModelGroupidRequest::descriptor(),
      &RIVOzavGroupGetNumberOfModelGroupidsRequest::descriptor(),
      &RIVOzavGroupSetModelGroupidRequest::descriptor(),
      &RIVOzavGroupModelGroupid::descriptor(),
      &RIVOzavGroupNumberOfModelGroupids::descriptor(),
      &RIVOzavGroupModelGroupidResponse::descriptor(),
      &RIVOzavGroupNumberOfModelGroupidsResponse::descriptor(),
      &RIVOzavBearerSetStateRequest::descriptor(),
      &RIVOzavBearerGetStateRequest::descriptor(),
      &RIVOzavBearerState::descriptor(),
      &RIVOzavBearerStateResponse::descriptor(),
  };
  // The span views the static array, which has static storage duration, so the view does not
  // dangle after return.
  return classes;
}
