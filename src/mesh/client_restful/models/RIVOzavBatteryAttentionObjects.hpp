/*
 * Declares the nine message classes of the battery, firmware and attention models on top of
 * RIVOzavMessage and RIVOzavStatusEnvelope. Each class has a static descriptor defined in the .cpp
 * file, and a designated initialiser whose arguments follow that descriptor's field order. Its
 * getters and setters are bound by the field macros to fixed slot indexes. The three response
 * classes share the envelope layout of status, statusUrl and a typed payload list at index 2, and
 * each has converters for its status. The attention classes add converters for their enumerated
 * field.
 */
#pragma once
// Message objects of the battery, firmware and attention models.
//
// Plain records without locks, used by one thread at a time; their
// descriptors and name tables are constant and shared by every thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "mesh/client_restful/models/RIVOzavBaseObject.hpp"
#include "mesh/client_restful/models/RIVOzavErrorResponse.hpp"

// battery / get_state, without fields.
class RIVOzavBatteryGetStateRequest : public RIVOzavMessage<RIVOzavBatteryGetStateRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // Builds the object directly rather than through create: there is no argument to check, and the
  // object's slots start empty.
  static std::shared_ptr<RIVOzavBatteryGetStateRequest> initWith() {
    return std::make_shared<RIVOzavBatteryGetStateRequest>();
  }
};

// One device's battery level and state, plain numbers.
class RIVOzavBatteryState : public RIVOzavMessage<RIVOzavBatteryState> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavBatteryState> initWithbatteryLevel(std::optional<platform::Json> batteryLevel,
                                                                   std::optional<platform::Json> batteryState,
                                                                   std::optional<platform::Json> deviceId);
  // Indexes 0 to 2 must match the order of the fields table in RIVOzavBatteryState::descriptor().
  // If one changes without the other, a getter reads another key's value.
  RIVOZAV_VALUE_FIELD(batteryLevel, BatteryLevel, 0)
  RIVOZAV_VALUE_FIELD(batteryState, BatteryState, 1)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 2)
};

// Reply of battery / get_state.
class RIVOzavBatteryStateResponse : public RIVOzavStatusEnvelope<RIVOzavBatteryStateResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavBatteryStateResponse> initWithstatus(
      int64_t status, std::optional<platform::Json> statusUrl,
      const std::vector<std::shared_ptr<RIVOzavBatteryState>>& state);
  // Both converters work on the envelope's "status" field, so they share its Pending / Completed /
  // TimeOut table with the other responses.
  static int64_t valueFromRIVOzavBatteryStateResponseStatusEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavBatteryStateResponseStatusEnumValue(int64_t value);
  // Each call returns a new vector built from the payload list at index 2. Changing that vector
  // leaves the object as it was, so use setState to replace the list.
  std::vector<std::shared_ptr<RIVOzavBatteryState>> state() const {
    return rivozavElements<RIVOzavBatteryState>(listAt(2));
  }
  // Replaces the whole list; the engine leaves out any empty element put here when the object is
  // written.
  void setState(const std::vector<std::shared_ptr<RIVOzavBatteryState>>& v) { setListAt(2, rivozavMessageList(v)); }
};

// firmware / get_version, without fields.
class RIVOzavFirmwareGetVersionRequest : public RIVOzavMessage<RIVOzavFirmwareGetVersionRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavFirmwareGetVersionRequest> initWith() {
    return std::make_shared<RIVOzavFirmwareGetVersionRequest>();
  }
};

// One device's firmware version; "reserved" is kept as received.
class RIVOzavFirmwareVersion : public RIVOzavMessage<RIVOzavFirmwareVersion> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavFirmwareVersion> initWithmajorVersion(std::optional<platform::Json> majorVersion,
                                                                      std::optional<platform::Json> minorVersion,
                                                                      std::optional<platform::Json> reserved,
                                                                      std::optional<platform::Json> deviceId);
  // Here "reserved" takes index 2 and DeviceID moves to 3, while both state classes keep DeviceID
  // at 2. These indexes must stay in step with the descriptor.
  RIVOZAV_VALUE_FIELD(majorVersion, MajorVersion, 0)
  RIVOZAV_VALUE_FIELD(minorVersion, MinorVersion, 1)
  RIVOZAV_VALUE_FIELD(reserved, Reserved, 2)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 3)
};

