/*
 * Declares the message records of the tuning and ping models: requests, per-device reply items,
 * and reply envelopes that carry a status and a list of those items. Every accessor reads or
 * writes a numbered slot of the underlying RIVOzavMessage, so a field's index, its position in the
 * initialiser and the class descriptor must all agree. RIVOzavTuningFields uses the derived class
 * as a template argument to give two classes the same six fields in slots 0–5, and each of them
 * adds one field at slot 6. Each reply envelope derives from RIVOzavStatusEnvelope and keeps its
 * item list at slot 2. rivozavTuningPingClasses exposes the descriptors so the classes can be
 * found by name.
 */
#pragma once
// Message objects of the tuning and ping models.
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
class RIVOzavTuningFields : public RIVOzavMessage<T> {
 public:
  // The designated initialiser of the classes that have no further field.
  static std::shared_ptr<T> initWithnumeratorHighTrafficNeighRatio(
      std::optional<platform::Json> numeratorHighTrafficNeighRatio,
      std::optional<platform::Json> numeratorNormalTrafficNeighRatio,
      std::optional<platform::Json> denominatorTrafficNeighRatio, std::optional<platform::Json> normalGoalValue,
      std::optional<platform::Json> highGoalValue, std::optional<platform::Json> currentScanDutyCycle) {
    // The position of each value in this list is its slot index, which is why the getters below
    // read 0 to 5 in the same order. In the two subclasses, their own seven-argument initialiser
    // of the same name hides this six-argument one, as C++ name lookup stops at the derived class.
    // This one is then reachable only through the qualified base name, and it leaves slot 6 unset.
    return RIVOzavMessage<T>::create({RIVOzavMessage<T>::value(std::move(numeratorHighTrafficNeighRatio)),
                                      RIVOzavMessage<T>::value(std::move(numeratorNormalTrafficNeighRatio)),
                                      RIVOzavMessage<T>::value(std::move(denominatorTrafficNeighRatio)),
                                      RIVOzavMessage<T>::value(std::move(normalGoalValue)),
                                      RIVOzavMessage<T>::value(std::move(highGoalValue)),
                                      RIVOzavMessage<T>::value(std::move(currentScanDutyCycle))});
  }
  // Each getter and setter pair addresses a fixed slot. Renumbering one means also reordering the
  // create list above, because both address the same storage.
  const platform::Json* numeratorHighTrafficNeighRatio() const { return this->valueAt(0); }
  void setNumeratorHighTrafficNeighRatio(std::optional<platform::Json> v) { this->setValueAt(0, std::move(v)); }
  const platform::Json* numeratorNormalTrafficNeighRatio() const { return this->valueAt(1); }
  void setNumeratorNormalTrafficNeighRatio(std::optional<platform::Json> v) { this->setValueAt(1, std::move(v)); }
  const platform::Json* denominatorTrafficNeighRatio() const { return this->valueAt(2); }
  void setDenominatorTrafficNeighRatio(std::optional<platform::Json> v) { this->setValueAt(2, std::move(v)); }
  const platform::Json* normalGoalValue() const { return this->valueAt(3); }
  void setNormalGoalValue(std::optional<platform::Json> v) { this->setValueAt(3, std::move(v)); }
  const platform::Json* highGoalValue() const { return this->valueAt(4); }
  void setHighGoalValue(std::optional<platform::Json> v) { this->setValueAt(4, std::move(v)); }
  const platform::Json* currentScanDutyCycle() const { return this->valueAt(5); }
  void setCurrentScanDutyCycle(std::optional<platform::Json> v) { this->setValueAt(5, std::move(v)); }
};

