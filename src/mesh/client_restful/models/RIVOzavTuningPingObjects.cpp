/*
 * Defines the descriptors, factories and enum converters of the tuning and ping message classes,
 * and lists their nine descriptors for the registry. Each descriptor() builds a function-local
 * static field table, and its entry order is the slot order that the factories fill and the
 * accessors read. The tuning config request and its acknowledgement share six leading fields
 * through one macro and differ in slot 6. In the request, slot 6 holds the ackRequest enum, named
 * by a local name table; in the acknowledgement it holds deviceId. Reply envelopes keep status in
 * field 0, and the three status converters here read that field.
 */
#include "mesh/client_restful/models/RIVOzavTuningPingObjects.hpp"

#include "mesh/client_restful/models/RIVOzavEnumerationNames.hpp"
#include "mesh/client_restful/models/RIVOzavMessageChecks.hpp"

using platform::Json;

namespace {

// Holds the names of the ackRequest enum, passed to its RIVOZAV_ENUM entry. The anonymous
// namespace keeps the table local to this file.
constexpr std::string_view kTuningPingFalseTrueNames[] = RIVOZAV_NAME_TABLE(RIVOZAV_TUNING_PING_FALSE_TRUE_NAMES);

}  // namespace

// Keeps the six tuning fields in one place, so the request and the acknowledgement have identical
// keys in slots 0 to 5. A change here shifts every later index in both classes.
#define RIVOZAV_TUNING_FIELDS                                                                               \
  RIVOZAV_VALUE("numeratorHighTrafficNeighRatio", "NumeratorHighTrafficNeighRatio"),                        \
      RIVOZAV_VALUE("numeratorNormalTrafficNeighRatio", "NumeratorNormalTrafficNeighRatio"),                \
      RIVOZAV_VALUE("denominatorTrafficNeighRatio", "DenominatorTrafficNeighRatio"),                        \
      RIVOZAV_VALUE("normalGoalValue", "NormalGoalValue"), RIVOZAV_VALUE("highGoalValue", "HighGoalValue"), \
      RIVOZAV_VALUE("currentScanDutyCycle", "CurrentScanDutyCycle")

const RIVOzavClassDescriptor& RIVOzavTuningSetConfigRequest::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_TUNING_FIELDS,
      RIVOZAV_ENUM("ackRequest", "AckRequest", kTuningPingFalseTrueNames),
  };
  // This is the only descriptor in this file that sets plain and buildsNestedMessages explicitly,
  // both to false, and attaches rivozavOrdinalsInTable as its check.
  static const RIVOzavClassDescriptor d{
      "RIVOzavTuningSetConfigRequest", fields, &make, /*plain=*/false, /*buildsNestedMessages=*/false,
      &rivozavOrdinalsInTable};
  return d;
}

std::shared_ptr<RIVOzavTuningSetConfigRequest> RIVOzavTuningSetConfigRequest::initWithnumeratorHighTrafficNeighRatio(
    std::optional<platform::Json> numeratorHighTrafficNeighRatio,
    std::optional<platform::Json> numeratorNormalTrafficNeighRatio,
    std::optional<platform::Json> denominatorTrafficNeighRatio, std::optional<platform::Json> normalGoalValue,
    std::optional<platform::Json> highGoalValue, std::optional<platform::Json> currentScanDutyCycle,
    int64_t ackRequest) {
  // The six tuning values go to slots 0 to 5 as optional JSON, and ackRequest goes to slot 6 as a
  // bare int64 ordinal.
  return create({value(std::move(numeratorHighTrafficNeighRatio)), value(std::move(numeratorNormalTrafficNeighRatio)),
                 value(std::move(denominatorTrafficNeighRatio)), value(std::move(normalGoalValue)),
                 value(std::move(highGoalValue)), value(std::move(currentScanDutyCycle)), ackRequest});
}

int64_t RIVOzavTuningSetConfigRequest::valueFromRIVOzavTuningSetConfigRequestAckRequestEnumJson(const Json& values) {
  // The index is 6 because the tuning macro expands to six entries (0 to 5) before ackRequest.
  // Adding a tuning field would move ackRequest to 7, and this index would have to change with it.
  return valueFromEnumJson(descriptor().fields[6], values);
}

Json RIVOzavTuningSetConfigRequest::jsonFromRIVOzavTuningSetConfigRequestAckRequestEnumValue(int64_t value) {
  // Does the inverse of the converter above, over the same field 6.
  return jsonFromEnumValue(descriptor().fields[6], value);
}

