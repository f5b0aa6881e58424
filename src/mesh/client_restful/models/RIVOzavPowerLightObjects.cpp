/*
 * Defines the descriptors, initialisers and enumeration converters of the light and power message
 * classes, plus a helper that turns colour components into RGB request values. Plain records keep
 * one slot per field in field-table order, and every initialiser passes its values in that order.
 * The three status envelopes hold the status, the status URL and a typed element list at slots 0
 * to 2. One name table serves all four power-state fields, and only the two set requests install
 * rivozavOrdinalsInTable as their check. rivozavPowerLightClasses hands every class defined here
 * to the registry.
 */
#include "mesh/client_restful/models/RIVOzavPowerLightObjects.hpp"

#include "mesh/client_restful/models/RIVOzavEnumerationNames.hpp"
#include "mesh/client_restful/models/RIVOzavMessageChecks.hpp"

using platform::Json;

namespace {

// Shared by the Power fields of RIVOzavLightSetPowerLevelRequest and RIVOzavLightState and the
// State fields of RIVOzavPowerSetStateRequest and RIVOzavPowerState, so one change here reaches
// requests and replies alike.
constexpr std::string_view kPowerLightPowerStateNames[] = RIVOZAV_NAME_TABLE(RIVOZAV_POWER_LIGHT_POWER_STATE_NAMES);

}  // namespace

const RIVOzavClassDescriptor& RIVOzavLightSetLevelRequest::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("level", "Level"),
  };
  // Its single Level field is slot 0, the only value that initWithlevel passes.
  static const RIVOzavClassDescriptor d{"RIVOzavLightSetLevelRequest", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavLightSetLevelRequest> RIVOzavLightSetLevelRequest::initWithlevel(
    std::optional<platform::Json> level) {
  return create({value(std::move(level))});
}

const RIVOzavClassDescriptor& RIVOzavLightSetRgbRequest::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("level", "Level"),
      RIVOZAV_VALUE("red", "Red"),
      RIVOZAV_VALUE("green", "Green"),
      RIVOZAV_VALUE("blue", "Blue"),
      RIVOZAV_VALUE("colorDuration", "ColorDuration"),
  };
  // The field order Level, Red, Green, Blue, ColorDuration fixes slots 0 to 4, which is the order
  // initWithlevel passes them in.
  static const RIVOzavClassDescriptor d{"RIVOzavLightSetRgbRequest", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavLightSetRgbRequest> RIVOzavLightSetRgbRequest::initWithlevel(
    std::optional<platform::Json> level, std::optional<platform::Json> red, std::optional<platform::Json> green,
    std::optional<platform::Json> blue, std::optional<platform::Json> colorDuration) {
  // The slots follow field order, so red lands at 1 and colorDuration at 4.
  return create({value(std::move(level)), value(std::move(red)), value(std::move(green)), value(std::move(blue)),
                 value(std::move(colorDuration))});
}

Json RIVOzavLightSetRgbRequest::valuesFromColour(double red, double green, double blue, double alpha,
                                                 std::optional<Json> colorDuration) {
  // Each component is scaled by 255, and the cast truncates toward zero: 0.5 gives 127 (from
  // 127.5) and 1.0 gives 255.
  auto octet = [](double component) { return static_cast<int64_t>(component * 255.0); };
  // The keys are this class's JSON keys, so the result can serve as the values for
  // RIVOzavMessageClassRegistry::make of "RIVOzavLightSetRgbRequest". Alpha, not a colour, becomes
  // "Level".
  Json values = {{"Level", octet(alpha)}, {"Red", octet(red)}, {"Green", octet(green)}, {"Blue", octet(blue)}};
  // Without a duration the key is left out rather than set to null.
  if (colorDuration) values["ColorDuration"] = std::move(*colorDuration);
  return values;
}

const RIVOzavClassDescriptor& RIVOzavLightSetColorTempRequest::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("colorTemperature", "ColorTemperature"),
      RIVOZAV_VALUE("tempDuration", "TempDuration"),
  };
  // ColorTemperature is at slot 0 and TempDuration at slot 1.
  static const RIVOzavClassDescriptor d{"RIVOzavLightSetColorTempRequest", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavLightSetColorTempRequest> RIVOzavLightSetColorTempRequest::initWithcolorTemperature(
    std::optional<platform::Json> colorTemperature, std::optional<platform::Json> tempDuration) {
  return create({value(std::move(colorTemperature)), value(std::move(tempDuration))});
}

const RIVOzavClassDescriptor& RIVOzavLightSetPowerLevelRequest::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_ENUM("power", "Power", kPowerLightPowerStateNames),
      RIVOZAV_VALUE("level", "Level"),
      RIVOZAV_VALUE("levelDuration", "LevelDuration"),
      RIVOZAV_VALUE("sustain", "Sustain"),
      RIVOZAV_VALUE("decay", "Decay"),
  };
  // Besides its field table, this descriptor installs rivozavOrdinalsInTable from
  // RIVOzavMessageChecks.hpp as its check; plain and buildsNestedMessages are off.
  static const RIVOzavClassDescriptor d{"RIVOzavLightSetPowerLevelRequest",
                                        fields,
                                        &make,
                                        /*plain=*/false,
                                        /*buildsNestedMessages=*/false,
                                        &rivozavOrdinalsInTable};
  return d;
}

