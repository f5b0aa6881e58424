/*
 * Builds the parameter dictionaries of mesh model messages. Each initWith factory passes a message
 * id, the destination and its arguments in layout order to make. make takes the model name,
 * message name and field keys from the message layout table and writes only the non-null
 * arguments, storing enumerated fields by name. Messages that have acknowledged and unacknowledged
 * forms choose one of two ids by the flag and also record the flag. The getDIZ accessors return
 * the shared enumeration tables, and the extension send message is assembled without the layout
 * table.
 */
#include "mesh/actions/ZUZOzevAction.hpp"

#include <cassert>

#include "mesh/actions/ModelMessageTable.hpp"

using mesh_actions::Enumeration;
using mesh_actions::enumerationTable;
using mesh_actions::FieldKind;
using Value = platform::Value;

namespace {

// nullopt becomes a null Value, which make then leaves out, so an absent sensor value adds no key
// to the dictionary.
Value sensorField(const std::optional<DIZsensorValue>& value) { return value ? value->toValue() : Value(); }

}  // namespace

// Each accessor returns a reference to the table that enumerationTable holds for one enumeration.
// make resolves enumerated fields through the same function.
const mesh_actions::EnumerationTable& ZUZOzevAction::getDIZbeacon_type() {
  return enumerationTable(Enumeration::BeaconType);
}
const mesh_actions::EnumerationTable& ZUZOzevAction::getDIZboolean() { return enumerationTable(Enumeration::Boolean); }
const mesh_actions::EnumerationTable& ZUZOzevAction::getDIZbearer_bitfield() {
  return enumerationTable(Enumeration::Bearer);
}
const mesh_actions::EnumerationTable& ZUZOzevAction::getDIZdevice_information() {
  return enumerationTable(Enumeration::DeviceInformation);
}
const mesh_actions::EnumerationTable& ZUZOzevAction::getDIZside_effect_bitfield() {
  return enumerationTable(Enumeration::SideEffect);
}
const mesh_actions::EnumerationTable& ZUZOzevAction::getDIZpower_state() {
  return enumerationTable(Enumeration::PowerState);
}

// The id must have a layout whose field list has exactly as many entries as `fields`, in the same
// order, because the two are walked in step. The assert checks this in debug builds.
ZUZOzevAction ZUZOzevAction::make(int32_t id, const Value& destination, std::initializer_list<Value> fields,
                                  std::optional<bool> acknowledge) {
  const auto* layout = mesh_actions::messageLayoutById(id);
  assert(layout && layout->fields.size() == fields.size());
  ZUZOzevAction action;
  auto& p = action.parameters_;
  // Every dictionary carries the model name, message name and numeric ID, whatever arguments are
  // given.
  p["modelname"] = layout->modelName;
  p["messagename"] = layout->messageName;
  p["ID"] = id;
  // A null destination leaves "destinationDeviceId" out instead of storing null.
  if (!destination.isNull()) p["destinationDeviceId"] = destination;
  auto field = layout->fields.begin();
  for (const Value& value : fields) {
    // The layout iterator advances before the null test, so a skipped argument still consumes its
    // field and later arguments stay aligned with their keys.
    const auto& layoutField = *field++;
    if (value.isNull()) continue;
    if (layoutField.kind == FieldKind::Name) {
      // Enumerated arguments arrive as numbers; the dictionary holds names.
      if (const auto* name = enumerationTable(layoutField.table).name(value.intOr(-1))) p[layoutField.key] = *name;
      continue;
    }
    // Every other field is stored as passed, under the layout's key. No range check is made here.
    p[layoutField.key] = value;
  }
  // Only the factories with acknowledged and unacknowledged forms pass a flag, so for all other
  // messages the key is absent.
  if (acknowledge) p["acknowledge"] = *acknowledge;
  return action;
}

