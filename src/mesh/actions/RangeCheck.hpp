#pragma once
// Two jobs, both as class operations without state:
//  - encoding and decoding a sensor or actuator value by the type table that
//    the mesh core's device manager loads (wire form: type, 2 bytes LE, then the value in
//    the format's "length" bytes LE), with the format's range checks;
//  - the argument checks of the action model (action ids, trigger times,
//    recurrence).
// Failure is a missing result, 0 or false; nothing raises or logs.
#include <cstdint>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "platform/Bytes.hpp"
#include "platform/Value.hpp"

class RangeCheck {
 public:
  // The device manager's type table as JSON, or nullptr when none is loaded.
  static const nlohmann::ordered_json* getJson();

  // The type and the value as the type's format stores it, or nullopt for a
  // missing argument, an unknown type, a bad "length" or a value out of range.
  static std::optional<platform::Bytes> encodeSensorActuatorType(const platform::Value& typeNumber,
                                                                 const platform::Value& valueNumber);
  // Checks the value that follows the type bytes and returns the bytes after
  // the type (the value and whatever follows it), or nullopt. On success the
  // out-slots that are given receive the type, the value and its size.
  static std::optional<platform::Bytes> decodeSensorActuatorType(platform::ByteView data,
                                                                 platform::Value* typeNumber = nullptr,
                                                                 platform::Value* valueNumber = nullptr,
                                                                 platform::Value* sizeNumber = nullptr);
  // The format's "length" (not checked against 1 to 4), 0 when unknown.
  static uint32_t sizeForType(uint16_t type);
  static uint32_t sizeForNumberType(const platform::Value& typeNumber);

  // Action ids are 1 to 32, judged by the number's low byte.
  static bool rangecheck_actionId(const platform::Value& actionId);
  static bool rangecheck_actionIds(const platform::Value& actionIds);
  // A trigger date (seconds since 1970) that is not in the past; no date
  // passes too.
  static bool rangecheck_absoluteTriggerTime(std::optional<double> date);
  static bool rangecheck_relativeTriggerTime(const platform::Value& relativeTime);
  static bool rangecheck_recurringSeconds(const platform::Value& recurringSeconds);
};
