#pragma once
// The actuator model: which actuator types a device offers (0x30 -> 0x31),
// an actuator value set (0x33 acknowledged, 0x32 not) or read (0x34), both
// answered by a value acknowledgement (0x35) that carries the value. Values
// are DIZsensorValue payloads, as in the sensor model. An acknowledgement
// whose type has no known size, or that is too short for it, is dropped
// whole and leaves the request waiting for its time-out. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "mesh/actions/DIZsensorValue.hpp"
#include "mesh/models/ModelApi.hpp"

class ActuatorModelApiDelegate {
 public:
  virtual ~ActuatorModelApiDelegate() = default;
  virtual void didGetActuatorTypes(uint16_t /*deviceId*/, const std::vector<uint16_t>& /*types*/,
                                   std::optional<int> /*meshRequestId*/) {}
  virtual void didGetActuatorValueAck(uint16_t /*deviceId*/, const DIZsensorValue& /*value*/,
                                      std::optional<int> /*meshRequestId*/) {}
};

class ActuatorModelApi : public ModelApi<ActuatorModelApiDelegate> {
 public:
  using TypesSuccess = std::function<void(uint16_t deviceId, const std::vector<uint16_t>& types)>;
  using ValueSuccess = std::function<void(uint16_t deviceId, const DIZsensorValue& value)>;

  static ActuatorModelApi& sharedInstance();
  ActuatorModelApi() : ModelApi("Actuator", "actuator") {}

  void handleResponse(const platform::Bytes& payload, uint16_t deviceId) override;

  std::optional<int> getTypes(uint16_t deviceId, uint16_t firstType, TypesSuccess success, FailureBlock failure);
  // A value without a payload sends nothing and returns nothing.
  std::optional<int> setValue(uint16_t deviceId, const DIZsensorValue& value, ValueSuccess success,
                              FailureBlock failure);
  std::optional<int> getValue(uint16_t deviceId, uint16_t actuatorType, ValueSuccess success, FailureBlock failure);

  // The payload's bytes after the type, as the cloud's value list.
  static platform::Value::Array encodeActuatorForRest(const platform::Bytes& payload);

 private:
  std::optional<int> sendRestValue(const char* operation, uint16_t deviceId, RestOperation op, ValueSuccess success,
                                   FailureBlock failure);
};
