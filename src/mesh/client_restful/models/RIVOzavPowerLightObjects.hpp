/*
 * Each message is a class deriving from RIVOzavMessage or RIVOzavStatusEnvelope, with itself as
 * the template argument. Each class has a static descriptor and an initWith factory whose
 * parameters fill the field slots in order: the factory's n-th parameter lands in the slot
 * numbered n in the field macros. Requests without fields build themselves directly with
 * make_shared. Each reply envelope takes a status and a status URL and keeps its records as a list
 * in slot 2, read through rivozavElements and written through rivozavMessageList. Each enumerated
 * field pairs a JSON-to-index converter with its reverse.
 */
#pragma once
// Message objects of the light and power models: the requests, one light's
// state, one light's white level, one device's power state and their reply
// envelopes.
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

// light / set_level.
class RIVOzavLightSetLevelRequest : public RIVOzavMessage<RIVOzavLightSetLevelRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // The level arrives as optional JSON, so a caller may leave it out by passing std::nullopt.
  static std::shared_ptr<RIVOzavLightSetLevelRequest> initWithlevel(std::optional<platform::Json> level);
  // Slot 0 matches the factory's only parameter.
  RIVOZAV_VALUE_FIELD(level, Level, 0)
};

// light / set_rgb: the colour's brightness and components, 0 to 255 each.
class RIVOzavLightSetRgbRequest : public RIVOzavMessage<RIVOzavLightSetRgbRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // The parameters run level, red, green, blue and duration, the same order as slots 0 to 4 below.
  // All five share one type, so the compiler cannot catch two swapped arguments, and a component
  // would land in the wrong slot.
  static std::shared_ptr<RIVOzavLightSetRgbRequest> initWithlevel(std::optional<platform::Json> level,
                                                                  std::optional<platform::Json> red,
                                                                  std::optional<platform::Json> green,
                                                                  std::optional<platform::Json> blue,
                                                                  std::optional<platform::Json> colorDuration);
  // When the request is filled by valuesFromColour, Level holds the colour's alpha: alpha 0.5
  // times 255 is 127.5, stored as 127, and red 1.0 gives 255.
  RIVOZAV_VALUE_FIELD(level, Level, 0)
  RIVOZAV_VALUE_FIELD(red, Red, 1)
  RIVOZAV_VALUE_FIELD(green, Green, 2)
  RIVOZAV_VALUE_FIELD(blue, Blue, 3)
  RIVOZAV_VALUE_FIELD(colorDuration, ColorDuration, 4)
  // The dictionary that the light model fills this request from: each of
  // red, green, blue and alpha (0 to 1) times 255, the fraction dropped, the
  // alpha under "Level"; the duration unchanged.
  static platform::Json valuesFromColour(double red, double green, double blue, double alpha,
                                         std::optional<platform::Json> colorDuration);
};

// light / set_color_temp.
class RIVOzavLightSetColorTempRequest : public RIVOzavMessage<RIVOzavLightSetColorTempRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // Temperature comes first and duration second, matching slots 0 and 1; both have the same type,
  // so their order is not checked by the compiler.
  static std::shared_ptr<RIVOzavLightSetColorTempRequest> initWithcolorTemperature(
      std::optional<platform::Json> colorTemperature, std::optional<platform::Json> tempDuration);
  RIVOZAV_VALUE_FIELD(colorTemperature, ColorTemperature, 0)
  RIVOZAV_VALUE_FIELD(tempDuration, TempDuration, 1)
};

// light / set_power_level; "Power": 0 "Off", 1 "On", 2 "Standby", 3 "OnFromStandby".
// A power state outside the table is refused, also from JSON.
class RIVOzavLightSetPowerLevelRequest : public RIVOzavMessage<RIVOzavLightSetPowerLevelRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // Power is a plain int64_t index into the power table, unlike the optional JSON fields after it,
  // so this factory always sets one. Level, level duration, sustain and decay follow in slots 1 to
  // 4.
  static std::shared_ptr<RIVOzavLightSetPowerLevelRequest> initWithpower(int64_t power,
                                                                         std::optional<platform::Json> level,
                                                                         std::optional<platform::Json> levelDuration,
                                                                         std::optional<platform::Json> sustain,
                                                                         std::optional<platform::Json> decay);
  // Turns a JSON power value into its table index, and the converter below turns an index back
  // into JSON, so index 3 and "OnFromStandby" name the same state in both directions.
  static int64_t valueFromRIVOzavLightSetPowerLevelRequestPowerEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavLightSetPowerLevelRequestPowerEnumValue(int64_t value);
  // Power sits in slot 0 as an enumerated field, held as an index rather than as JSON.
  RIVOZAV_ENUM_FIELD(power, Power, 0)
  RIVOZAV_VALUE_FIELD(level, Level, 1)
  RIVOZAV_VALUE_FIELD(levelDuration, LevelDuration, 2)
  RIVOZAV_VALUE_FIELD(sustain, Sustain, 3)
  RIVOZAV_VALUE_FIELD(decay, Decay, 4)
};

