/*
 * Declares the group and bearer request, record and reply classes whose descriptors are built in
 * the matching .cpp. Requests and records expose each JSON value through RIVOZAV_VALUE_FIELD
 * accessors keyed by slot index. The three replies derive from RIVOzavStatusEnvelope and add
 * static converters for their status enum. They also add typed getters and setters over the record
 * list kept in slot 2. Requests are built by their initWith factories, and replies hand back their
 * records through list getters that filter by class.
 */
#pragma once
// Message objects of the group and bearer models.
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

// group / get_model_groupid.
class RIVOzavGroupGetModelGroupidRequest : public RIVOzavMessage<RIVOzavGroupGetModelGroupidRequest> {
 public:
  // Returns the static descriptor built in the .cpp; the accessors below rely on its fields[]
  // order.
  static const RIVOzavClassDescriptor& descriptor();
  // Arguments fill slots 0 and 1 in order; descriptor() gives their JSON keys.
  static std::shared_ptr<RIVOzavGroupGetModelGroupidRequest> initWithmodel(std::optional<platform::Json> model,
                                                                           std::optional<platform::Json> groupIndex);
  // The third macro argument is the slot index and must equal the field's position in
  // descriptor()'s fields[]; here model is fields[0] and groupIndex is fields[1].
  RIVOZAV_VALUE_FIELD(model, Model, 0)
  RIVOZAV_VALUE_FIELD(groupIndex, GroupIndex, 1)
};

// group / get_number_of_model_groupids.
class RIVOzavGroupGetNumberOfModelGroupidsRequest : public RIVOzavMessage<RIVOzavGroupGetNumberOfModelGroupidsRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavGroupGetNumberOfModelGroupidsRequest> initWithmodel(
      std::optional<platform::Json> model);
  // Only slot 0: the request names the model and nothing else.
  RIVOZAV_VALUE_FIELD(model, Model, 0)
};

// group / set_model_groupid.
class RIVOzavGroupSetModelGroupidRequest : public RIVOzavMessage<RIVOzavGroupSetModelGroupidRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavGroupSetModelGroupidRequest> initWithmodel(std::optional<platform::Json> model,
                                                                           std::optional<platform::Json> groupIndex,
                                                                           std::optional<platform::Json> instance,
                                                                           std::optional<platform::Json> groupId);
  // Slot indices 0 to 3 follow the .cpp order Model, GroupIndex, Instance, GroupID.
  RIVOZAV_VALUE_FIELD(model, Model, 0)
  RIVOZAV_VALUE_FIELD(groupIndex, GroupIndex, 1)
  RIVOZAV_VALUE_FIELD(instance, Instance, 2)
  RIVOZAV_VALUE_FIELD(groupId, GroupId, 3)
};

// One device's model group id.
class RIVOzavGroupModelGroupid : public RIVOzavMessage<RIVOzavGroupModelGroupid> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavGroupModelGroupid> initWithmodel(std::optional<platform::Json> model,
                                                                 std::optional<platform::Json> groupIndex,
                                                                 std::optional<platform::Json> instance,
                                                                 std::optional<platform::Json> groupId,
                                                                 std::optional<platform::Json> deviceId);
  // Slot 4 holds deviceId, the one field this record adds to the set request's four.
  RIVOZAV_VALUE_FIELD(model, Model, 0)
  RIVOZAV_VALUE_FIELD(groupIndex, GroupIndex, 1)
  RIVOZAV_VALUE_FIELD(instance, Instance, 2)
  RIVOZAV_VALUE_FIELD(groupId, GroupId, 3)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 4)
};

// How many group ids one device has for a model.
class RIVOzavGroupNumberOfModelGroupids : public RIVOzavMessage<RIVOzavGroupNumberOfModelGroupids> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavGroupNumberOfModelGroupids> initWithmodel(std::optional<platform::Json> model,
                                                                          std::optional<platform::Json> numGroups,
                                                                          std::optional<platform::Json> deviceId);
  // numGroups is at 1 and deviceId at 2; reusing the indices of RIVOzavGroupModelGroupid here
  // would read the wrong slots.
  RIVOZAV_VALUE_FIELD(model, Model, 0)
  RIVOZAV_VALUE_FIELD(numGroups, NumGroups, 1)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 2)
};

// Reply of group / get_model_groupid and set_model_groupid.
class RIVOzavGroupModelGroupidResponse : public RIVOzavStatusEnvelope<RIVOzavGroupModelGroupidResponse> {
 public:
  // Its descriptor comes from RIVOZAV_ENVELOPE_FIELDS, so fields[0] is the status enum that the
  // static converters below use.
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavGroupModelGroupidResponse> initWithstatus(
      int64_t status, std::optional<platform::Json> statusUrl,
      const std::vector<std::shared_ptr<RIVOzavGroupModelGroupid>>& modelGroupid);
  // Maps the status JSON to its int64 ordinal through the descriptor's fields[0]; the jsonFrom
  // converter goes the other way.
  static int64_t valueFromRIVOzavGroupModelGroupidResponseStatusEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavGroupModelGroupidResponseStatusEnumValue(int64_t value);
  std::vector<std::shared_ptr<RIVOzavGroupModelGroupid>> modelGroupid() const {
    // Returns a new vector on each call. rivozavElements drops any list entry that is not a
    // RIVOzavGroupModelGroupid, so the count can be lower than the stored list's size. The
    // elements themselves are shared through their shared_ptr, not duplicated.
    return rivozavElements<RIVOzavGroupModelGroupid>(listAt(2));
  }
  void setModelGroupid(const std::vector<std::shared_ptr<RIVOzavGroupModelGroupid>>& v) {
    // Replaces the whole list in slot 2. There is no append, so to add a record, read the list,
    // extend it and set it back.
    setListAt(2, rivozavMessageList(v));
  }
};

