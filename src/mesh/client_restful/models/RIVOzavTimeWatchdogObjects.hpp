/*
 * Declares the ten time and watchdog message classes: four requests, three per-device elements and
 * three reply envelopes. Each class derives from a template instantiated on itself and exposes a
 * static descriptor() defined in the source file. Each class reads and writes its fields through
 * accessor macros whose last argument is the slot index in that descriptor's field table. Reply
 * envelopes store their per-device list in slot 2 and convert it to and from typed vectors on
 * every get and set. rivozavTimeWatchdogClasses returns all ten descriptors for registration.
 */
#pragma once
// Message objects of the time and watchdog models.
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

// time / get_state, without fields.
class RIVOzavTimeGetStateRequest : public RIVOzavMessage<RIVOzavTimeGetStateRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // Builds the object with std::make_shared rather than create(), and sets no field values.
  static std::shared_ptr<RIVOzavTimeGetStateRequest> initWith() {
    return std::make_shared<RIVOzavTimeGetStateRequest>();
  }
};

// time / set_state.
class RIVOzavTimeSetStateRequest : public RIVOzavMessage<RIVOzavTimeSetStateRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavTimeSetStateRequest> initWithinterval(std::optional<platform::Json> interval);
  // Slot 0 must stay the "interval" entry of the descriptor's field table.
  RIVOZAV_VALUE_FIELD(interval, Interval, 0)
};

// One device's time interval.
class RIVOzavTimeState : public RIVOzavMessage<RIVOzavTimeState> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavTimeState> initWithinterval(std::optional<platform::Json> interval,
                                                            std::optional<platform::Json> deviceId);
  // Slots 0 and 1 follow the order interval, deviceId, which initWithinterval also uses.
  RIVOZAV_VALUE_FIELD(interval, Interval, 0)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 1)
};

// Reply of time / get_state and set_state.
class RIVOzavTimeStateResponse : public RIVOzavStatusEnvelope<RIVOzavTimeStateResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // status is an ordinal of the status enum; a JSON status can be turned into one with the
  // converter below.
  static std::shared_ptr<RIVOzavTimeStateResponse> initWithstatus(
      int64_t status, std::optional<platform::Json> statusUrl,
      const std::vector<std::shared_ptr<RIVOzavTimeState>>& state);
  // Both status converters work on descriptor field 0, the envelope's status.
  static int64_t valueFromRIVOzavTimeStateResponseStatusEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavTimeStateResponseStatusEnumValue(int64_t value);
  // Returns a new vector built from slot 2 on each call. Adding or removing its entries leaves the
  // reply unchanged; setState replaces the list.
  std::vector<std::shared_ptr<RIVOzavTimeState>> state() const { return rivozavElements<RIVOzavTimeState>(listAt(2)); }
  // Replaces the whole slot-2 list with the given elements.
  void setState(const std::vector<std::shared_ptr<RIVOzavTimeState>>& v) { setListAt(2, rivozavMessageList(v)); }
};

// watchdog / set_interval.
class RIVOzavWatchdogSetIntervalRequest : public RIVOzavMessage<RIVOzavWatchdogSetIntervalRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavWatchdogSetIntervalRequest> initWithinterval(
      std::optional<platform::Json> interval, std::optional<platform::Json> activeAfterTime);
  // Puts interval in slot 0 and activeAfterTime in slot 1, as in the factory's argument order.
  RIVOZAV_VALUE_FIELD(interval, Interval, 0)
  RIVOZAV_VALUE_FIELD(activeAfterTime, ActiveAfterTime, 1)
};

// watchdog / message: the random data one number per octet.
class RIVOzavWatchdogMessageRequest : public RIVOzavMessage<RIVOzavWatchdogMessageRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavWatchdogMessageRequest> initWithrspSize(std::optional<platform::Json> rspSize,
                                                                        std::optional<platform::Json> randomData);
  // Puts rspSize at slot 0 and randomData at slot 1; both are JSON values.
  RIVOZAV_VALUE_FIELD(rspSize, RspSize, 0)
  RIVOZAV_VALUE_FIELD(randomData, RandomData, 1)
};

// One device's watchdog interval, kept as received.
class RIVOzavWatchdogInterval : public RIVOzavMessage<RIVOzavWatchdogInterval> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavWatchdogInterval> initWithinterval(std::optional<platform::Json> interval,
                                                                   std::optional<platform::Json> activeAfterTime,
                                                                   std::optional<platform::Json> deviceId);
  // deviceId comes last, at slot 2, after the two fields shared with the set_interval request.
  RIVOZAV_VALUE_FIELD(interval, Interval, 0)
  RIVOZAV_VALUE_FIELD(activeAfterTime, ActiveAfterTime, 1)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 2)
};

// One device's reply to the watchdog message.
class RIVOzavWatchdogMessage : public RIVOzavMessage<RIVOzavWatchdogMessage> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavWatchdogMessage> initWithrspSize(std::optional<platform::Json> rspSize,
                                                                 std::optional<platform::Json> randomData,
                                                                 std::optional<platform::Json> deviceId);
  // Uses the same layout as the message request, with deviceId added at slot 2.
  RIVOZAV_VALUE_FIELD(rspSize, RspSize, 0)
  RIVOZAV_VALUE_FIELD(randomData, RandomData, 1)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 2)
};

// Reply of watchdog / set_interval.
class RIVOzavWatchdogIntervalResponse : public RIVOzavStatusEnvelope<RIVOzavWatchdogIntervalResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavWatchdogIntervalResponse> initWithstatus(
      int64_t status, std::optional<platform::Json> statusUrl,
      const std::vector<std::shared_ptr<RIVOzavWatchdogInterval>>& interval);
  // These are the status converters for this reply; both read field 0.
  static int64_t valueFromRIVOzavWatchdogIntervalResponseStatusEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavWatchdogIntervalResponseStatusEnumValue(int64_t value);
  // Rebuilds the vector from slot 2 on each call, like state() in the time reply.
  std::vector<std::shared_ptr<RIVOzavWatchdogInterval>> interval() const {
    return rivozavElements<RIVOzavWatchdogInterval>(listAt(2));
  }
  void setInterval(const std::vector<std::shared_ptr<RIVOzavWatchdogInterval>>& v) {
    setListAt(2, rivozavMessageList(v));
  }
};

// Reply of watchdog / message.
class RIVOzavWatchdogMessageResponse : public RIVOzavStatusEnvelope<RIVOzavWatchdogMessageResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavWatchdogMessageResponse> initWithstatus(
      int64_t status, std::optional<platform::Json> statusUrl,
      const std::vector<std::shared_ptr<RIVOzavWatchdogMessage>>& message);
  static int64_t valueFromRIVOzavWatchdogMessageResponseStatusEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavWatchdogMessageResponseStatusEnumValue(int64_t value);
  // Uses the same slot-2 list conversion as the other two replies.
  std::vector<std::shared_ptr<RIVOzavWatchdogMessage>> message() const {
    return rivozavElements<RIVOzavWatchdogMessage>(listAt(2));
  }
  void setMessage(const std::vector<std::shared_ptr<RIVOzavWatchdogMessage>>& v) {
    setListAt(2, rivozavMessageList(v));
  }
};

// The classes of this family, for the registry of classes by name.
std::span<const RIVOzavClassDescriptor* const> rivozavTimeWatchdogClasses();