// light / set_white.
class RIVOzavLightSetWhiteRequest : public RIVOzavMessage<RIVOzavLightSetWhiteRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // Level then duration, in slots 0 and 1, both of the same optional JSON type.
  static std::shared_ptr<RIVOzavLightSetWhiteRequest> initWithlevel(std::optional<platform::Json> level,
                                                                    std::optional<platform::Json> duration);
  RIVOZAV_VALUE_FIELD(level, Level, 0)
  RIVOZAV_VALUE_FIELD(duration, Duration, 1)
};

// light / get_state, without fields.
class RIVOzavLightGetStateRequest : public RIVOzavMessage<RIVOzavLightGetStateRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // Built by make_shared with no field values; the result is never null, since make_shared throws
  // on failure instead of returning null.
  static std::shared_ptr<RIVOzavLightGetStateRequest> initWith() {
    return std::make_shared<RIVOzavLightGetStateRequest>();
  }
};

// light / get_white, without fields.
class RIVOzavLightGetWhiteRequest : public RIVOzavMessage<RIVOzavLightGetWhiteRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // As with get_state, make_shared with no field values, so the result is never null.
  static std::shared_ptr<RIVOzavLightGetWhiteRequest> initWith() {
    return std::make_shared<RIVOzavLightGetWhiteRequest>();
  }
};

// One light's state; "Power" as in the power-level request.
class RIVOzavLightState : public RIVOzavMessage<RIVOzavLightState> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // Power comes first as a required index, then seven optional JSON values in slots 1 to 7: level,
  // red, green, blue, colour temperature, supports and device id.
  static std::shared_ptr<RIVOzavLightState> initWithpower(int64_t power, std::optional<platform::Json> level,
                                                          std::optional<platform::Json> red,
                                                          std::optional<platform::Json> green,
                                                          std::optional<platform::Json> blue,
                                                          std::optional<platform::Json> colorTemperature,
                                                          std::optional<platform::Json> supports,
                                                          std::optional<platform::Json> deviceId);
  // Converts a JSON power value into its index; the next converter goes from index back to JSON.
  static int64_t valueFromRIVOzavLightStatePowerEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavLightStatePowerEnumValue(int64_t value);
  // Slot 0 holds the power index, and slots 1 to 7 follow the factory's order.
  RIVOZAV_ENUM_FIELD(power, Power, 0)
  RIVOZAV_VALUE_FIELD(level, Level, 1)
  RIVOZAV_VALUE_FIELD(red, Red, 2)
  RIVOZAV_VALUE_FIELD(green, Green, 3)
  RIVOZAV_VALUE_FIELD(blue, Blue, 4)
  RIVOZAV_VALUE_FIELD(colorTemperature, ColorTemperature, 5)
  RIVOZAV_VALUE_FIELD(supports, Supports, 6)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 7)
};

// Reply of the light model's state-changing messages and get_state.
class RIVOzavLightStateResponse : public RIVOzavStatusEnvelope<RIVOzavLightStateResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // status is an enumerated index, statusUrl is optional JSON, and the lights' states arrive as a
  // vector of shared pointers taken by const reference.
  static std::shared_ptr<RIVOzavLightStateResponse> initWithstatus(
      int64_t status, std::optional<platform::Json> statusUrl,
      const std::vector<std::shared_ptr<RIVOzavLightState>>& state);
  // Converts a JSON status into the envelope's status index; the following converter is the
  // reverse.
  static int64_t valueFromRIVOzavLightStateResponseStatusEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavLightStateResponseStatusEnumValue(int64_t value);
  // Builds a new vector from the list in slot 2 on each call, so editing the returned vector
  // leaves the message unchanged; a changed list must be stored back with setState.
  std::vector<std::shared_ptr<RIVOzavLightState>> state() const {
    return rivozavElements<RIVOzavLightState>(listAt(2));
  }
  // Replaces the whole list in slot 2, converting the typed pointers through rivozavMessageList.
  void setState(const std::vector<std::shared_ptr<RIVOzavLightState>>& v) { setListAt(2, rivozavMessageList(v)); }
};

