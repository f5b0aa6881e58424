/*
 * Builds the descriptors, designated initialisers and status converters of the asset and data
 * message classes. Each descriptor is a function-local static built on first use, and its field
 * order fixes the slot indices that the accessors in the header read. Initialisers hand their
 * arguments to create positionally, in that same order. rivozavAssetDataClasses gathers the seven
 * descriptors for the registry.
 */
#include "mesh/client_restful/models/RIVOzavAssetDataObjects.hpp"

#include "mesh/client_restful/models/RIVOzavEnumerationNames.hpp"

using platform::Json;

namespace {

// A name's position in this table is its ordinal: writing an ordinal emits the name at that index,
// and reading a string returns the index where it matches.
constexpr std::string_view kAssetDataDataStatusNames[] = RIVOZAV_NAME_TABLE(RIVOZAV_ASSET_DATA_DATA_STATUS_NAMES);

}  // namespace

// This six-field prefix is shared by set_state and state. Its order defines slots 0 to 5, which
// the RIVOzavAssetFields accessors read by index, so reordering it shifts every accessor.
#define RIVOZAV_ASSET_FIELDS                                                                    \
  RIVOZAV_VALUE("interval", "Interval"), RIVOZAV_VALUE("sideEffects", "SideEffects"),           \
      RIVOZAV_VALUE("toDestinationId", "ToDestinationID"), RIVOZAV_VALUE("txPower", "TxPower"), \
      RIVOZAV_VALUE("numAnnounces", "NumAnnounces"), RIVOZAV_VALUE("announceInterval", "AnnounceInterval")

const RIVOzavClassDescriptor& RIVOzavAssetSetStateRequest::descriptor() {
  // set_state consists of exactly the shared prefix and nothing more.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_ASSET_FIELDS,
  };
  static const RIVOzavClassDescriptor d{"RIVOzavAssetSetStateRequest", fields, &make};
  return d;
}

const RIVOzavClassDescriptor& RIVOzavAssetGetStateRequest::descriptor() {
  // With an empty field list, initWithValues returns make() straight away, without even checking
  // that the input is a JSON object.
  static const RIVOzavClassDescriptor d{"RIVOzavAssetGetStateRequest", {}, &make};
  return d;
}

const RIVOzavClassDescriptor& RIVOzavAssetState::descriptor() {
  // deviceId comes after the prefix, so it lands at slot 6, the index its accessor uses.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_ASSET_FIELDS,
      RIVOZAV_VALUE("deviceId", "DeviceID"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavAssetState", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavAssetState> RIVOzavAssetState::initWithinterval(std::optional<platform::Json> interval,
                                                                       std::optional<platform::Json> sideEffects,
                                                                       std::optional<platform::Json> toDestinationId,
                                                                       std::optional<platform::Json> txPower,
                                                                       std::optional<platform::Json> numAnnounces,
                                                                       std::optional<platform::Json> announceInterval,
                                                                       std::optional<platform::Json> deviceId) {
  // The arguments go in descriptor order. Each optional is wrapped by value() before becoming a
  // slot.
  return create({value(std::move(interval)), value(std::move(sideEffects)), value(std::move(toDestinationId)),
                 value(std::move(txPower)), value(std::move(numAnnounces)), value(std::move(announceInterval)),
                 value(std::move(deviceId))});
}

const RIVOzavClassDescriptor& RIVOzavAssetStateResponse::descriptor() {
  // The converters below read fields[0] as the status enum and state() reads slot 2, so the
  // envelope fields must put status first and the element list third.
  static const RIVOzavFieldDescriptor fields[] = {RIVOZAV_ENVELOPE_FIELDS("state", "state", RIVOzavAssetState)};
  static const RIVOzavClassDescriptor d{"RIVOzavAssetStateResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavAssetStateResponse> RIVOzavAssetStateResponse::initWithstatus(
    int64_t status, std::optional<platform::Json> statusUrl,
    const std::vector<std::shared_ptr<RIVOzavAssetState>>& state) {
  // Status, link and state list fill slots 0, 1 and 2. The list of states is turned into a message
  // list by rivozavMessageList.
  return create({status, value(std::move(statusUrl)), rivozavMessageList(state)});
}

int64_t RIVOzavAssetStateResponse::valueFromRIVOzavAssetStateResponseStatusEnumJson(const Json& values) {
  // Returns -1 when "status" is missing, null, a non-integral or out-of-int32 number, or a string
  // not in the table. A number is returned without checking it against the table.
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavAssetStateResponse::jsonFromRIVOzavAssetStateResponseStatusEnumValue(int64_t value) {
  // An ordinal inside the table is written as its name. Any other value is written as the number
  // itself, so 7 stays 7.
  return jsonFromEnumValue(descriptor().fields[0], value);
}

const RIVOzavClassDescriptor& RIVOzavDataSendRequest::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("dataOctets", "DataOctets"),
  };
  // The octets are kept as one raw JSON value; nothing here checks their shape.
  static const RIVOzavClassDescriptor d{"RIVOzavDataSendRequest", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavDataSendRequest> RIVOzavDataSendRequest::initWithdataOctets(
    std::optional<platform::Json> dataOctets) {
  return create({value(std::move(dataOctets))});
}

const RIVOzavClassDescriptor& RIVOzavDataReceivedResponse::descriptor() {
  // status has to stay at fields[0], because both converters of this class index that entry.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_ENUM("status", "status", kAssetDataDataStatusNames),
      RIVOZAV_VALUE("statusUrl", "status_url"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavDataReceivedResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavDataReceivedResponse> RIVOzavDataReceivedResponse::initWithstatus(
    int64_t status, std::optional<platform::Json> statusUrl) {
  // Positional, in the same order: the status ordinal at slot 0 and statusUrl at slot 1.
  return create({status, value(std::move(statusUrl))});
}

int64_t RIVOzavDataReceivedResponse::valueFromRIVOzavDataReceivedResponseStatusEnumJson(const Json& values) {
  // With the table order Pending, Completed, {"status": "Completed"} gives 1, {"status": 5} gives
  // 5 and {"status": 2.5} gives -1.
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavDataReceivedResponse::jsonFromRIVOzavDataReceivedResponseStatusEnumValue(int64_t value) {
  // For example, 0 is written as "Pending" and 9 as 9.
  return jsonFromEnumValue(descriptor().fields[0], value);
}

const RIVOzavClassDescriptor& RIVOzavDataResponseLink::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("statusUrl", "status_url"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavDataResponseLink", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavDataResponseLink> RIVOzavDataResponseLink::initWithstatusUrl(
    std::optional<platform::Json> statusUrl) {
  return create({value(std::move(statusUrl))});
}

std::span<const RIVOzavClassDescriptor* const> rivozavAssetDataClasses() {
  // The pointers refer to function-local static descriptors, so the array and the returned span
  // stay valid for the program's lifetime.
  static const RIVOzavClassDescriptor* const classes[] = {
      &RIVOzavAssetSetStateRequest::descriptor(), &RIVOzavAssetGetStateRequest::descriptor(),
      &RIVOzavAssetState::descriptor(),           &RIVOzavAssetStateResponse::descriptor(),
      &RIVOzavDataSendRequest::descriptor(),      &RIVOzavDataReceivedResponse::descriptor(),
      &RIVOzavDataResponseLink::descriptor(),
  };
  return classes;
}