std::shared_ptr<RIVOzavLightSetPowerLevelRequest> RIVOzavLightSetPowerLevelRequest::initWithpower(
    int64_t power, std::optional<platform::Json> level, std::optional<platform::Json> levelDuration,
    std::optional<platform::Json> sustain, std::optional<platform::Json> decay) {
  // power is the bare ordinal for field 0, and the four value fields follow at slots 1 to 4.
  return create({power, value(std::move(level)), value(std::move(levelDuration)), value(std::move(sustain)),
                 value(std::move(decay))});
}

// fields[0] is Power here, so these converters use the shared power-state table.
int64_t RIVOzavLightSetPowerLevelRequest::valueFromRIVOzavLightSetPowerLevelRequestPowerEnumJson(const Json& values) {
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavLightSetPowerLevelRequest::jsonFromRIVOzavLightSetPowerLevelRequestPowerEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

const RIVOzavClassDescriptor& RIVOzavLightSetWhiteRequest::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("level", "Level"),
      RIVOZAV_VALUE("duration", "Duration"),
  };
  // Level is at slot 0 and Duration at slot 1.
  static const RIVOzavClassDescriptor d{"RIVOzavLightSetWhiteRequest", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavLightSetWhiteRequest> RIVOzavLightSetWhiteRequest::initWithlevel(
    std::optional<platform::Json> level, std::optional<platform::Json> duration) {
  return create({value(std::move(level)), value(std::move(duration))});
}

const RIVOzavClassDescriptor& RIVOzavLightGetStateRequest::descriptor() {
  // An empty field list, as RIVOZAV_EMPTY_DESCRIPTOR would give: the class reads nothing from
  // JSON, and no initialiser is defined for it in this file.
  static const RIVOzavClassDescriptor d{"RIVOzavLightGetStateRequest", {}, &make};
  return d;
}

const RIVOzavClassDescriptor& RIVOzavLightGetWhiteRequest::descriptor() {
  // Same empty shape as RIVOzavLightGetStateRequest.
  static const RIVOzavClassDescriptor d{"RIVOzavLightGetWhiteRequest", {}, &make};
  return d;
}

const RIVOzavClassDescriptor& RIVOzavLightState::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_ENUM("power", "Power", kPowerLightPowerStateNames),
      RIVOZAV_VALUE("level", "Level"),
      RIVOZAV_VALUE("red", "Red"),
      RIVOZAV_VALUE("green", "Green"),
      RIVOZAV_VALUE("blue", "Blue"),
      RIVOZAV_VALUE("colorTemperature", "ColorTemperature"),
      RIVOZAV_VALUE("supports", "Supports"),
      RIVOZAV_VALUE("deviceId", "DeviceID"),
  };
  // Eight fields: the Power ordinal at slot 0, the colour and temperature values in between, and
  // DeviceID last at slot 7. No check is installed, unlike the two set requests that carry the
  // same enumeration.
  static const RIVOzavClassDescriptor d{"RIVOzavLightState", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavLightState> RIVOzavLightState::initWithpower(int64_t power, std::optional<platform::Json> level,
                                                                    std::optional<platform::Json> red,
                                                                    std::optional<platform::Json> green,
                                                                    std::optional<platform::Json> blue,
                                                                    std::optional<platform::Json> colorTemperature,
                                                                    std::optional<platform::Json> supports,
                                                                    std::optional<platform::Json> deviceId) {
  // The values follow field order, power first and deviceId last.
  return create({power, value(std::move(level)), value(std::move(red)), value(std::move(green)), value(std::move(blue)),
                 value(std::move(colorTemperature)), value(std::move(supports)), value(std::move(deviceId))});
}

int64_t RIVOzavLightState::valueFromRIVOzavLightStatePowerEnumJson(const Json& values) {
  // Index 0 is Power; these converters share the table with RIVOzavLightSetPowerLevelRequest.
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavLightState::jsonFromRIVOzavLightStatePowerEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

const RIVOzavClassDescriptor& RIVOzavLightStateResponse::descriptor() {
  // Elements of the "state" array are built as RIVOzavLightState; the status and the status URL
  // come first.
  static const RIVOzavFieldDescriptor fields[] = {RIVOZAV_ENVELOPE_FIELDS("state", "state", RIVOzavLightState)};
  static const RIVOzavClassDescriptor d{"RIVOzavLightStateResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavLightStateResponse> RIVOzavLightStateResponse::initWithstatus(
    int64_t status, std::optional<platform::Json> statusUrl,
    const std::vector<std::shared_ptr<RIVOzavLightState>>& state) {
  // Three slots: the status ordinal, the status URL, and the typed list converted by
  // rivozavMessageList.
  return create({status, value(std::move(statusUrl)), rivozavMessageList(state)});
}

int64_t RIVOzavLightStateResponse::valueFromRIVOzavLightStateResponseStatusEnumJson(const Json& values) {
  // fields[0] is the envelope's status field, not the Power field of its elements.
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavLightStateResponse::jsonFromRIVOzavLightStateResponseStatusEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

const RIVOzavClassDescriptor& RIVOzavLightWhite::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_VALUE("level", "Level"),
      RIVOZAV_VALUE("deviceId", "DeviceID"),
  };
  // Level is at slot 0 and DeviceID at slot 1.
  static const RIVOzavClassDescriptor d{"RIVOzavLightWhite", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavLightWhite> RIVOzavLightWhite::initWithlevel(std::optional<platform::Json> level,
                                                                    std::optional<platform::Json> deviceId) {
  return create({value(std::move(level)), value(std::move(deviceId))});
}

const RIVOzavClassDescriptor& RIVOzavLightWhiteResponse::descriptor() {
  // Elements of the "white" array are built as RIVOzavLightWhite.
  static const RIVOzavFieldDescriptor fields[] = {RIVOZAV_ENVELOPE_FIELDS("white", "white", RIVOzavLightWhite)};
  static const RIVOzavClassDescriptor d{"RIVOzavLightWhiteResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavLightWhiteResponse> RIVOzavLightWhiteResponse::initWithstatus(
    int64_t status, std::optional<platform::Json> statusUrl,
    const std::vector<std::shared_ptr<RIVOzavLightWhite>>& white) {
  // The status, the status URL and the white list fill slots 0 to 2.
  return create({status, value(std::move(statusUrl)), rivozavMessageList(white)});
}

int64_t RIVOzavLightWhiteResponse::valueFromRIVOzavLightWhiteResponseStatusEnumJson(const Json& values) {
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavLightWhiteResponse::jsonFromRIVOzavLightWhiteResponseStatusEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

const RIVOzavClassDescriptor& RIVOzavPowerSetStateRequest::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_ENUM("state", "State", kPowerLightPowerStateNames),
  };
  // The second descriptor here with rivozavOrdinalsInTable as its check, on a single State field.
  static const RIVOzavClassDescriptor d{
      "RIVOzavPowerSetStateRequest", fields, &make, /*plain=*/false, /*buildsNestedMessages=*/false,
      &rivozavOrdinalsInTable};
  return d;
}

std::shared_ptr<RIVOzavPowerSetStateRequest> RIVOzavPowerSetStateRequest::initWithstate(int64_t state) {
  // One slot, which holds the state ordinal.
  return create({state});
}

int64_t RIVOzavPowerSetStateRequest::valueFromRIVOzavPowerSetStateRequestStateEnumJson(const Json& values) {
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavPowerSetStateRequest::jsonFromRIVOzavPowerSetStateRequestStateEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

const RIVOzavClassDescriptor& RIVOzavPowerGetStateRequest::descriptor() {
  // An empty field list, as for the light get requests: nothing is read from JSON.
  static const RIVOzavClassDescriptor d{"RIVOzavPowerGetStateRequest", {}, &make};
  return d;
}

const RIVOzavClassDescriptor& RIVOzavPowerToggleStateRequest::descriptor() {
  // Also fieldless, so the toggle request has no value in its body.
  static const RIVOzavClassDescriptor d{"RIVOzavPowerToggleStateRequest", {}, &make};
  return d;
}

const RIVOzavClassDescriptor& RIVOzavPowerState::descriptor() {
  static const RIVOzavFieldDescriptor fields[] = {
      RIVOZAV_ENUM("state", "State", kPowerLightPowerStateNames),
      RIVOZAV_VALUE("deviceId", "DeviceID"),
  };
  // The State ordinal is at slot 0 and DeviceID at slot 1; no check is installed.
  static const RIVOzavClassDescriptor d{"RIVOzavPowerState", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavPowerState> RIVOzavPowerState::initWithstate(int64_t state,
                                                                    std::optional<platform::Json> deviceId) {
  // state goes first and deviceId second, as in the field table.
  return create({state, value(std::move(deviceId))});
}

int64_t RIVOzavPowerState::valueFromRIVOzavPowerStateStateEnumJson(const Json& values) {
  // fields[0] is State, which uses the shared power-state table.
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavPowerState::jsonFromRIVOzavPowerStateStateEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

const RIVOzavClassDescriptor& RIVOzavPowerStateResponse::descriptor() {
  // Elements are built as RIVOzavPowerState. The JSON key "state" is the same as in
  // RIVOzavLightStateResponse, but each class builds its own element type.
  static const RIVOzavFieldDescriptor fields[] = {RIVOZAV_ENVELOPE_FIELDS("state", "state", RIVOzavPowerState)};
  static const RIVOzavClassDescriptor d{"RIVOzavPowerStateResponse", fields, &make};
  return d;
}

std::shared_ptr<RIVOzavPowerStateResponse> RIVOzavPowerStateResponse::initWithstatus(
    int64_t status, std::optional<platform::Json> statusUrl,
    const std::vector<std::shared_ptr<RIVOzavPowerState>>& state) {
  // The status, the status URL and the power states fill slots 0 to 2.
  return create({status, value(std::move(statusUrl)), rivozavMessageList(state)});
}

int64_t RIVOzavPowerStateResponse::valueFromRIVOzavPowerStateResponseStatusEnumJson(const Json& values) {
  // fields[0] is the envelope's status, as in the other envelopes.
  return valueFromEnumJson(descriptor().fields[0], values);
}

Json RIVOzavPowerStateResponse::jsonFromRIVOzavPowerStateResponseStatusEnumValue(int64_t value) {
  return jsonFromEnumValue(descriptor().fields[0], value);
}

std::span<const RIVOzavClassDescriptor* const> rivozavPowerLightClasses() {
  // All sixteen classes whose descriptors this file defines, requests and replies together. A
  // class left out of this array cannot be made by name, and the registry keeps this order.
  static const RIVOzavClassDescriptor* const classes[] = {
      &RIVOzavLightSetLevelRequest::descriptor(),
      &RIVOzavLightSetRgbRequest::descriptor(),
      &RIVOzavLightSetColorTempRequest::descriptor(),
      &RIVOzavLightSetPowerLevelRequest::descriptor(),
      &RIVOzavLightSetWhiteRequest::descriptor(),
      &RIVOzavLightGetStateRequest::descriptor(),
      &RIVOzavLightGetWhiteRequest::descriptor(),
      &RIVOzavLightState::descriptor(),
      &RIVOzavLightStateResponse::descriptor(),
      &RIVOzavLightWhite::descriptor(),
      &RIVOzavLightWhiteResponse::descriptor(),
      &RIVOzavPowerSetStateRequest::descriptor(),
      &RIVOzavPowerGetStateRequest::descriptor(),
      &RIVOzavPowerToggleStateRequest::descriptor(),
      &RIVOzavPowerState::descriptor(),
      &RIVOzavPowerStateResponse::descriptor(),
  };
  return classes;
}