// One light's white level.
class RIVOzavLightWhite : public RIVOzavMessage<RIVOzavLightWhite> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // Level then device id, in slots 0 and 1.
  static std::shared_ptr<RIVOzavLightWhite> initWithlevel(std::optional<platform::Json> level,
                                                          std::optional<platform::Json> deviceId);
  RIVOZAV_VALUE_FIELD(level, Level, 0)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 1)
};

// Reply of light / set_white and get_white.
class RIVOzavLightWhiteResponse : public RIVOzavStatusEnvelope<RIVOzavLightWhiteResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // The white levels arrive as a vector of shared pointers, after the status index and the
  // optional status URL.
  static std::shared_ptr<RIVOzavLightWhiteResponse> initWithstatus(
      int64_t status, std::optional<platform::Json> statusUrl,
      const std::vector<std::shared_ptr<RIVOzavLightWhite>>& white);
  static int64_t valueFromRIVOzavLightWhiteResponseStatusEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavLightWhiteResponseStatusEnumValue(int64_t value);
  // As with the light state reply, this returns a fresh vector from slot 2 on each call, so
  // changes to it reach the message only through setWhite.
  std::vector<std::shared_ptr<RIVOzavLightWhite>> white() const {
    return rivozavElements<RIVOzavLightWhite>(listAt(2));
  }
  void setWhite(const std::vector<std::shared_ptr<RIVOzavLightWhite>>& v) { setListAt(2, rivozavMessageList(v)); }
};

// power / set_state; "State" as in the power-level request. A state
// outside the table is refused, also from JSON.
class RIVOzavPowerSetStateRequest : public RIVOzavMessage<RIVOzavPowerSetStateRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // The state is a required int64_t index into the four-entry power table, and set_state has no
  // other field.
  static std::shared_ptr<RIVOzavPowerSetStateRequest> initWithstate(int64_t state);
  static int64_t valueFromRIVOzavPowerSetStateRequestStateEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavPowerSetStateRequestStateEnumValue(int64_t value);
  // Slot 0, the request's only field.
  RIVOZAV_ENUM_FIELD(state, State, 0)
};

// power / get_state, without fields.
class RIVOzavPowerGetStateRequest : public RIVOzavMessage<RIVOzavPowerGetStateRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // make_shared with no field values, so the result is never null.
  static std::shared_ptr<RIVOzavPowerGetStateRequest> initWith() {
    return std::make_shared<RIVOzavPowerGetStateRequest>();
  }
};

// power / toggle_state, without fields.
class RIVOzavPowerToggleStateRequest : public RIVOzavMessage<RIVOzavPowerToggleStateRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // make_shared with no field values, so the result is never null.
  static std::shared_ptr<RIVOzavPowerToggleStateRequest> initWith() {
    return std::make_shared<RIVOzavPowerToggleStateRequest>();
  }
};

// One device's power state.
class RIVOzavPowerState : public RIVOzavMessage<RIVOzavPowerState> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // The state index is required and the device id is optional JSON, in slots 0 and 1.
  static std::shared_ptr<RIVOzavPowerState> initWithstate(int64_t state, std::optional<platform::Json> deviceId);
  // Converts a JSON state into its power-table index; the next converter goes back from index to
  // JSON.
  static int64_t valueFromRIVOzavPowerStateStateEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavPowerStateStateEnumValue(int64_t value);
  RIVOZAV_ENUM_FIELD(state, State, 0)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 1)
};

// Reply of the power model's get, set and toggle.
class RIVOzavPowerStateResponse : public RIVOzavStatusEnvelope<RIVOzavPowerStateResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavPowerStateResponse> initWithstatus(
      int64_t status, std::optional<platform::Json> statusUrl,
      const std::vector<std::shared_ptr<RIVOzavPowerState>>& state);
  static int64_t valueFromRIVOzavPowerStateResponseStatusEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavPowerStateResponseStatusEnumValue(int64_t value);
  // Same pattern as the light reply: a fresh vector is built from slot 2 on each call, and the
  // stored list changes only through setState.
  std::vector<std::shared_ptr<RIVOzavPowerState>> state() const {
    return rivozavElements<RIVOzavPowerState>(listAt(2));
  }
  void setState(const std::vector<std::shared_ptr<RIVOzavPowerState>>& v) { setListAt(2, rivozavMessageList(v)); }
};

// The classes of this family, for the registry of classes by name.
std::span<const RIVOzavClassDescriptor* const> rivozavPowerLightClasses();