// The braces list the arguments in the layout's field order for id 0. Swapping two of them would
// store each under the other's key.
ZUZOzevAction ZUZOzevAction::initWithLargeObjectTransferAnnounce(const Value& destination, const Value& companyCode,
                                                                 const Value& typeEncoding, const Value& size,
                                                                 const Value& objectVersion,
                                                                 const Value& targetDestination) {
  return make(0, destination, {companyCode, typeEncoding, size, objectVersion, targetDestination});
}
// beaconType converts to a Value implicitly and so is never null. If its layout field is a Name
// field, make stores the table's name for it and drops an unnamed number.
ZUZOzevAction ZUZOzevAction::initWithBeaconGetBeaconStatus(const Value& destination, uint32_t beaconType) {
  return make(1, destination, {beaconType});
}
// A message without arguments passes an empty list, so its layout must have no fields for the
// assert to hold.
ZUZOzevAction ZUZOzevAction::initWithBeaconGetTypes(const Value& destination) { return make(2, destination, {}); }
// Only beaconType is numeric. Each of the four Value arguments after it may be null and is then
// omitted.
ZUZOzevAction ZUZOzevAction::initWithBeaconSetStatus(const Value& destination, uint32_t beaconType,
                                                     const Value& beaconInterval, const Value& meshInterval,
                                                     const Value& meshTime, const Value& tXPower) {
  return make(3, destination, {beaconType, beaconInterval, meshInterval, meshTime, tXPower});
}
ZUZOzevAction ZUZOzevAction::initWithBeaconGetPayload(const Value& destination, uint32_t payloadType) {
  return make(4, destination, {payloadType});
}
ZUZOzevAction ZUZOzevAction::initWithBeaconPayloadAck(const Value& destination, uint32_t payloadType,
                                                      const Value& ackOrNack, const Value& payloadID) {
  return make(5, destination, {payloadType, ackOrNack, payloadID});
}
ZUZOzevAction ZUZOzevAction::initWithBeaconProxyGetDevices(const Value& destination) {
  return make(6, destination, {});
}
// The uint16_t type is always stored, while a null repeat interval is left out.
ZUZOzevAction ZUZOzevAction::initWithSensorSetState(const Value& destination, uint16_t type,
                                                    const Value& repeatInterval) {
  return make(7, destination, {type, repeatInterval});
}
// firstType is a plain number, so the field is never skipped.
ZUZOzevAction ZUZOzevAction::initWithSensorGetTypes(const Value& destination, uint16_t firstType) {
  return make(8, destination, {firstType});
}
// Ids 9 and 10 are the acknowledged and unacknowledged forms. With acknowledge false, the
// dictionary gets id 10 and "acknowledge": false. Either sensor value may be nullopt, which drops
// that field.
ZUZOzevAction ZUZOzevAction::initWithSensorWriteValue(const Value& destination,
                                                      const std::optional<DIZsensorValue>& value,
                                                      const std::optional<DIZsensorValue>& value1, bool acknowledge) {
  return make(acknowledge ? 9 : 10, destination, {sensorField(value), sensorField(value1)}, acknowledge);
}
ZUZOzevAction ZUZOzevAction::initWithSensorGetState(const Value& destination, uint16_t type) {
  return make(11, destination, {type});
}
// Both types are numbers, so neither field is ever skipped as null.
ZUZOzevAction ZUZOzevAction::initWithSensorReadValue(const Value& destination, uint16_t type, uint16_t type2) {
  return make(12, destination, {type, type2});
}
ZUZOzevAction ZUZOzevAction::initWithActuatorGetTypes(const Value& destination, uint16_t firstType) {
  return make(13, destination, {firstType});
}
ZUZOzevAction ZUZOzevAction::initWithActuatorGetValueAck(const Value& destination, uint16_t type) {
  return make(14, destination, {type});
}
// The same scheme as writing a sensor value, with ids 15 and 16 and a single value.
ZUZOzevAction ZUZOzevAction::initWithActuatorSetValue(const Value& destination,
                                                      const std::optional<DIZsensorValue>& value, bool acknowledge) {
  return make(acknowledge ? 15 : 16, destination, {sensorField(value)}, acknowledge);
}
// The octets are stored as given. make applies no length check.
ZUZOzevAction ZUZOzevAction::initWithDataBlockSend(const Value& destination, const Value& datagramOctets) {
  return make(17, destination, {datagramOctets});
}
// Either argument may be null, in which case its key is absent from the dictionary.
ZUZOzevAction ZUZOzevAction::initWithPingRequest(const Value& destination, const Value& arbitraryData,
                                                 const Value& rspTTL) {
  return make(18, destination, {arbitraryData, rspTTL});
}
// ackRequest is a uint32_t and never null. Each of the six Value arguments before it may be null
// and is then left out.
ZUZOzevAction ZUZOzevAction::initWithTuningSetConfig(const Value& destination,
                                                     const Value& numeratorHighTrafficNeighRatio,
                                                     const Value& numeratorNormalTrafficNeighRatio,
                                                     const Value& denominatorTrafficNeighRatio,
                                                     const Value& normalGoalValue, const Value& highGoalValue,
                                                     const Value& currentScanDutyCycle, uint32_t ackRequest) {
  return make(19, destination,
              {numeratorHighTrafficNeighRatio, numeratorNormalTrafficNeighRatio, denominatorTrafficNeighRatio,
               normalGoalValue, highGoalValue, currentScanDutyCycle, ackRequest});
}
ZUZOzevAction ZUZOzevAction::initWithTuningGetStats(const Value& destination, const Value& missingReplyParts) {
  return make(20, destination, {missingReplyParts});
}
// Five positional Values for id 21, each omitted when null.
ZUZOzevAction ZUZOzevAction::initWithTuningProbe(const Value& destination, const Value& transmissionRateAndTxPower,
                                                 const Value& numAudibleNeighbours,
                                                 const Value& averageNumNeighbours, const Value& scanDutyCycle,
                                                 const Value& batteryState) {
  return make(21, destination,
              {transmissionRateAndTxPower, numAudibleNeighbours, averageNumNeighbours, scanDutyCycle, batteryState});
}
// The hash, proposed opcode and range land under id 22's three layout keys, in this order.
ZUZOzevAction ZUZOzevAction::initWithExtensionRequest(const Value& destination, const Value& extensionHash,
                                                      const Value& proposedOpCode, const Value& range) {
  return make(22, destination, {extensionHash, proposedOpCode, range});
}
ZUZOzevAction ZUZOzevAction::initWithTimeSetState(const Value& destination, const Value& interval) {
  return make(23, destination, {interval});
}
ZUZOzevAction ZUZOzevAction::initWithTimeGetState(const Value& destination) { return make(24, destination, {}); }
// attractAttention is numeric and never null, while a null duration is omitted.
ZUZOzevAction ZUZOzevAction::initWithAttentionSetState(const Value& destination, uint32_t attractAttention,
                                                       const Value& duration) {
  return make(25, destination, {attractAttention, duration});
}
// All three bearer arguments are numbers. make stores each one as its layout field directs, as a
// name when the field is a Name field.
ZUZOzevAction ZUZOzevAction::initWithBearerSetState(const Value& destination, uint32_t bearerRelayActive,
                                                    uint32_t bearerEnabled, uint32_t bearerPromiscuous) {
  return make(26, destination, {bearerRelayActive, bearerEnabled, bearerPromiscuous});
}
ZUZOzevAction ZUZOzevAction::initWithBearerGetState(const Value& destination) { return make(27, destination, {}); }
ZUZOzevAction ZUZOzevAction::initWithGroupGetNumberOfModelGroupids(const Value& destination, const Value& model) {
  return make(28, destination, {model});
}
// Four positional Values for id 29. The two-argument get form for id 30 shares the first two.
ZUZOzevAction ZUZOzevAction::initWithGroupSetModelGroupid(const Value& destination, const Value& model,
                                                          const Value& groupIndex, const Value& instance,
                                                          const Value& groupID) {
  return make(29, destination, {model, groupIndex, instance, groupID});
}
ZUZOzevAction ZUZOzevAction::initWithGroupGetModelGroupid(const Value& destination, const Value& model,
                                                          const Value& groupIndex) {
  return make(30, destination, {model, groupIndex});
}
ZUZOzevAction ZUZOzevAction::initWithBatteryGetState(const Value& destination) { return make(31, destination, {}); }
// The response size and random data are stored as given, each omitted when null.
ZUZOzevAction ZUZOzevAction::initWithWatchdogMessage(const Value& destination, const Value& rspSize,
                                                     const Value& randomData) {
  return make(32, destination, {rspSize, randomData});
}
ZUZOzevAction ZUZOzevAction::initWithWatchdogSetInterval(const Value& destination, const Value& interval,
                                                         const Value& activeAfterTime) {
  return make(33, destination, {interval, activeAfterTime});
}
ZUZOzevAction ZUZOzevAction::initWithConfigGetMessageParams(const Value& destination) {
  return make(34, destination, {});
}
// The hash and the new identifier are stored under id 35's keys, each left out when null.
ZUZOzevAction ZUZOzevAction::initWithConfigSetDeviceIdentifier(const Value& destination, const Value& deviceHash,
                                                               const Value& deviceID) {
  return make(35, destination, {deviceHash, deviceID});
}
ZUZOzevAction ZUZOzevAction::initWithConfigDiscoverDevice(const Value& destination) {
  return make(36, destination, {});
}
// Five Values for id 37. Any null one simply lacks its key.
ZUZOzevAction ZUZOzevAction::initWithConfigSetParameters(const Value& destination, const Value& txInterval,
                                                         const Value& txDuration, const Value& rxDutyCycle,
                                                         const Value& txPower, const Value& timeToLive) {
  return make(37, destination, {txInterval, txDuration, rxDutyCycle, txPower, timeToLive});
}
ZUZOzevAction ZUZOzevAction::initWithConfigLastSequenceNumber(const Value& destination,
                                                              const Value& lastSequenceNumber) {
  return make(38, destination, {lastSequenceNumber});
}
// info is numeric and never null. If its layout field is a Name field, an unnamed number is
// dropped.
ZUZOzevAction ZUZOzevAction::initWithConfigGetInfo(const Value& destination, uint32_t info) {
  return make(39, destination, {info});
}
ZUZOzevAction ZUZOzevAction::initWithConfigSetMessageParams(const Value& destination, const Value& txQueueSize,
                                                            const Value& relayRepeatCount,
                                                            const Value& deviceRepeatCount) {
  return make(40, destination, {txQueueSize, relayRepeatCount, deviceRepeatCount});
}
// A null signature gives a dictionary with only the names, ID and destination.
ZUZOzevAction ZUZOzevAction::initWithConfigResetDevice(const Value& destination, const Value& signature) {
  return make(41, destination, {signature});
}
ZUZOzevAction ZUZOzevAction::initWithConfigGetParameters(const Value& destination) {
  return make(42, destination, {});
}
// sideEffects is the only non-Value argument of the six, so it is the one field that can never be
// skipped as null.
ZUZOzevAction ZUZOzevAction::initWithAssetSetState(const Value& destination, const Value& interval,
                                                   uint32_t sideEffects, const Value& toDestinationID,
                                                   const Value& txPower, const Value& numAnnounces,
                                                   const Value& announceInterval) {
  return make(43, destination, {interval, sideEffects, toDestinationID, txPower, numAnnounces, announceInterval});
}
ZUZOzevAction ZUZOzevAction::initWithAssetGetState(const Value& destination) { return make(44, destination, {}); }
// A toggle has no arguments. Only the names, ID, destination and flag are stored, with id 45 when
// acknowledged and 46 when not.
ZUZOzevAction ZUZOzevAction::initWithPowerToggleState(const Value& destination, bool acknowledge) {
  return make(acknowledge ? 45 : 46, destination, {}, acknowledge);
}
// For example, state 1 with acknowledge true builds id 47, with the state under its layout key and
// "acknowledge": true.
ZUZOzevAction ZUZOzevAction::initWithPowerSetState(const Value& destination, uint32_t state, bool acknowledge) {
  return make(acknowledge ? 47 : 48, destination, {state}, acknowledge);
}
ZUZOzevAction ZUZOzevAction::initWithPowerGetState(const Value& destination) { return make(49, destination, {}); }
ZUZOzevAction ZUZOzevAction::initWithFirmwareGetVersion(const Value& destination) {
  return make(50, destination, {});
}
ZUZOzevAction ZUZOzevAction::initWithFirmwareUpdateRequired(const Value& destination) {
  return make(51, destination, {});
}
ZUZOzevAction ZUZOzevAction::initWithTrackerFind(const Value& destination, const Value& deviceID) {
  return make(52, destination, {deviceID});
}
// There are seven positional arguments for id 53. Their order must follow the layout because make
// pairs them by position.
ZUZOzevAction ZUZOzevAction::initWithTrackerSetProximityConfig(
    const Value& destination, const Value& zone0RssiThreshold, const Value& zone1RssiThreshold,
    const Value& zone2RssiThreshold, const Value& cacheDeleteInterval, const Value& delayOffset,
    const Value& delayFactor, const Value& reportDest) {
  return make(53, destination,
              {zone0RssiThreshold, zone1RssiThreshold, zone2RssiThreshold, cacheDeleteInterval, delayOffset,
               delayFactor, reportDest});
}
// Four Values for id 54. The stats request for id 55 takes only the flag.
ZUZOzevAction ZUZOzevAction::initWithDiagnosticState(const Value& destination, const Value& flag, const Value& mode,
                                                     const Value& rSSI, const Value& rSSIBIN) {
  return make(54, destination, {flag, mode, rSSI, rSSIBIN});
}
ZUZOzevAction ZUZOzevAction::initWithDiagnosticGetStats(const Value& destination, const Value& flag) {
  return make(55, destination, {flag});
}
// The temperature and its duration for id 56, each omitted when null.
ZUZOzevAction ZUZOzevAction::initWithLightSetColorTemp(const Value& destination, const Value& colorTemperature,
                                                       const Value& tempDuration) {
  return make(56, destination, {colorTemperature, tempDuration});
}
ZUZOzevAction ZUZOzevAction::initWithLightGetWhite(const Value& destination) { return make(57, destination, {}); }
// Ids 58 and 59 are the acknowledged and unacknowledged forms. The level, three colour values and
// duration follow in layout order.
ZUZOzevAction ZUZOzevAction::initWithLightSetRgb(const Value& destination, const Value& level, const Value& red,
                                                 const Value& green, const Value& blue, const Value& colorDuration,
                                                 bool acknowledge) {
  return make(acknowledge ? 58 : 59, destination, {level, red, green, blue, colorDuration}, acknowledge);
}
// Ids 60 and 61 carry a level and a duration, and ids 62 and 63 a level alone.
ZUZOzevAction ZUZOzevAction::initWithLightSetWhite(const Value& destination, const Value& level,
                                                   const Value& duration, bool acknowledge) {
  return make(acknowledge ? 60 : 61, destination, {level, duration}, acknowledge);
}
ZUZOzevAction ZUZOzevAction::initWithLightSetLevel(const Value& destination, const Value& level, bool acknowledge) {
  return make(acknowledge ? 62 : 63, destination, {level}, acknowledge);
}
ZUZOzevAction ZUZOzevAction::initWithLightGetState(const Value& destination) { return make(64, destination, {}); }
// Ids 65 and 66. power is numeric, so its field is never skipped as null.
ZUZOzevAction ZUZOzevAction::initWithLightSetPowerLevel(const Value& destination, uint32_t power,
                                                        const Value& level, const Value& levelDuration,
                                                        const Value& sustain, const Value& decay, bool acknowledge) {
  return make(acknowledge ? 65 : 66, destination, {power, level, levelDuration, sustain, decay}, acknowledge);
}

// Builds the dictionary directly with fixed names and ID 1000 instead of calling make. No layout
// is consulted and no enumeration lookup is made, and the keys "Opcode" and "Message" are spelled
// here.
ZUZOzevAction ZUZOzevAction::initWithExtensionSendMessage(const Value& destination, const Value& opcode,
                                                          const Value& message) {
  ZUZOzevAction action;
  auto& p = action.parameters_;
  p["modelname"] = "extension";
  p["messagename"] = "extension_send_message";
  p["ID"] = 1000;
  // As in make, each null argument leaves its key out of the dictionary.
  if (!destination.isNull()) p["destinationDeviceId"] = destination;
  if (!opcode.isNull()) p["Opcode"] = opcode;
  if (!message.isNull()) p["Message"] = message;
  return action;
}
