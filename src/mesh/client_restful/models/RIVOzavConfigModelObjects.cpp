/*
 * Builds the descriptors for the device configuration classes. These are the requests that ask for
 * or set info, device identifiers, radio parameters and message parameters, the records that come
 * back, and four replies that wrap a list of those records in a status envelope. Each descriptor
 * is a function-local static, made on the first call and shared after that. Its field list fixes
 * the slot order that the factories' create lists and the enum helpers' fields[N] indices depend
 * on. Keys here are capitalised, such as DeviceID, except the envelope list keys, which use
 * underscores. rivozavConfigModelClasses collects every descriptor so that classes can be looked
 * up by name.
 */
#include "mesh/client_restful/models/RIVOzavConfigModelObjects.hpp"

#include "mesh/client_restful/models/RIVOzavEnumerationNames.hpp"
#include "mesh/client_restful/models/RIVOzavMessageChecks.hpp"

using platform::Json;

namespace {

// One info name table serves both RIVOzavConfigGetInfoRequest and RIVOzavConfigInfo, so the
// ordinal in a request and the ordinal in a returned record convert through the same names.
constexpr std::string_view kConfigModelInfoNames[] = RIVOZAV_NAME_TABLE(RIVOZAV_CONFIG_MODEL_INFO_NAMES);

}  // namespace

// The class has a single enum field, so its helpers use fields[0]. The key is Info with a capital,
// while the accessor name is info.
const RIVOzavClassDescriptor& RIVOzavConfigGetInfoRequest::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_ENUM("info", "Info", kConfigModelInfoNames),
  };
  // Only this descriptor in the file adds rivozavOrdinalsInTable and sets both flags to false
  // explicitly. RIVOzavConfigInfo, which carries the same info enum, uses the three-argument form
  // without the hook.
  static const RIVOzavClassDescriptor d{
      "RIVOzavConfigGetInfoRequest", fields, &make, /*plain=*/false, /*buildsNestedMessages=*/false,
      &rivozavOrdinalsInTable};
  return d;
}

// The ordinal is stored as given in slot 0, the only slot.
std::shared_ptr<RIVOzavConfigGetInfoRequest> RIVOzavConfigGetInfoRequest::initWithinfo(int64_t info) {
  return create({info});
}

