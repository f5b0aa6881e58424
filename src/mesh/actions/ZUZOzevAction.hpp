/*
 * Holds one mesh model message as a dictionary and builds it through one static factory per
 * message variant. Each factory hands its arguments to make(), which fills the common keys from
 * the variant's catalogue row and then one key per argument in that row's field order.
 * ZUZOzevActionToMCP reads the finished map to write the binary record, and it builds a map when
 * it decodes one. Callers may also edit the map in place through parameters(), or replace it whole
 * with setParameters(), as the decoder does.
 */
#pragma once
// One mesh model message described as a dictionary: "modelname",
// "messagename", the variant's catalogue number "ID", the mesh address
// "destinationDeviceId" and one entry per message field under the field's
// name. The action model stores timed actions in devices in this form; the
// factories below are the library's interface for building them.
//
// Factories store number and data arguments unchanged (a null argument
// leaves its key out), look enumerated arguments up in their name table (an
// unknown number leaves the key out), keep sensor values in the form of
// DIZsensorValue::toValue(), and record `acknowledge` under "acknowledge".
// Nothing is range-checked here; the binary codec decides what it can write.
#include <cstdint>
#include <optional>

#include "mesh/actions/DIZsensorValue.hpp"
#include "mesh/actions/EnumerationTable.hpp"
#include "platform/Value.hpp"

class ZUZOzevAction {
 public:
  using Value = platform::Value;
  using Table = mesh_actions::EnumerationTable;

  // An action with empty parameters.
  ZUZOzevAction() = default;

  // Edits through this reference change what buildMCP writes. A key that is removed or renamed
  // counts as missing: a number field is then written as 0, while a name field or a data field
  // makes the whole build fail.
  platform::Value::Map& parameters() { return parameters_; }
  const platform::Value::Map& parameters() const { return parameters_; }
  // Replaces every key at once. decodeMeshActionMCP fills its result this way from the map it has
  // read.
  void setParameters(platform::Value::Map parameters) { parameters_ = std::move(parameters); }

  // The enumeration tables, name -> number and number -> name.
  static const Table& getDIZbeacon_type();
  // When a factory's enumerated argument has no entry in its table, its key is left out. buildMCP
  // then refuses the action, because a name field has no default value, unlike a number field.
  static const Table& getDIZboolean();
  static const Table& getDIZbearer_bitfield();
  static const Table& getDIZdevice_information();
  static const Table& getDIZside_effect_bitfield();
  static const Table& getDIZpower_state();