const RIVOzavClassDescriptor& RIVOzavTuningAckConfig::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_TUNING_FIELDS,
      RIVOZAV_VALUE("deviceId", "DeviceID"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavTuningAckConfig", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavTuningAckConfig> RIVOzavTuningAckConfig::initWithnumeratorHighTrafficNeighRatio(
    std::optional<platform::Json> numeratorHighTrafficNeighRatio,
    std::optional<platform::Json> numeratorNormalTrafficNeighRatio,
    std::optional<platform::Json> denominatorTrafficNeighRatio, std::optional<platform::Json> normalGoalValue,
    std::optional<platform::Json> highGoalValue, std::optional<platform::Json> currentScanDutyCycle,
    std::optional<platform::Json> deviceId) {
  // Passes the same six tuning values, then deviceId at slot 6, where the request has ackRequest.
  return create({value(std::move(numeratorHighTrafficNeighRatio)), value(std::move(numeratorNormalTrafficNeighRatio)),
                 value(std::move(denominatorTrafficNeighRatio)), value(std::move(normalGoalValue)),
                 value(std::move(highGoalValue)), value(std::move(currentScanDutyCycle)), value(std::move(deviceId))});
}

const RIVOzavClassDescriptor& RIVOzavTuningAckConfigResponse::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_ENVELOPE_FIELDS("ackConfig", "ack_config", RIVOzavTuningAckConfig)};
  static const RIVOzavClassDescriptor d{"RIVOzavTuningAckConfigResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavTuningAckConfigResponse> RIVOzavTuningAckConfigResponse::initWithstatus(
    int64_t status, std::optional<platform::Json> statusUrl,
    const std::vector<std::shared_ptr<RIVOzavTuningAckConfig>>& ackConfig) {
  // Passes the status ordinal, the status URL, then the typed acknowledgement list turned into the
  // stored list.
  return create({status, value(std::move(statusUrl)), rivozavMessageList(ackConfig)});
}

