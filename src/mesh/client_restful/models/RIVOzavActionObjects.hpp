#pragma once
// Message objects of the action model: reading, deleting and storing
// actions, and the replies. Action ids travel zero-based.
//
// Plain records without locks, used by one thread at a time; their
// descriptors and name tables are constant and shared by every thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <chrono>
#include "mesh/client_restful/models/RIVOzavBaseObject.hpp"
#include "mesh/client_restful/models/RIVOzavErrorResponse.hpp"

// The fields that the classes below share, in the same order.
template <typename T>
class RIVOzavStoredActionFields : public RIVOzavMessage<T> {
 public:
  // The designated initialiser of the classes that have no further field.
  static std::shared_ptr<T> initWithdeviceId(std::optional<platform::Json> deviceId,
                                             std::optional<platform::Json> actionId, RIVOzavBaseObject::Slot action,
                                             std::optional<platform::Json> startTime,
                                             std::optional<platform::Json> repeatInterval,
                                             std::optional<platform::Json> numRepeats, int64_t timeType) {
    return RIVOzavMessage<T>::create({RIVOzavMessage<T>::value(std::move(deviceId)),
                                      RIVOzavMessage<T>::value(std::move(actionId)), std::move(action),
                                      RIVOzavMessage<T>::value(std::move(startTime)),
                                      RIVOzavMessage<T>::value(std::move(repeatInterval)),
                                      RIVOzavMessage<T>::value(std::move(numRepeats)), timeType});
  }
  const platform::Json* deviceId() const { return this->valueAt(0); }
  void setDeviceId(std::optional<platform::Json> v) { this->setValueAt(0, std::move(v)); }
  const platform::Json* actionId() const { return this->valueAt(1); }
  void setActionId(std::optional<platform::Json> v) { this->setValueAt(1, std::move(v)); }
  // A message object, or the JSON value as stored.
  const RIVOzavBaseObject::Slot& action() const { return this->slot(2); }
  RIVOzavMessagePtr actionObject() const {
    const auto* object = std::get_if<RIVOzavMessagePtr>(&this->slot(2));
    return object ? *object : nullptr;
  }
  void setAction(RIVOzavBaseObject::Slot v) { this->setSlot(2, std::move(v)); }
  const platform::Json* startTime() const { return this->valueAt(3); }
  void setStartTime(std::optional<platform::Json> v) { this->setValueAt(3, std::move(v)); }
  const platform::Json* repeatInterval() const { return this->valueAt(4); }
  void setRepeatInterval(std::optional<platform::Json> v) { this->setValueAt(4, std::move(v)); }
  const platform::Json* numRepeats() const { return this->valueAt(5); }
  void setNumRepeats(std::optional<platform::Json> v) { this->setValueAt(5, std::move(v)); }
  int64_t timeType() const { return this->ordinalAt(6); }
  void setTimeType(int64_t v) { this->setOrdinalAt(6, v); }
};

// action / get: the zero-based slot of the action to read.
class RIVOzavActionGetRequest : public RIVOzavMessage<RIVOzavActionGetRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavActionGetRequest> initWithactionId(std::optional<platform::Json> actionId);
  RIVOZAV_VALUE_FIELD(actionId, ActionId, 0)
};

// action / delete: the mask of the actions to delete.
class RIVOzavActionDeleteRequest : public RIVOzavMessage<RIVOzavActionDeleteRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavActionDeleteRequest> initWithactionIDs(std::optional<platform::Json> actionIDs);
  RIVOZAV_VALUE_FIELD(actionIDs, ActionIDs, 0)
};

// action / get_action_status, without fields.
class RIVOzavActionGetActionStatusRequest : public RIVOzavMessage<RIVOzavActionGetActionStatusRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavActionGetActionStatusRequest> initWith() {
    return std::make_shared<RIVOzavActionGetActionStatusRequest>();
  }
};

// One device's stored action ids (a mask) and capacity.
class RIVOzavActionActionStatus : public RIVOzavMessage<RIVOzavActionActionStatus> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavActionActionStatus> initWithactionIDs(std::optional<platform::Json> actionIDs,
                                                                      std::optional<platform::Json> maxActionsSupported,
                                                                      std::optional<platform::Json> deviceId);
  RIVOZAV_VALUE_FIELD(actionIDs, ActionIDs, 0)
  RIVOZAV_VALUE_FIELD(maxActionsSupported, MaxActionsSupported, 1)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 2)
};

// Reply of action / get_action_status.
class RIVOzavActionActionStatusResponse : public RIVOzavStatusEnvelope<RIVOzavActionActionStatusResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavActionActionStatusResponse> initWithstatus(
      int64_t status, std::optional<platform::Json> statusUrl,
      const std::vector<std::shared_ptr<RIVOzavActionActionStatus>>& actionStatus);
  static int64_t valueFromRIVOzavActionActionStatusResponseStatusEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavActionActionStatusResponseStatusEnumValue(int64_t value);
  std::vector<std::shared_ptr<RIVOzavActionActionStatus>> actionStatus() const {
    return rivozavElements<RIVOzavActionActionStatus>(listAt(2));
  }
  void setActionStatus(const std::vector<std::shared_ptr<RIVOzavActionActionStatus>>& v) {
    setListAt(2, rivozavMessageList(v));
  }
};

// The zero-based slot under which a device stored an action.
class RIVOzavActionSetActionAck : public RIVOzavMessage<RIVOzavActionSetActionAck> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavActionSetActionAck> initWithactionId(std::optional<platform::Json> actionId);
  RIVOZAV_VALUE_FIELD(actionId, ActionId, 0)
};

