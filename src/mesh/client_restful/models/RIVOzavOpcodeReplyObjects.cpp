/*
 * Defines the descriptors, initialisers and status converters of the opcode reply classes, and
 * lists them for the registry of classes by name. The three status envelopes take status at slot
 * 0, the status URL at slot 1 and their typed element list at slot 2 from RIVOZAV_ENVELOPE_FIELDS.
 * That layout is why their initialisers pass three values, their converters read fields[0] and the
 * header reads listAt(2). RIVOzavOpcodeMessageResponse holds a time stamp and a list of
 * RIVOzavOpcodeMessage instead, and that element class's own check decides which elements are
 * kept.
 */
#include "mesh/client_restful/models/RIVOzavOpcodeReplyObjects.hpp"

#include "mesh/client_restful/models/RIVOzavEnumerationNames.hpp"

using platform::Json;

namespace {

// Used here only by the lone status field of RIVOzavRegisterRespOpcodesResponse, whose key is the
// lowercase "status".
constexpr std::string_view kOpcodeReplyRegisterStatusNames[] =
    RIVOZAV_NAME_TABLE(RIVOZAV_OPCODE_REPLY_REGISTER_STATUS_NAMES);

}  // namespace

const RIVOzavClassDescriptor& RIVOzavExtensionConflict::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("extensionHash", "ExtensionHash"),
      RIVOZAV_VALUE("proposedOpCode", "ProposedOpCode"),
      RIVOZAV_VALUE("reason", "Reason"),
      RIVOZAV_VALUE("deviceId", "DeviceID"),
  };
  // The name string must equal the class name, as RIVOZAV_DESCRIPTOR's #Class would make it,
  // because the registry finds classes by their exact name.
  static const RIVOzavClassDescriptor d{"RIVOzavExtensionConflict", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavExtensionConflict> RIVOzavExtensionConflict::initWithextensionHash(
    std::optional<platform::Json> extensionHash, std::optional<platform::Json> proposedOpCode,
    std::optional<platform::Json> reason, std::optional<platform::Json> deviceId) {
  // Four slots in field order: ExtensionHash, ProposedOpCode, Reason, DeviceID.
  return create({value(std::move(extensionHash)), value(std::move(proposedOpCode)), value(std::move(reason)),
                 value(std::move(deviceId))});
}

const RIVOzavClassDescriptor& RIVOzavExtensionConflictResponse::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_ENVELOPE_FIELDS("conflict", "conflict", RIVOzavExtensionConflict)};
  static const RIVOzavClassDescriptor d{"RIVOzavExtensionConflictResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavExtensionConflictResponse> RIVOzavExtensionConflictResponse::initWithstatus(
    int64_t status, std::optional<platform::Json> statusUrl,
    const std::vector<std::shared_ptr<RIVOzavExtensionConflict>>& conflict) {
  // rivozavMessageList turns the typed elements into the list slot at index 2.
  return create({status, value(std::move(statusUrl)), rivozavMessageList(conflict)});
}

int64_t RIVOzavExtensionConflictResponse::valueFromRIVOzavExtensionConflictResponseStatusEnumJson(const Json& values) {
  // fields[0] is the status field that the envelope macro puts first.
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavExtensionConflictResponse::jsonFromRIVOzavExtensionConflictResponseStatusEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

const RIVOzavClassDescriptor& RIVOzavRegisterRespOpcodesResponse::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_ENUM("status", "status", kOpcodeReplyRegisterStatusNames),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavRegisterRespOpcodesResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavRegisterRespOpcodesResponse> RIVOzavRegisterRespOpcodesResponse::initWithstatus(int64_t status) {
  // One slot, which holds the status ordinal.
  return create({status});
}

int64_t RIVOzavRegisterRespOpcodesResponse::valueFromRIVOzavRegisterRespOpcodesResponseStatusEnumJson(
    const Json& values) {
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavRegisterRespOpcodesResponse::jsonFromRIVOzavRegisterRespOpcodesResponseStatusEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

const RIVOzavClassDescriptor& RIVOzavOpcodeMessageResponse::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("timeStamp", "time_stamp"),
      RIVOZAV_LIST("message", "message", RIVOzavOpcodeMessage),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavOpcodeMessageResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavOpcodeMessageResponse> RIVOzavOpcodeMessageResponse::initWithtimeStamp(
    std::optional<platform::Json> timeStamp, const std::vector<std::shared_ptr<RIVOzavOpcodeMessage>>& message) {
  // The time stamp goes in slot 0 and the list in slot 1, matching message()'s listAt(1).
  return create({value(std::move(timeStamp)), rivozavMessageList(message)});
}

const RIVOzavClassDescriptor& RIVOzavObjectTransferedResponse::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_ENVELOPE_FIELDS("transfer", "transfer", RIVOzavObjectTransfer)};
  static const RIVOzavClassDescriptor d{"RIVOzavObjectTransferedResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavObjectTransferedResponse> RIVOzavObjectTransferedResponse::initWithstatus(
    int64_t status, std::optional<platform::Json> statusUrl,
    const std::vector<std::shared_ptr<RIVOzavObjectTransfer>>& transfer) {
  return create({status, value(std::move(statusUrl)), rivozavMessageList(transfer)});
}

int64_t RIVOzavObjectTransferedResponse::valueFromRIVOzavObjectTransferedResponseStatusEnumJson(const Json& values) {
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavObjectTransferedResponse::jsonFromRIVOzavObjectTransferedResponseStatusEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

std::span<const RIVOzavClassDescriptor* const> rivozavOpcodeReplyClasses() {
  // A class missing from this array cannot be made by name, and the registry keeps this order. The
  // pointers refer to function-local statics, so they stay valid for the whole program.
  static const RIVOzavClassDescriptor* const classes[] = {
      &RIVOzavExtensionConflict::descriptor(),           &RIVOzavExtensionConflictResponse::descriptor(),
      &RIVOzavRegisterRespOpcodesResponse::descriptor(), &RIVOzavOpcodeMessageResponse::descriptor(),
      &RIVOzavObjectTransferedResponse::descriptor(),
  };
  return classes;
}
