/*
 * Expands the one row list RIVOZAV_ENUMERATED_FIELDS in two places: here with
 * RIVOZAV_DECLARE_ENUMERATION, to declare each enum and its Names array, and in
 * RIVOzavEnumerations.cpp with a row macro, to build the table that rivozavEnumerations returns.
 * Adding a row therefore declares the type and lists it for lookup in one step. Several rows may
 * share one name list, as the beacon-type fields do, and they get separate types with equal
 * numbering.
 */
#pragma once
// The enumeration type of every enumerated field of the message objects,
// `<Class><Field>Enum`, with one constant `<Class><Field>Enum<Name>` per name
// of the field's name table, numbered 0, 1, 2 ... in table order (for
// example RIVOzavPowerSetStateRequestStateEnumOnFromStandby is 3). Each row
// below names a field's type and the list its descriptor's name table is
// made from; RIVOzavEnumerationsTest holds every field of every class to
// its row, so a field without a type, or a type whose names differ from its
// field's, fails the build's tests. Constant; safe from any thread.
#include <cstdint>
#include <span>
#include <string_view>

#include "mesh/client_restful/models/RIVOzavEnumerationNames.hpp"

// Each type name may appear only once, because each row declares an enum and an array named after
// it, and a second row would redefine them; the row order becomes the order of
// rivozavEnumerations().
#define RIVOZAV_ENUMERATED_FIELDS(X) \
  X(RIVOzavBeaconGetBeaconStatusRequestBeaconTypeEnum, RIVOZAV_BEACON_TYPE_NAMES) \
  X(RIVOzavBeaconSetStatusRequestBeaconTypeEnum, RIVOZAV_BEACON_TYPE_NAMES) \
  X(RIVOzavBeaconSetPayloadRequestBeaconTypeEnum, RIVOZAV_BEACON_TYPE_NAMES) \
  X(RIVOzavBeaconPayloadAckRequestPayloadTypeEnum, RIVOZAV_BEACON_TYPE_NAMES) \
  X(RIVOzavBeaconGetPayloadRequestPayloadTypeEnum, RIVOZAV_BEACON_TYPE_NAMES) \
  X(RIVOzavObjectTransferRequestFileTypeEnum, RIVOZAV_FILE_TYPE_NAMES) \
  X(RIVOzavObjectTransferStatusEnum, RIVOZAV_TRANSFER_STATUS_NAMES) \
  X(RIVOzavTrackerFoundResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavBeaconProxyCommandStatusDevicesResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavBeaconProxyProxyStatusResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavBeaconProxyDevicesResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavBeaconBeaconStatusBeaconTypeEnum, RIVOZAV_BEACON_TYPE_NAMES) \
  X(RIVOzavBeaconSetPayloadBeaconTypeEnum, RIVOZAV_BEACON_TYPE_NAMES) \
  X(RIVOzavBeaconPayloadAckPayloadTypeEnum, RIVOZAV_BEACON_TYPE_NAMES) \
  X(RIVOzavBeaconBeaconStatusResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavBeaconSetPayloadResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavBeaconPayloadAckResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavBeaconTypesResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavGroupModelGroupidResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavGroupNumberOfModelGroupidsResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavBearerStateResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavActuatorGetTypesRequestFirstTypeEnum, RIVOZAV_SENSOR_TYPE_NAMES) \
  X(RIVOzavActuatorGetValueAckRequestTypeEnum, RIVOZAV_SENSOR_TYPE_NAMES) \
  X(RIVOzavActuatorSetValueRequestTypeEnum, RIVOZAV_SENSOR_TYPE_NAMES) \
  X(RIVOzavActuatorValueAckTypeEnum, RIVOZAV_SENSOR_TYPE_NAMES) \
  X(RIVOzavActuatorTypesTypesEnum, RIVOZAV_SENSOR_TYPE_NAMES) \
  X(RIVOzavActuatorValueAckResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavActuatorTypesResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavBatteryStateResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavFirmwareVersionResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavAttentionSetStateRequestAttractAttentionEnum, RIVOZAV_BATTERY_ATTENTION_FALSE_TRUE_NAMES) \
  X(RIVOzavAttentionStateAttractAttentionEnum, RIVOZAV_BATTERY_ATTENTION_FALSE_TRUE_NAMES) \
  X(RIVOzavAttentionStateResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavAssetStateResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavDataReceivedResponseStatusEnum, RIVOZAV_ASSET_DATA_DATA_STATUS_NAMES) \
  X(RIVOzavConfigGetInfoRequestInfoEnum, RIVOZAV_CONFIG_MODEL_INFO_NAMES) \
  X(RIVOzavConfigInfoInfoEnum, RIVOZAV_CONFIG_MODEL_INFO_NAMES) \
  X(RIVOzavConfigInfoResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavConfigDeviceIdentifierResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavConfigParametersResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavConfigMessageParamsResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavLightSetPowerLevelRequestPowerEnum, RIVOZAV_POWER_LIGHT_POWER_STATE_NAMES) \
  X(RIVOzavLightStatePowerEnum, RIVOZAV_POWER_LIGHT_POWER_STATE_NAMES) \
  X(RIVOzavLightStateResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavLightWhiteResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavPowerSetStateRequestStateEnum, RIVOZAV_POWER_LIGHT_POWER_STATE_NAMES) \
  X(RIVOzavPowerStateStateEnum, RIVOZAV_POWER_LIGHT_POWER_STATE_NAMES) \
  X(RIVOzavPowerStateResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavUpdateTenantInfoRequestStateEnum, RIVOZAV_CLOUD_CONFIG_UPDATE_STATE_NAMES) \
  X(RIVOzavCreateSiteRequestStateEnum, RIVOZAV_CLOUD_CONFIG_CREATE_STATE_NAMES) \
  X(RIVOzavUpdateSiteInfoRequestStateEnum, RIVOZAV_CLOUD_CONFIG_UPDATE_STATE_NAMES) \
  X(RIVOzavSensorValueTypeEnum, RIVOZAV_SENSOR_TYPE_NAMES) \
  X(RIVOzavSensorValueType2Enum, RIVOZAV_SENSOR_TYPE_NAMES) \
  X(RIVOzavSensorTypesTypesEnum, RIVOZAV_SENSOR_TYPE_NAMES) \
  X(RIVOzavSensorStateTypeEnum, RIVOZAV_SENSOR_TYPE_NAMES) \
  X(RIVOzavSensorValueResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavSensorTypesResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavSensorStateResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavExtensionConflictResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavRegisterRespOpcodesResponseStatusEnum, RIVOZAV_OPCODE_REPLY_REGISTER_STATUS_NAMES) \
  X(RIVOzavObjectTransferedResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavTuningSetConfigRequestAckRequestEnum, RIVOZAV_TUNING_PING_FALSE_TRUE_NAMES) \
  X(RIVOzavTuningAckConfigResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavTuningStatsResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavPingResponseResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavSensorGetTypesRequestFirstTypeEnum, RIVOZAV_SENSOR_TYPE_NAMES) \
  X(RIVOzavSensorReadValueRequestTypeEnum, RIVOZAV_SENSOR_TYPE_NAMES) \
  X(RIVOzavSensorReadValueRequestType2Enum, RIVOZAV_SENSOR_TYPE_NAMES) \
  X(RIVOzavSensorWriteValueRequestTypeEnum, RIVOZAV_SENSOR_TYPE_NAMES) \
  X(RIVOzavSensorWriteValueRequestType2Enum, RIVOZAV_SENSOR_TYPE_NAMES) \
  X(RIVOzavSensorSetStateRequestTypeEnum, RIVOZAV_SENSOR_TYPE_NAMES) \
  X(RIVOzavSensorGetStateRequestTypeEnum, RIVOZAV_SENSOR_TYPE_NAMES) \
  X(RIVOzavCreateTenantRequestStateEnum, RIVOZAV_CLOUD_TENANCY_CREATE_STATE_NAMES) \
  X(RIVOzavLinkMethodEnum, RIVOZAV_CLOUD_TENANCY_LINK_METHOD_NAMES) \
  X(RIVOzavBlacklistDeviceStateResponseStateEnum, RIVOZAV_CLOUD_TENANCY_BLACKLIST_STATE_NAMES) \
  X(RIVOzavNewDeviceBroadCastStatusResponseAssocFlowStateEnum, RIVOZAV_CLOUD_TENANCY_ASSOC_FLOW_STATE_NAMES) \
  X(RIVOzavActionActionStatusResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavActionSetActionAckResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavActionDeleteAckResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavActionSetActionRequestTimeTypeEnum, RIVOZAV_ACTION_TIME_TYPE_NAMES) \
  X(RIVOzavActionGetActionAckTimeTypeEnum, RIVOZAV_ACTION_TIME_TYPE_NAMES) \
  X(RIVOzavActionGetActionAckResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavTimeStateResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavWatchdogIntervalResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES) \
  X(RIVOzavWatchdogMessageResponseStatusEnum, RIVOZAV_ENVELOPE_STATUS_NAMES)