// tuning / set_config; "AckRequest" travels as "False" (0) or "True" (1),
// anything else is refused.
class RIVOzavTuningSetConfigRequest : public RIVOzavTuningFields<RIVOzavTuningSetConfigRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // Takes the enum field as a plain integer rather than JSON. The integer is stored at slot 6
  // after the six shared values.
  static std::shared_ptr<RIVOzavTuningSetConfigRequest> initWithnumeratorHighTrafficNeighRatio(
      std::optional<platform::Json> numeratorHighTrafficNeighRatio,
      std::optional<platform::Json> numeratorNormalTrafficNeighRatio,
      std::optional<platform::Json> denominatorTrafficNeighRatio, std::optional<platform::Json> normalGoalValue,
      std::optional<platform::Json> highGoalValue, std::optional<platform::Json> currentScanDutyCycle,
      int64_t ackRequest);
  // These two convert in opposite directions between the wire form of AckRequest and its integer
  // value, one for reading and one for writing.
  static int64_t valueFromRIVOzavTuningSetConfigRequestAckRequestEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavTuningSetConfigRequestAckRequestEnumValue(int64_t value);
  // Slot 6 is the first one after the six that RIVOzavTuningFields occupies. A new shared field
  // would collide with it.
  RIVOZAV_ENUM_FIELD(ackRequest, AckRequest, 6)
};

// One device's acknowledged tuning configuration.
class RIVOzavTuningAckConfig : public RIVOzavTuningFields<RIVOzavTuningAckConfig> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavTuningAckConfig> initWithnumeratorHighTrafficNeighRatio(
      std::optional<platform::Json> numeratorHighTrafficNeighRatio,
      std::optional<platform::Json> numeratorNormalTrafficNeighRatio,
      std::optional<platform::Json> denominatorTrafficNeighRatio, std::optional<platform::Json> normalGoalValue,
      std::optional<platform::Json> highGoalValue, std::optional<platform::Json> currentScanDutyCycle,
      std::optional<platform::Json> deviceId);
  // Same slot 6 as AckRequest in the sibling class, but held as raw JSON rather than through an
  // enum conversion.
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 6)
};

// Reply of tuning / set_config.
class RIVOzavTuningAckConfigResponse : public RIVOzavStatusEnvelope<RIVOzavTuningAckConfigResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // Status is an integer enum converted by the pair of functions below. The list becomes the
  // slot-2 element list.
  static std::shared_ptr<RIVOzavTuningAckConfigResponse> initWithstatus(
      int64_t status, std::optional<platform::Json> statusUrl,
      const std::vector<std::shared_ptr<RIVOzavTuningAckConfig>>& ackConfig);
  static int64_t valueFromRIVOzavTuningAckConfigResponseStatusEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavTuningAckConfigResponseStatusEnumValue(int64_t value);
  // Builds a new vector from the list at slot 2 on each call. Adding or removing entries in the
  // returned vector does not change the stored list, so use setAckConfig to store a new list.
  std::vector<std::shared_ptr<RIVOzavTuningAckConfig>> ackConfig() const {
    return rivozavElements<RIVOzavTuningAckConfig>(listAt(2));
  }
  // Replaces the whole slot-2 list. There is no per-element append.
  void setAckConfig(const std::vector<std::shared_ptr<RIVOzavTuningAckConfig>>& v) {
    setListAt(2, rivozavMessageList(v));
  }
};

// tuning / get_stats: the missing reply parts, one number per octet.
class RIVOzavTuningGetStatsRequest : public RIVOzavMessage<RIVOzavTuningGetStatsRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavTuningGetStatsRequest> initWithmissingReplyParts(
      std::optional<platform::Json> missingReplyParts);
  // The only field, so it takes slot 0.
  RIVOZAV_VALUE_FIELD(missingReplyParts, MissingReplyParts, 0)
};

