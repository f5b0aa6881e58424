/*
 * Declares the asset and data message classes on top of RIVOzavMessage. RIVOzavAssetFields is a
 * CRTP base that gives set_state and state the same six value fields at slots 0 to 5, and
 * RIVOzavAssetState adds deviceId at slot 6. Getters return a pointer into a slot, which is null
 * when the slot holds no JSON. Setters take an optional and clear the slot when it is empty. Every
 * slot index used here must match the field order of the descriptors built in the .cpp.
 */
#pragma once
// Message objects of the asset and data models.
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

// The fields that the classes below share, in the same order.
template <typename T>
class RIVOzavAssetFields : public RIVOzavMessage<T> {
 public:
  // The designated initialiser of the classes that have no further field.
  static std::shared_ptr<T> initWithinterval(std::optional<platform::Json> interval,
                                             std::optional<platform::Json> sideEffects,
                                             std::optional<platform::Json> toDestinationId,
                                             std::optional<platform::Json> txPower,
                                             std::optional<platform::Json> numAnnounces,
                                             std::optional<platform::Json> announceInterval) {
    // The calls are qualified because names from the dependent base RIVOzavMessage<T> are not
    // found by unqualified lookup. The arguments fill slots 0 to 5 in descriptor order.
    return RIVOzavMessage<T>::create(
        {RIVOzavMessage<T>::value(std::move(interval)), RIVOzavMessage<T>::value(std::move(sideEffects)),
         RIVOzavMessage<T>::value(std::move(toDestinationId)), RIVOzavMessage<T>::value(std::move(txPower)),
         RIVOzavMessage<T>::value(std::move(numAnnounces)), RIVOzavMessage<T>::value(std::move(announceInterval))});
  }
  // valueAt gives null when the slot is empty, holds a non-JSON kind, or lies past the stored
  // slots.
  const platform::Json* interval() const { return this->valueAt(0); }
  // Passing nullopt stores an empty slot, so interval() then returns null. Setting a slot grows
  // the slot vector to at least the field count.
  void setInterval(std::optional<platform::Json> v) { this->setValueAt(0, std::move(v)); }
  const platform::Json* sideEffects() const { return this->valueAt(1); }
  void setSideEffects(std::optional<platform::Json> v) { this->setValueAt(1, std::move(v)); }
  const platform::Json* toDestinationId() const { return this->valueAt(2); }
  void setToDestinationId(std::optional<platform::Json> v) { this->setValueAt(2, std::move(v)); }
  const platform::Json* txPower() const { return this->valueAt(3); }
  void setTxPower(std::optional<platform::Json> v) { this->setValueAt(3, std::move(v)); }
  const platform::Json* numAnnounces() const { return this->valueAt(4); }
  void setNumAnnounces(std::optional<platform::Json> v) { this->setValueAt(4, std::move(v)); }
  const platform::Json* announceInterval() const { return this->valueAt(5); }
  void setAnnounceInterval(std::optional<platform::Json> v) { this->setValueAt(5, std::move(v)); }
};

// asset / set_state.
class RIVOzavAssetSetStateRequest : public RIVOzavAssetFields<RIVOzavAssetSetStateRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  using RIVOzavAssetFields<RIVOzavAssetSetStateRequest>::initWithinterval;
};

// asset / get_state, without fields.
class RIVOzavAssetGetStateRequest : public RIVOzavMessage<RIVOzavAssetGetStateRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavAssetGetStateRequest> initWith() {
    // make_shared bypasses create, so the object has no slots, which matches a descriptor without
    // fields.
    return std::make_shared<RIVOzavAssetGetStateRequest>();
  }
};

// One asset's state.
class RIVOzavAssetState : public RIVOzavAssetFields<RIVOzavAssetState> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // This hides the inherited six-argument initialiser. The seven-argument version stores deviceId
  // as the seventh slot.
  static std::shared_ptr<RIVOzavAssetState> initWithinterval(std::optional<platform::Json> interval,
                                                             std::optional<platform::Json> sideEffects,
                                                             std::optional<platform::Json> toDestinationId,
                                                             std::optional<platform::Json> txPower,
                                                             std::optional<platform::Json> numAnnounces,
                                                             std::optional<platform::Json> announceInterval,
                                                             std::optional<platform::Json> deviceId);
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 6)
};

// Reply of asset / get_state and set_state.
class RIVOzavAssetStateResponse : public RIVOzavStatusEnvelope<RIVOzavAssetStateResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // statusUrl fills slot 1 and the state list fills slot 2.
  static std::shared_ptr<RIVOzavAssetStateResponse> initWithstatus(
      int64_t status, std::optional<platform::Json> statusUrl,
      const std::vector<std::shared_ptr<RIVOzavAssetState>>& state);
  // Gives -1 when "status" is absent, null or unreadable.
  static int64_t valueFromRIVOzavAssetStateResponseStatusEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavAssetStateResponseStatusEnumValue(int64_t value);
  std::vector<std::shared_ptr<RIVOzavAssetState>> state() const {
    // When slot 2 holds no list, listAt yields a shared empty list, so this returns an empty
    // vector. Each call returns a fresh vector.
    return rivozavElements<RIVOzavAssetState>(listAt(2));
  }
  // The whole list is replaced, not merged.
  void setState(const std::vector<std::shared_ptr<RIVOzavAssetState>>& v) { setListAt(2, rivozavMessageList(v)); }
};

// The data model's send: one number per octet, kept as received.
class RIVOzavDataSendRequest : public RIVOzavMessage<RIVOzavDataSendRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavDataSendRequest> initWithdataOctets(std::optional<platform::Json> dataOctets);
  // The octets are kept as one untyped JSON value in slot 0.
  RIVOZAV_VALUE_FIELD(dataOctets, DataOctets, 0)
};

// Reply of the data send: "status" with "Pending" 0 and "Completed" 1 only,
// and no payload list.
class RIVOzavDataReceivedResponse : public RIVOzavMessage<RIVOzavDataReceivedResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // The status ordinal goes to slot 0 and the link to slot 1.
  static std::shared_ptr<RIVOzavDataReceivedResponse> initWithstatus(int64_t status,
                                                                     std::optional<platform::Json> statusUrl);
  static int64_t valueFromRIVOzavDataReceivedResponseStatusEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavDataReceivedResponseStatusEnumValue(int64_t value);
  // The status is kept as an ordinal, which reads as 0 when the slot holds none.
  RIVOZAV_ENUM_FIELD(status, Status, 0)
  RIVOZAV_VALUE_FIELD(statusUrl, StatusUrl, 1)
};

// The data model's response link.
class RIVOzavDataResponseLink : public RIVOzavMessage<RIVOzavDataResponseLink> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavDataResponseLink> initWithstatusUrl(std::optional<platform::Json> statusUrl);
  // The link is the only field, at slot 0.
  RIVOZAV_VALUE_FIELD(statusUrl, StatusUrl, 0)
};

// The classes of this family, for the registry of classes by name.
std::span<const RIVOzavClassDescriptor* const> rivozavAssetDataClasses();