  // destination is stored under "destinationDeviceId", which buildMCP writes as two little-endian
  // bytes. A null destination is written as address 0. Any other null Value argument leaves its
  // key out: buildMCP writes 0 for a number field but refuses a data field.
  static ZUZOzevAction initWithLargeObjectTransferAnnounce(const Value& destination, const Value& companyCode,
                                                           const Value& typeEncoding, const Value& size,
                                                           const Value& objectVersion,
                                                           const Value& targetDestination);
  static ZUZOzevAction initWithBeaconGetBeaconStatus(const Value& destination, uint32_t beaconType);
  // Only the common keys are set here, since make() adds one field per argument after destination.
  // The binary form is therefore destination and opcode, plus a zero transaction byte when the
  // layout has one.
  static ZUZOzevAction initWithBeaconGetTypes(const Value& destination);
  static ZUZOzevAction initWithBeaconSetStatus(const Value& destination, uint32_t beaconType,
                                               const Value& beaconInterval, const Value& meshInterval,
                                               const Value& meshTime, const Value& tXPower);
  static ZUZOzevAction initWithBeaconGetPayload(const Value& destination, uint32_t payloadType);
  static ZUZOzevAction initWithBeaconPayloadAck(const Value& destination, uint32_t payloadType,
                                                const Value& ackOrNack, const Value& payloadID);
  static ZUZOzevAction initWithBeaconProxyGetDevices(const Value& destination);
  static ZUZOzevAction initWithSensorSetState(const Value& destination, uint16_t type, const Value& repeatInterval);
  static ZUZOzevAction initWithSensorGetTypes(const Value& destination, uint16_t firstType);
  // Both sensor values land in one message. buildMCP writes their payloads back to back, and the
  // decoder splits that single payload with initWithPayload, giving the second value to the sensor
  // field that follows the first. A nullopt value adds no bytes.
  static ZUZOzevAction initWithSensorWriteValue(const Value& destination, const std::optional<DIZsensorValue>& value,
                                                const std::optional<DIZsensorValue>& value1, bool acknowledge);
  static ZUZOzevAction initWithSensorGetState(const Value& destination, uint16_t type);
  static ZUZOzevAction initWithSensorReadValue(const Value& destination, uint16_t type, uint16_t type2);
  static ZUZOzevAction initWithActuatorGetTypes(const Value& destination, uint16_t firstType);
  static ZUZOzevAction initWithActuatorGetValueAck(const Value& destination, uint16_t type);
  static ZUZOzevAction initWithActuatorSetValue(const Value& destination, const std::optional<DIZsensorValue>& value,
                                                bool acknowledge);
  static ZUZOzevAction initWithDataBlockSend(const Value& destination, const Value& datagramOctets);
  static ZUZOzevAction initWithPingRequest(const Value& destination, const Value& arbitraryData, const Value& rspTTL);
  // The arguments fill the catalogue row's fields in order, so the order of the parameters here
  // must match that row. Swapping two Value arguments would store each under the other's key, and
  // buildMCP would still write the message without complaint.
  static ZUZOzevAction initWithTuningSetConfig(const Value& destination, const Value& numeratorHighTrafficNeighRatio,
                                               const Value& numeratorNormalTrafficNeighRatio,
                                               const Value& denominatorTrafficNeighRatio,
                                               const Value& normalGoalValue, const Value& highGoalValue,
                                               const Value& currentScanDutyCycle, uint32_t ackRequest);
  static ZUZOzevAction initWithTuningGetStats(const Value& destination, const Value& missingReplyParts);
  static ZUZOzevAction initWithTuningProbe(const Value& destination, const Value& transmissionRateAndTxPower,
                                           const Value& numAudibleNeighbours, const Value& averageNumNeighbours,
                                           const Value& scanDutyCycle, const Value& batteryState);
  static ZUZOzevAction initWithExtensionRequest(const Value& destination, const Value& extensionHash,
                                                const Value& proposedOpCode, const Value& range);
  static ZUZOzevAction initWithTimeSetState(const Value& destination, const Value& interval);
  static ZUZOzevAction initWithTimeGetState(const Value& destination);
  static ZUZOzevAction initWithAttentionSetState(const Value& destination, uint32_t attractAttention,
                                                 const Value& duration);
  static ZUZOzevAction initWithBearerSetState(const Value& destination, uint32_t bearerRelayActive,
                                              uint32_t bearerEnabled, uint32_t bearerPromiscuous);
  static ZUZOzevAction initWithBearerGetState(const Value& destination);
  static ZUZOzevAction initWithGroupGetNumberOfModelGroupids(const Value& destination, const Value& model);
  static ZUZOzevAction initWithGroupSetModelGroupid(const Value& destination, const Value& model,
                                                    const Value& groupIndex, const Value& instance,
                                                    const Value& groupID);
  static ZUZOzevAction initWithGroupGetModelGroupid(const Value& destination, const Value& model,
                                                    const Value& groupIndex);
  static ZUZOzevAction initWithBatteryGetState(const Value& destination);
  static ZUZOzevAction initWithWatchdogMessage(const Value& destination, const Value& rspSize,
                                               const Value& randomData);
  static ZUZOzevAction initWithWatchdogSetInterval(const Value& destination, const Value& interval,
                                                   const Value& activeAfterTime);
  static ZUZOzevAction initWithConfigGetMessageParams(const Value& destination);
  static ZUZOzevAction initWithConfigSetDeviceIdentifier(const Value& destination, const Value& deviceHash,
                                                         const Value& deviceID);
  static ZUZOzevAction initWithConfigDiscoverDevice(const Value& destination);
  static ZUZOzevAction initWithConfigSetParameters(const Value& destination, const Value& txInterval,
                                                   const Value& txDuration, const Value& rxDutyCycle,
                                                   const Value& txPower, const Value& timeToLive);
  static ZUZOzevAction initWithConfigLastSequenceNumber(const Value& destination, const Value& lastSequenceNumber);
  static ZUZOzevAction initWithConfigGetInfo(const Value& destination, uint32_t info);
  static ZUZOzevAction initWithConfigSetMessageParams(const Value& destination, const Value& txQueueSize,
                                                      const Value& relayRepeatCount, const Value& deviceRepeatCount);
  static ZUZOzevAction initWithConfigResetDevice(const Value& destination, const Value& signature);
  static ZUZOzevAction initWithConfigGetParameters(const Value& destination);
  static ZUZOzevAction initWithAssetSetState(const Value& destination, const Value& interval, uint32_t sideEffects,
                                             const Value& toDestinationID, const Value& txPower,
                                             const Value& numAnnounces, const Value& announceInterval);
  static ZUZOzevAction initWithAssetGetState(const Value& destination);
  static ZUZOzevAction initWithPowerToggleState(const Value& destination, bool acknowledge);
  static ZUZOzevAction initWithPowerSetState(const Value& destination, uint32_t state, bool acknowledge);
  static ZUZOzevAction initWithPowerGetState(const Value& destination);
  static ZUZOzevAction initWithFirmwareGetVersion(const Value& destination);
  static ZUZOzevAction initWithFirmwareUpdateRequired(const Value& destination);
  static ZUZOzevAction initWithTrackerFind(const Value& destination, const Value& deviceID);
  // These seven Values are bound positionally to the row's fields, as in every factory. Any of
  // them left null becomes 0 if its field is a number field.
  static ZUZOzevAction initWithTrackerSetProximityConfig(const Value& destination, const Value& zone0RssiThreshold,
                                                         const Value& zone1RssiThreshold,
                                                         const Value& zone2RssiThreshold,
                                                         const Value& cacheDeleteInterval, const Value& delayOffset,
                                                         const Value& delayFactor, const Value& reportDest);
  static ZUZOzevAction initWithDiagnosticState(const Value& destination, const Value& flag, const Value& mode,
                                               const Value& rSSI, const Value& rSSIBIN);
  static ZUZOzevAction initWithDiagnosticGetStats(const Value& destination, const Value& flag);
  static ZUZOzevAction initWithLightSetColorTemp(const Value& destination, const Value& colorTemperature,
                                                 const Value& tempDuration);
  static ZUZOzevAction initWithLightGetWhite(const Value& destination);
  static ZUZOzevAction initWithLightSetRgb(const Value& destination, const Value& level, const Value& red,
                                           const Value& green, const Value& blue, const Value& colorDuration,
                                           bool acknowledge);
  static ZUZOzevAction initWithLightSetWhite(const Value& destination, const Value& level, const Value& duration,
                                             bool acknowledge);
  static ZUZOzevAction initWithLightSetLevel(const Value& destination, const Value& level, bool acknowledge);
  static ZUZOzevAction initWithLightGetState(const Value& destination);
  static ZUZOzevAction initWithLightSetPowerLevel(const Value& destination, uint32_t power, const Value& level,
                                                  const Value& levelDuration, const Value& sustain,
                                                  const Value& decay, bool acknowledge);
  // A free-form message of any model: "Opcode" (written in one or two bytes)
  // and "Message", the parameter bytes.
  static ZUZOzevAction initWithExtensionSendMessage(const Value& destination, const Value& opcode,
                                                    const Value& message);

 private:
  // Fills an action from the catalogue row of `id`: the common keys, then
  // one field per argument in the row's order.
  static ZUZOzevAction make(int32_t id, const Value& destination, std::initializer_list<Value> fields,
                            std::optional<bool> acknowledge = std::nullopt);

  // The whole state of an action: every key the factories set and the codec reads lives in this
  // map.
  platform::Value::Map parameters_;
};