// Reply of firmware / get_version.
class RIVOzavFirmwareVersionResponse : public RIVOzavStatusEnvelope<RIVOzavFirmwareVersionResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavFirmwareVersionResponse> initWithstatus(
      int64_t status, std::optional<platform::Json> statusUrl,
      const std::vector<std::shared_ptr<RIVOzavFirmwareVersion>>& version);
  static int64_t valueFromRIVOzavFirmwareVersionResponseStatusEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavFirmwareVersionResponseStatusEnumValue(int64_t value);
  // Like the other response getters, this returns a fresh typed vector from list 2, not a view of
  // it.
  std::vector<std::shared_ptr<RIVOzavFirmwareVersion>> version() const {
    return rivozavElements<RIVOzavFirmwareVersion>(listAt(2));
  }
  void setVersion(const std::vector<std::shared_ptr<RIVOzavFirmwareVersion>>& v) {
    setListAt(2, rivozavMessageList(v));
  }
};

// attention / set_state; "AttractAttention": 0 "False", 1 "True". An
// ordinal outside the table is refused, also from JSON.
class RIVOzavAttentionSetStateRequest : public RIVOzavMessage<RIVOzavAttentionSetStateRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavAttentionSetStateRequest> initWithattractAttention(
      int64_t attractAttention, std::optional<platform::Json> duration);
  static int64_t valueFromRIVOzavAttentionSetStateRequestAttractAttentionEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavAttentionSetStateRequestAttractAttentionEnumValue(int64_t value);
  // The setter stores the ordinal without checking the table, and asDictionary then writes an
  // unnamed ordinal such as 4 as the number 4. initWithattractAttention, by contrast, returns null
  // for that ordinal.
  RIVOZAV_ENUM_FIELD(attractAttention, AttractAttention, 0)
  RIVOZAV_VALUE_FIELD(duration, Duration, 1)
};

// One device's attention state.
class RIVOzavAttentionState : public RIVOzavMessage<RIVOzavAttentionState> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavAttentionState> initWithattractAttention(int64_t attractAttention,
                                                                         std::optional<platform::Json> duration,
                                                                         std::optional<platform::Json> deviceId);
  static int64_t valueFromRIVOzavAttentionStateAttractAttentionEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavAttentionStateAttractAttentionEnumValue(int64_t value);
  // There is no accept test here, so an ordinal such as 4 read from JSON stays in the object; the
  // set-state request runs rivozavOrdinalsInTable on it instead.
  RIVOZAV_ENUM_FIELD(attractAttention, AttractAttention, 0)
  RIVOZAV_VALUE_FIELD(duration, Duration, 1)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 2)
};

// Reply of attention / set_state.
class RIVOzavAttentionStateResponse : public RIVOzavStatusEnvelope<RIVOzavAttentionStateResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavAttentionStateResponse> initWithstatus(
      int64_t status, std::optional<platform::Json> statusUrl,
      const std::vector<std::shared_ptr<RIVOzavAttentionState>>& state);
  static int64_t valueFromRIVOzavAttentionStateResponseStatusEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavAttentionStateResponseStatusEnumValue(int64_t value);
  // Returns a typed copy of list 2, whose elements are RIVOzavAttentionState objects.
  std::vector<std::shared_ptr<RIVOzavAttentionState>> state() const {
    return rivozavElements<RIVOzavAttentionState>(listAt(2));
  }
  void setState(const std::vector<std::shared_ptr<RIVOzavAttentionState>>& v) { setListAt(2, rivozavMessageList(v)); }
};

// The classes of this family, for the registry of classes by name.
std::span<const RIVOzavClassDescriptor* const> rivozavBatteryAttentionClasses();