// Reply of action / set_action.
class RIVOzavActionSetActionAckResponse : public RIVOzavStatusEnvelope<RIVOzavActionSetActionAckResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavActionSetActionAckResponse> initWithstatus(
      int64_t status, std::optional<platform::Json> statusUrl,
      const std::vector<std::shared_ptr<RIVOzavActionSetActionAck>>& setActionAck);
  static int64_t valueFromRIVOzavActionSetActionAckResponseStatusEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavActionSetActionAckResponseStatusEnumValue(int64_t value);
  std::vector<std::shared_ptr<RIVOzavActionSetActionAck>> setActionAck() const {
    return rivozavElements<RIVOzavActionSetActionAck>(listAt(2));
  }
  void setSetActionAck(const std::vector<std::shared_ptr<RIVOzavActionSetActionAck>>& v) {
    setListAt(2, rivozavMessageList(v));
  }
};

// One device's mask of deleted actions.
class RIVOzavActionDeleteAck : public RIVOzavMessage<RIVOzavActionDeleteAck> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavActionDeleteAck> initWithactionIDs(std::optional<platform::Json> actionIDs,
                                                                   std::optional<platform::Json> deviceId);
  RIVOZAV_VALUE_FIELD(actionIDs, ActionIDs, 0)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 1)
};

// Reply of action / delete.
class RIVOzavActionDeleteAckResponse : public RIVOzavStatusEnvelope<RIVOzavActionDeleteAckResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavActionDeleteAckResponse> initWithstatus(
      int64_t status, std::optional<platform::Json> statusUrl,
      const std::vector<std::shared_ptr<RIVOzavActionDeleteAck>>& deleteAck);
  static int64_t valueFromRIVOzavActionDeleteAckResponseStatusEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavActionDeleteAckResponseStatusEnumValue(int64_t value);
  std::vector<std::shared_ptr<RIVOzavActionDeleteAck>> deleteAck() const {
    return rivozavElements<RIVOzavActionDeleteAck>(listAt(2));
  }
  void setDeleteAck(const std::vector<std::shared_ptr<RIVOzavActionDeleteAck>>& v) {
    setListAt(2, rivozavMessageList(v));
  }
};

// action / set_action. "Action" is the stored message: the mesh action's
// parameter dictionary, written unchanged, or a message object, written
// with its own names; a JSON object read into it stays a dictionary. The
// body goes whole, names included. "TimeType": 0 "ABSOLUTE_NO_REPEAT",
// 1 "ABSOLUTE_REPEAT", 2 "RELATIVE_NO_REPEAT", 3 "RELATIVE_REPEAT".
class RIVOzavActionSetActionRequest : public RIVOzavStoredActionFields<RIVOzavActionSetActionRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  using RIVOzavStoredActionFields<RIVOzavActionSetActionRequest>::initWithdeviceId;
  static int64_t valueFromRIVOzavActionSetActionRequestTimeTypeEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavActionSetActionRequestTimeTypeEnumValue(int64_t value);
};

// One stored action read back, with the keys of the set-action request. A
// JSON object in any field becomes the request object that its "modelname"
// and "messagename" name; an element whose "Action" gives none, or
// whose nested objects cannot name their message, is refused.
class RIVOzavActionGetActionAck : public RIVOzavStoredActionFields<RIVOzavActionGetActionAck> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  using RIVOzavStoredActionFields<RIVOzavActionGetActionAck>::initWithdeviceId;
  static int64_t valueFromRIVOzavActionGetActionAckTimeTypeEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavActionGetActionAckTimeTypeEnumValue(int64_t value);
};

// Reply of action / get.
class RIVOzavActionGetActionAckResponse : public RIVOzavStatusEnvelope<RIVOzavActionGetActionAckResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavActionGetActionAckResponse> initWithstatus(
      int64_t status, std::optional<platform::Json> statusUrl,
      const std::vector<std::shared_ptr<RIVOzavActionGetActionAck>>& setAction);
  static int64_t valueFromRIVOzavActionGetActionAckResponseStatusEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavActionGetActionAckResponseStatusEnumValue(int64_t value);
  std::vector<std::shared_ptr<RIVOzavActionGetActionAck>> setAction() const {
    return rivozavElements<RIVOzavActionGetActionAck>(listAt(2));
  }
  void setSetAction(const std::vector<std::shared_ptr<RIVOzavActionGetActionAck>>& v) {
    setListAt(2, rivozavMessageList(v));
  }
};

// The wire forms of the action model's numbers: action ids 1 to 32 travel
// as 0 to 31, a set of ids as a mask with bit n - 1 for id n, an absolute
// trigger time as whole seconds since 2015-01-01 00:00:00 UTC.
struct RIVOzavActionWire {
  static constexpr int kFirstActionId = 1;
  static constexpr int kLastActionId = 32;
  // The zero-based slot of an action id; nothing outside 1 to 32.
  static std::optional<int64_t> slotOfActionId(int64_t actionId);
  // The mask of the ids; nothing when one lies outside 1 to 32.
  static std::optional<uint32_t> maskOfActionIds(std::span<const int64_t> actionIds);
  // Whole seconds from 2015-01-01 00:00:00 UTC to `when`, the fraction dropped.
  static int64_t secondsSince2015(std::chrono::system_clock::time_point when);
  // 0 or 1 for an absolute trigger time, 2 or 3 for a relative one; the
  // higher value when the action recurs.
  static int64_t timeType(bool absolute, int64_t recurringSeconds);
};

// The classes of this family, for the registry of classes by name.
std::span<const RIVOzavClassDescriptor* const> rivozavActionClasses();