int64_t RIVOzavConfigGetInfoRequest::valueFromRIVOzavConfigGetInfoRequestInfoEnumJson(const Json& values) {
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavConfigGetInfoRequest::jsonFromRIVOzavConfigGetInfoRequestInfoEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

// This descriptor uses the same two keys as RIVOzavConfigDeviceIdentifier below. The request and
// the returned record are still separate classes with their own descriptors and registry names.
const RIVOzavClassDescriptor& RIVOzavConfigSetDeviceIdentifierRequest::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("deviceHash", "DeviceHash"),
      RIVOZAV_VALUE("deviceId", "DeviceID"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavConfigSetDeviceIdentifierRequest", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavConfigSetDeviceIdentifierRequest> RIVOzavConfigSetDeviceIdentifierRequest::initWithdeviceHash(
    std::optional<platform::Json> deviceHash, std::optional<platform::Json> deviceId) {
  return create({value(std::move(deviceHash)), value(std::move(deviceId))});
}

const RIVOzavClassDescriptor& RIVOzavConfigLastSequenceNumberRequest::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("lastSequenceNumber", "LastSequenceNumber"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavConfigLastSequenceNumberRequest", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavConfigLastSequenceNumberRequest>
RIVOzavConfigLastSequenceNumberRequest::initWithlastSequenceNumber(std::optional<platform::Json> lastSequenceNumber) {
  return create({value(std::move(lastSequenceNumber))});
}

const RIVOzavClassDescriptor& RIVOzavConfigGetParametersRequest::descriptor() {
  // The field list is empty, so this request has no body fields, and no initWith factory is
  // defined for it here. RIVOzavConfigGetMessageParamsRequest and
  // RIVOzavConfigDiscoverDeviceRequest are built the same way.
  static const RIVOzavClassDescriptor d{"RIVOzavConfigGetParametersRequest", {}, &make};
  return d;
}

const RIVOzavClassDescriptor& RIVOzavConfigGetMessageParamsRequest::descriptor() {
  static const RIVOzavClassDescriptor d{"RIVOzavConfigGetMessageParamsRequest", {}, &make};
  return d;
}

const RIVOzavClassDescriptor& RIVOzavConfigSetParametersRequest::descriptor() {
  // There are five settable radio values. Time to live is keyed TimeToLive here, but the returned
  // RIVOzavConfigParameters keys it TTL and adds DeviceID, so the two key sets differ.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("txInterval", "TxInterval"),   RIVOZAV_VALUE("txDuration", "TxDuration"),
      RIVOZAV_VALUE("rxDutyCycle", "RxDutyCycle"), RIVOZAV_VALUE("txPower", "TxPower"),
      RIVOZAV_VALUE("timeToLive", "TimeToLive"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavConfigSetParametersRequest", fields, &make};
  return d;
}

// The arguments map to slots in field order: txInterval 0, txDuration 1, rxDutyCycle 2, txPower 3
// and timeToLive 4. All five arguments have the same optional Json type, so swapping two of them
// still compiles and silently swaps their keys.
std::shared_ptr<RIVOzavConfigSetParametersRequest> RIVOzavConfigSetParametersRequest::initWithtxInterval(
    std::optional<platform::Json> txInterval, std::optional<platform::Json> txDuration,
    std::optional<platform::Json> rxDutyCycle, std::optional<platform::Json> txPower,
    std::optional<platform::Json> timeToLive) {
  return create({value(std::move(txInterval)), value(std::move(txDuration)), value(std::move(rxDutyCycle)),
                 value(std::move(txPower)), value(std::move(timeToLive))});
}

const RIVOzavClassDescriptor& RIVOzavConfigSetMessageParamsRequest::descriptor() {
  // There are three settable message values. The returned RIVOzavConfigMessageParams adds DeviceID
  // as a fourth slot.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("txQueueSize", "TxQueueSize"),
      RIVOZAV_VALUE("relayRepeatCount", "RelayRepeatCount"),
      RIVOZAV_VALUE("deviceRepeatCount", "DeviceRepeatCount"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavConfigSetMessageParamsRequest", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavConfigSetMessageParamsRequest> RIVOzavConfigSetMessageParamsRequest::initWithtxQueueSize(
    std::optional<platform::Json> txQueueSize, std::optional<platform::Json> relayRepeatCount,
    std::optional<platform::Json> deviceRepeatCount) {
  return create(
      {value(std::move(txQueueSize)), value(std::move(relayRepeatCount)), value(std::move(deviceRepeatCount))});
}

const RIVOzavClassDescriptor& RIVOzavConfigResetDeviceRequest::descriptor() {
  // The key here is Signature with a capital, while the tenancy blacklist request uses signature
  // in lower case, so the two classes do not share a key spelling.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("signature", "Signature"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavConfigResetDeviceRequest", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavConfigResetDeviceRequest> RIVOzavConfigResetDeviceRequest::initWithsignature(
    std::optional<platform::Json> signature) {
  return create({value(std::move(signature))});
}

const RIVOzavClassDescriptor& RIVOzavConfigDiscoverDeviceRequest::descriptor() {
  static const RIVOzavClassDescriptor d{"RIVOzavConfigDiscoverDeviceRequest", {}, &make};
  return d;
}

const RIVOzavClassDescriptor& RIVOzavConfigInfo::descriptor() {
  // The returned record repeats the info enum at slot 0, using the same name table as the request,
  // and then holds Information and DeviceID. Its enum helpers therefore also use fields[0].
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_ENUM("info", "Info", kConfigModelInfoNames),
      RIVOZAV_VALUE("information", "Information"),
      RIVOZAV_VALUE("deviceId", "DeviceID"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavConfigInfo", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavConfigInfo> RIVOzavConfigInfo::initWithinfo(int64_t info,
                                                                   std::optional<platform::Json> information,
                                                                   std::optional<platform::Json> deviceId) {
  // info goes in as a bare ordinal, and information and deviceId are wrapped by value, in that
  // order.
  return create({info, value(std::move(information)), value(std::move(deviceId))});
}

int64_t RIVOzavConfigInfo::valueFromRIVOzavConfigInfoInfoEnumJson(const Json& values) {
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavConfigInfo::jsonFromRIVOzavConfigInfoInfoEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

const RIVOzavClassDescriptor& RIVOzavConfigDeviceIdentifier::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("deviceHash", "DeviceHash"),
      RIVOZAV_VALUE("deviceId", "DeviceID"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavConfigDeviceIdentifier", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavConfigDeviceIdentifier> RIVOzavConfigDeviceIdentifier::initWithdeviceHash(
    std::optional<platform::Json> deviceHash, std::optional<platform::Json> deviceId) {
  return create({value(std::move(deviceHash)), value(std::move(deviceId))});
}

const RIVOzavClassDescriptor& RIVOzavConfigParameters::descriptor() {
  // These are the returned radio parameters: the request's five values, with time to live keyed
  // TTL and read through the accessor ttl, plus deviceId in slot 5.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("txInterval", "TxInterval"),
      RIVOZAV_VALUE("txDuration", "TxDuration"),
      RIVOZAV_VALUE("rxDutyCycle", "RxDutyCycle"),
      RIVOZAV_VALUE("txPower", "TxPower"),
      RIVOZAV_VALUE("ttl", "TTL"),
      RIVOZAV_VALUE("deviceId", "DeviceID"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavConfigParameters", fields, &make};
  return d;
}

// The six arguments share one optional Json type and are placed in slot order, so argument
// position alone decides which key each value gets.
std::shared_ptr<RIVOzavConfigParameters> RIVOzavConfigParameters::initWithtxInterval(
    std::optional<platform::Json> txInterval, std::optional<platform::Json> txDuration,
    std::optional<platform::Json> rxDutyCycle, std::optional<platform::Json> txPower, std::optional<platform::Json> ttl,
    std::optional<platform::Json> deviceId) {
  return create({value(std::move(txInterval)), value(std::move(txDuration)), value(std::move(rxDutyCycle)),
                 value(std::move(txPower)), value(std::move(ttl)), value(std::move(deviceId))});
}

const RIVOzavClassDescriptor& RIVOzavConfigMessageParams::descriptor() {
  // The three message values come first, and deviceId follows in slot 3, a slot the set request
  // does not have.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("txQueueSize", "TxQueueSize"),
      RIVOZAV_VALUE("relayRepeatCount", "RelayRepeatCount"),
      RIVOZAV_VALUE("deviceRepeatCount", "DeviceRepeatCount"),
      RIVOZAV_VALUE("deviceId", "DeviceID"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavConfigMessageParams", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavConfigMessageParams> RIVOzavConfigMessageParams::initWithtxQueueSize(
    std::optional<platform::Json> txQueueSize, std::optional<platform::Json> relayRepeatCount,
    std::optional<platform::Json> deviceRepeatCount, std::optional<platform::Json> deviceId) {
  return create({value(std::move(txQueueSize)), value(std::move(relayRepeatCount)), value(std::move(deviceRepeatCount)),
                 value(std::move(deviceId))});
}

const RIVOzavClassDescriptor& RIVOzavConfigInfoResponse::descriptor() {
  // RIVOZAV_ENVELOPE_FIELDS expands to more than one entry. As initWithstatus shows, it gives a
  // status enum in slot 0, statusUrl in slot 1 and the info list of RIVOzavConfigInfo records in
  // slot 2.
  static const RIVOzavFieldDescriptor fields[] = {RIVOZAV_ENVELOPE_FIELDS("info", "info", RIVOzavConfigInfo)};
  static const RIVOzavClassDescriptor d{"RIVOzavConfigInfoResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavConfigInfoResponse> RIVOzavConfigInfoResponse::initWithstatus(
    int64_t status, std::optional<platform::Json> statusUrl,
    const std::vector<std::shared_ptr<RIVOzavConfigInfo>>& info) {
  // status goes in as a bare ordinal, statusUrl is wrapped by value, and the records go in through
  // rivozavMessageList, matching the three envelope slots.
  return create({status, value(std::move(statusUrl)), rivozavMessageList(info)});
}

// Both status helpers use fields[0], which is the envelope's status slot, not the info enum inside
// the wrapped RIVOzavConfigInfo records.
int64_t RIVOzavConfigInfoResponse::valueFromRIVOzavConfigInfoResponseStatusEnumJson(const Json& values) {
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavConfigInfoResponse::jsonFromRIVOzavConfigInfoResponseStatusEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

const RIVOzavClassDescriptor& RIVOzavConfigDeviceIdentifierResponse::descriptor() {
  // This reply has the same envelope shape as the info reply. Only the list key device_identifier
  // and the element class differ, so its status helpers also use fields[0].
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_ENVELOPE_FIELDS("deviceIdentifier", "device_identifier", RIVOzavConfigDeviceIdentifier)};
  static const RIVOzavClassDescriptor d{"RIVOzavConfigDeviceIdentifierResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavConfigDeviceIdentifierResponse> RIVOzavConfigDeviceIdentifierResponse::initWithstatus(
    int64_t status, std::optional<platform::Json> statusUrl,
    const std::vector<std::shared_ptr<RIVOzavConfigDeviceIdentifier>>& deviceIdentifier) {
  return create({status, value(std::move(statusUrl)), rivozavMessageList(deviceIdentifier)});
}

int64_t RIVOzavConfigDeviceIdentifierResponse::valueFromRIVOzavConfigDeviceIdentifierResponseStatusEnumJson(
    const Json& values) {
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavConfigDeviceIdentifierResponse::jsonFromRIVOzavConfigDeviceIdentifierResponseStatusEnumValue(
    int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

const RIVOzavClassDescriptor& RIVOzavConfigParametersResponse::descriptor() {
  // This is the same envelope again, with the list keyed parameters and holding
  // RIVOzavConfigParameters records.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_ENVELOPE_FIELDS("parameters", "parameters", RIVOzavConfigParameters)};
  static const RIVOzavClassDescriptor d{"RIVOzavConfigParametersResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavConfigParametersResponse> RIVOzavConfigParametersResponse::initWithstatus(
    int64_t status, std::optional<platform::Json> statusUrl,
    const std::vector<std::shared_ptr<RIVOzavConfigParameters>>& parameters) {
  return create({status, value(std::move(statusUrl)), rivozavMessageList(parameters)});
}

int64_t RIVOzavConfigParametersResponse::valueFromRIVOzavConfigParametersResponseStatusEnumJson(const Json& values) {
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavConfigParametersResponse::jsonFromRIVOzavConfigParametersResponseStatusEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

const RIVOzavClassDescriptor& RIVOzavConfigMessageParamsResponse::descriptor() {
  // This is the same envelope again, with the list keyed message_params and holding
  // RIVOzavConfigMessageParams records.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_ENVELOPE_FIELDS("messageParams", "message_params", RIVOzavConfigMessageParams)};
  static const RIVOzavClassDescriptor d{"RIVOzavConfigMessageParamsResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavConfigMessageParamsResponse> RIVOzavConfigMessageParamsResponse::initWithstatus(
    int64_t status, std::optional<platform::Json> statusUrl,
    const std::vector<std::shared_ptr<RIVOzavConfigMessageParams>>& messageParams) {
  return create({status, value(std::move(statusUrl)), rivozavMessageList(messageParams)});
}

int64_t RIVOzavConfigMessageParamsResponse::valueFromRIVOzavConfigMessageParamsResponseStatusEnumJson(
    const Json& values) {
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavConfigMessageParamsResponse::jsonFromRIVOzavConfigMessageParamsResponseStatusEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

// The array lists all seventeen descriptors in this file, including the three with no fields. It
// is static and lives for the whole program, so the returned span stays valid, and the first call
// builds every descriptor it names.
std::span<const RIVOzavClassDescriptor* const> rivozavConfigModelClasses() {
  static const RIVOzavClassDescriptor* const classes[] = {
      &RIVOzavConfigGetInfoRequest::descriptor(),
      &RIVOzavConfigSetDeviceIdentifierRequest::descriptor(),
      &RIVOzavConfigLastSequenceNumberRequest::descriptor(),
      &RIVOzavConfigGetParametersRequest::descriptor(),
      &RIVOzavConfigGetMessageParamsRequest::descriptor(),
      &RIVOzavConfigSetParametersRequest::descriptor(),
      &RIVOzavConfigSetMessageParamsRequest::descriptor(),
      &RIVOzavConfigResetDeviceRequest::descriptor(),
      &RIVOzavConfigDiscoverDeviceRequest::descriptor(),
      &RIVOzavConfigInfo::descriptor(),
      &RIVOzavConfigDeviceIdentifier::descriptor(),
      &RIVOzavConfigParameters::descriptor(),
      &RIVOzavConfigMessageParams::descriptor(),
      &RIVOzavConfigInfoResponse::descriptor(),
      &RIVOzavConfigDeviceIdentifierResponse::descriptor(),
      &RIVOzavConfigParametersResponse::descriptor(),
      &RIVOzavConfigMessageParamsResponse::descriptor(),
  };
  return classes;
}