// Reply of group / get_number_of_model_groupids.
class RIVOzavGroupNumberOfModelGroupidsResponse
    : public RIVOzavStatusEnvelope<RIVOzavGroupNumberOfModelGroupidsResponse> {
 public:
  // Same envelope layout as the model group id reply, with RIVOzavGroupNumberOfModelGroupids
  // records in slot 2.
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavGroupNumberOfModelGroupidsResponse> initWithstatus(
      int64_t status, std::optional<platform::Json> statusUrl,
      const std::vector<std::shared_ptr<RIVOzavGroupNumberOfModelGroupids>>& numberOfModelGroupids);
  static int64_t valueFromRIVOzavGroupNumberOfModelGroupidsResponseStatusEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavGroupNumberOfModelGroupidsResponseStatusEnumValue(int64_t value);
  std::vector<std::shared_ptr<RIVOzavGroupNumberOfModelGroupids>> numberOfModelGroupids() const {
    // Same filter by class over slot 2 as in the reply above.
    return rivozavElements<RIVOzavGroupNumberOfModelGroupids>(listAt(2));
  }
  void setNumberOfModelGroupids(const std::vector<std::shared_ptr<RIVOzavGroupNumberOfModelGroupids>>& v) {
    setListAt(2, rivozavMessageList(v));
  }
};

// bearer / set_state.
class RIVOzavBearerSetStateRequest : public RIVOzavMessage<RIVOzavBearerSetStateRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavBearerSetStateRequest> initWithbearerRelayActive(
      std::optional<platform::Json> bearerRelayActive, std::optional<platform::Json> bearerEnabled,
      std::optional<platform::Json> bearerPromiscuous);
  RIVOZAV_VALUE_FIELD(bearerRelayActive, BearerRelayActive, 0)
  RIVOZAV_VALUE_FIELD(bearerEnabled, BearerEnabled, 1)
  RIVOZAV_VALUE_FIELD(bearerPromiscuous, BearerPromiscuous, 2)
};

// bearer / get_state, without fields.
class RIVOzavBearerGetStateRequest : public RIVOzavMessage<RIVOzavBearerGetStateRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // Builds the object directly with make_shared, since the class has no fields for create to fill.
  static std::shared_ptr<RIVOzavBearerGetStateRequest> initWith() {
    return std::make_shared<RIVOzavBearerGetStateRequest>();
  }
};

// One device's bearer state.
class RIVOzavBearerState : public RIVOzavMessage<RIVOzavBearerState> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavBearerState> initWithbearerRelayActive(std::optional<platform::Json> bearerRelayActive,
                                                                       std::optional<platform::Json> bearerEnabled,
                                                                       std::optional<platform::Json> bearerPromiscuous,
                                                                       std::optional<platform::Json> deviceId);
  // deviceId is slot 3 here, after the three bearer flags that RIVOzavBearerSetStateRequest also
  // holds in slots 0 to 2.
  RIVOZAV_VALUE_FIELD(bearerRelayActive, BearerRelayActive, 0)
  RIVOZAV_VALUE_FIELD(bearerEnabled, BearerEnabled, 1)
  RIVOZAV_VALUE_FIELD(bearerPromiscuous, BearerPromiscuous, 2)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 3)
};

// Reply of bearer / get_state and set_state.
class RIVOzavBearerStateResponse : public RIVOzavStatusEnvelope<RIVOzavBearerStateResponse> {
 public:
  // The reply shape shared by get_state and set_state: status, status URL, and a list of
  // RIVOzavBearerState records in slot 2.
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavBearerStateResponse> initWithstatus(
      int64_t status, std::optional<platform::Json> statusUrl,
      const std::vector<std::shared_ptr<RIVOzavBearerState>>& state);
  static int64_t valueFromRIVOzavBearerStateResponseStatusEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavBearerStateResponseStatusEnumValue(int64_t value);
  std::vector<std::shared_ptr<RIVOzavBearerState>> state() const {
    // Entries not of class RIVOzavBearerState are skipped, as in the other replies.
    return rivozavElements<RIVOzavBearerState>(listAt(2));
  }
  // Writes slot 2 only, leaving the status and status URL slots as they were.
  void setState(const std::vector<std::shared_ptr<RIVOzavBearerState>>& v) { setListAt(2, rivozavMessageList(v)); }
};

// The classes of this family, for the registry of classes by name.
std::span<const RIVOzavClassDescriptor* const> rivozavGroupBearerClasses();