int64_t RIVOzavTuningAckConfigResponse::valueFromRIVOzavTuningAckConfigResponseStatusEnumJson(const Json& values) {
  // Status lives at field 0 of every envelope here, so each status converter reads index 0.
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavTuningAckConfigResponse::jsonFromRIVOzavTuningAckConfigResponseStatusEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

const RIVOzavClassDescriptor& RIVOzavTuningGetStatsRequest::descriptor() {
  // missingReplyParts is the only field, at slot 0.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("missingReplyParts", "MissingReplyParts"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavTuningGetStatsRequest", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavTuningGetStatsRequest> RIVOzavTuningGetStatsRequest::initWithmissingReplyParts(
    std::optional<platform::Json> missingReplyParts) {
  return create({value(std::move(missingReplyParts))});
}

const RIVOzavClassDescriptor& RIVOzavTuningStats::descriptor() {
  // Has eight fields: the part number, two neighbour triples of id, rate and RSSI, then deviceId.
  // The factory below fills them in this order.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("partNumber", "PartNumber"),         RIVOZAV_VALUE("neighbourId1", "NeighbourId1"),
      RIVOZAV_VALUE("neighbourRate1", "NeighbourRate1"), RIVOZAV_VALUE("neighbourRssi1", "NeighbourRssi1"),
      RIVOZAV_VALUE("neighbourId2", "NeighbourId2"),     RIVOZAV_VALUE("neighbourRate2", "NeighbourRate2"),
      RIVOZAV_VALUE("neighbourRssi2", "NeighbourRssi2"), RIVOZAV_VALUE("deviceId", "DeviceID"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavTuningStats", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavTuningStats> RIVOzavTuningStats::initWithpartNumber(
    std::optional<platform::Json> partNumber, std::optional<platform::Json> neighbourId1,
    std::optional<platform::Json> neighbourRate1, std::optional<platform::Json> neighbourRssi1,
    std::optional<platform::Json> neighbourId2, std::optional<platform::Json> neighbourRate2,
    std::optional<platform::Json> neighbourRssi2, std::optional<platform::Json> deviceId) {
  // Fills slots 0 to 7 in table order. Swapping two neighbour arguments would swap their values
  // without a compile error, since all of them have the same optional JSON type.
  return create({value(std::move(partNumber)), value(std::move(neighbourId1)), value(std::move(neighbourRate1)),
                 value(std::move(neighbourRssi1)), value(std::move(neighbourId2)), value(std::move(neighbourRate2)),
                 value(std::move(neighbourRssi2)), value(std::move(deviceId))});
}

const RIVOzavClassDescriptor& RIVOzavTuningStatsResponse::descriptor() {
  // Payload key "stats" holds RIVOzavTuningStats elements.
  static const RIVOzavFieldDescriptor fields[] = {RIVOZAV_ENVELOPE_FIELDS("stats", "stats", RIVOzavTuningStats)};
  static const RIVOzavClassDescriptor d{"RIVOzavTuningStatsResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavTuningStatsResponse> RIVOzavTuningStatsResponse::initWithstatus(
    int64_t status, std::optional<platform::Json> statusUrl,
    const std::vector<std::shared_ptr<RIVOzavTuningStats>>& stats) {
  return create({status, value(std::move(statusUrl)), rivozavMessageList(stats)});
}

int64_t RIVOzavTuningStatsResponse::valueFromRIVOzavTuningStatsResponseStatusEnumJson(const Json& values) {
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavTuningStatsResponse::jsonFromRIVOzavTuningStatsResponseStatusEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

const RIVOzavClassDescriptor& RIVOzavPingRequestRequest::descriptor() {
  // Property "rspTTl" maps to JSON key "RspTTL"; the two spellings differ only in case and must be
  // kept as they are.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("arbitraryData", "ArbitraryData"),
      RIVOZAV_VALUE("rspTTl", "RspTTL"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavPingRequestRequest", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavPingRequestRequest> RIVOzavPingRequestRequest::initWitharbitraryData(
    std::optional<platform::Json> arbitraryData, std::optional<platform::Json> rspTTl) {
  // Puts arbitraryData at slot 0 and rspTTl at slot 1.
  return create({value(std::move(arbitraryData)), value(std::move(rspTTl))});
}

const RIVOzavClassDescriptor& RIVOzavPingResponse::descriptor() {
  // The reply element uses the same "ArbitraryData" key as the request and adds TTLAtRx, RSSIAtRx
  // and deviceId, four slots in all.
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("arbitraryData", "ArbitraryData"),
      RIVOZAV_VALUE("tTLAtRx", "TTLAtRx"),
      RIVOZAV_VALUE("rSSIAtRx", "RSSIAtRx"),
      RIVOZAV_VALUE("deviceId", "DeviceID"),
  };
  static const RIVOzavClassDescriptor d{"RIVOzavPingResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavPingResponse> RIVOzavPingResponse::initWitharbitraryData(
    std::optional<platform::Json> arbitraryData, std::optional<platform::Json> tTLAtRx,
    std::optional<platform::Json> rSSIAtRx, std::optional<platform::Json> deviceId) {
  // Passes four values in field order, with deviceId last at slot 3.
  return create({value(std::move(arbitraryData)), value(std::move(tTLAtRx)), value(std::move(rSSIAtRx)),
                 value(std::move(deviceId))});
}

const RIVOzavClassDescriptor& RIVOzavPingResponseResponse::descriptor() {
  // Payload key "response" holds RIVOzavPingResponse elements.
  static const RIVOzavFieldDescriptor fields[] = {RIVOZAV_ENVELOPE_FIELDS("response", "response", RIVOzavPingResponse)};
  static const RIVOzavClassDescriptor d{"RIVOzavPingResponseResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavPingResponseResponse> RIVOzavPingResponseResponse::initWithstatus(
    int64_t status, std::optional<platform::Json> statusUrl,
    const std::vector<std::shared_ptr<RIVOzavPingResponse>>& response) {
  return create({status, value(std::move(statusUrl)), rivozavMessageList(response)});
}

int64_t RIVOzavPingResponseResponse::valueFromRIVOzavPingResponseResponseStatusEnumJson(const Json& values) {
  // Uses the same status conversion on field 0 as the other two envelopes here.
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavPingResponseResponse::jsonFromRIVOzavPingResponseResponseStatusEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

std::span<const RIVOzavClassDescriptor* const> rivozavTuningPingClasses() {
  // The array is static, so the returned span stays valid after the call. The first call builds
  // any of the nine descriptors not yet built.
  static const RIVOzavClassDescriptor* const classes[] = {
      &RIVOzavTuningSetConfigRequest::descriptor(),
      &RIVOzavTuningAckConfig::descriptor(),
      &RIVOzavTuningAckConfigResponse::descriptor(),
      &RIVOzavTuningGetStatsRequest::descriptor(),
      &RIVOzavTuningStats::descriptor(),
      &RIVOzavTuningStatsResponse::descriptor(),
      &RIVOzavPingRequestRequest::descriptor(),
      &RIVOzavPingResponse::descriptor(),
      &RIVOzavPingResponseResponse::descriptor(),
  };
  return classes;
}