// One part of a device's neighbour statistics.
class RIVOzavTuningStats : public RIVOzavMessage<RIVOzavTuningStats> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavTuningStats> initWithpartNumber(
      std::optional<platform::Json> partNumber, std::optional<platform::Json> neighbourId1,
      std::optional<platform::Json> neighbourRate1, std::optional<platform::Json> neighbourRssi1,
      std::optional<platform::Json> neighbourId2, std::optional<platform::Json> neighbourRate2,
      std::optional<platform::Json> neighbourRssi2, std::optional<platform::Json> deviceId);
  // One part holds two neighbour entries of three fields each, in slots 1–3 and 4–6. The part
  // number comes first and the device id last, at slot 7.
  RIVOZAV_VALUE_FIELD(partNumber, PartNumber, 0)
  RIVOZAV_VALUE_FIELD(neighbourId1, NeighbourId1, 1)
  RIVOZAV_VALUE_FIELD(neighbourRate1, NeighbourRate1, 2)
  RIVOZAV_VALUE_FIELD(neighbourRssi1, NeighbourRssi1, 3)
  RIVOZAV_VALUE_FIELD(neighbourId2, NeighbourId2, 4)
  RIVOZAV_VALUE_FIELD(neighbourRate2, NeighbourRate2, 5)
  RIVOZAV_VALUE_FIELD(neighbourRssi2, NeighbourRssi2, 6)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 7)
};

// Reply of tuning / get_stats.
class RIVOzavTuningStatsResponse : public RIVOzavStatusEnvelope<RIVOzavTuningStatsResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavTuningStatsResponse> initWithstatus(
      int64_t status, std::optional<platform::Json> statusUrl,
      const std::vector<std::shared_ptr<RIVOzavTuningStats>>& stats);
  static int64_t valueFromRIVOzavTuningStatsResponseStatusEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavTuningStatsResponseStatusEnumValue(int64_t value);
  // A new vector on each call, as with ackConfig. Store changes through setStats.
  std::vector<std::shared_ptr<RIVOzavTuningStats>> stats() const {
    return rivozavElements<RIVOzavTuningStats>(listAt(2));
  }
  // Replaces the slot-2 list in one step.
  void setStats(const std::vector<std::shared_ptr<RIVOzavTuningStats>>& v) { setListAt(2, rivozavMessageList(v)); }
};

// ping / request; the response TTL as "RspTTL".
class RIVOzavPingRequestRequest : public RIVOzavMessage<RIVOzavPingRequestRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavPingRequestRequest> initWitharbitraryData(std::optional<platform::Json> arbitraryData,
                                                                          std::optional<platform::Json> rspTTl);
  // Slot 1, after the opaque data at slot 0.
  RIVOZAV_VALUE_FIELD(arbitraryData, ArbitraryData, 0)
  RIVOZAV_VALUE_FIELD(rspTTl, RspTTl, 1)
};

// One device's ping reply.
class RIVOzavPingResponse : public RIVOzavMessage<RIVOzavPingResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavPingResponse> initWitharbitraryData(std::optional<platform::Json> arbitraryData,
                                                                    std::optional<platform::Json> tTLAtRx,
                                                                    std::optional<platform::Json> rSSIAtRx,
                                                                    std::optional<platform::Json> deviceId);
  // Four slots, 0–3, matching the initialiser's argument order.
  RIVOZAV_VALUE_FIELD(arbitraryData, ArbitraryData, 0)
  RIVOZAV_VALUE_FIELD(tTLAtRx, TTLAtRx, 1)
  RIVOZAV_VALUE_FIELD(rSSIAtRx, RSSIAtRx, 2)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 3)
};

// Reply of ping / request.
class RIVOzavPingResponseResponse : public RIVOzavStatusEnvelope<RIVOzavPingResponseResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavPingResponseResponse> initWithstatus(
      int64_t status, std::optional<platform::Json> statusUrl,
      const std::vector<std::shared_ptr<RIVOzavPingResponse>>& response);
  static int64_t valueFromRIVOzavPingResponseResponseStatusEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavPingResponseResponseStatusEnumValue(int64_t value);
  // Same slot-2 list pattern as the other envelopes. The returned vector is a new one, and
  // setResponse replaces the stored list.
  std::vector<std::shared_ptr<RIVOzavPingResponse>> response() const {
    return rivozavElements<RIVOzavPingResponse>(listAt(2));
  }
  void setResponse(const std::vector<std::shared_ptr<RIVOzavPingResponse>>& v) { setListAt(2, rivozavMessageList(v)); }
};

// The classes of this family, for the registry of classes by name.
std::span<const RIVOzavClassDescriptor* const> rivozavTuningPingClasses();