// Pastes the type onto the name, so RIVOzavConfigInfoInfoEnum and LastETag give
// RIVOzavConfigInfoInfoEnumLastETag, which is 6. The enums are unscoped, so the prefix keeps
// shared names such as Pending distinct at namespace scope.
#define RIVOZAV_ENUM_CONSTANT(Type, Name) Type##Name,
// The int64_t base matches the int64_t that the factories and enum fields take. The Names array
// comes from the same list as the constants, so index n of the array is the name of constant n;
// inline constexpr lets every translation unit share one array.
#define RIVOZAV_DECLARE_ENUMERATION(Type, LIST)                      \
  enum Type : int64_t { LIST(RIVOZAV_ENUM_CONSTANT, Type) };         \
  inline constexpr std::string_view Type##Names[] = RIVOZAV_NAME_TABLE(LIST);
// Emits one enum and one Names array per row at namespace scope.
RIVOZAV_ENUMERATED_FIELDS(RIVOZAV_DECLARE_ENUMERATION)
#undef RIVOZAV_DECLARE_ENUMERATION

// One enumeration type: its name and its names in constant order.
struct RIVOzavEnumeration {
  // The stringized type name, for example "RIVOzavConfigInfoInfoEnum".
  std::string_view type;
  // Views the type's Names array; an index into it equals the constant's value.
  std::span<const std::string_view> names;
};
// Every enumeration type above, in the order of the rows.
std::span<const RIVOzavEnumeration> rivozavEnumerations();
