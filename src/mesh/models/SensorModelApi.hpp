#pragma once
// The sensor model: which sensor types a device offers (0x20 -> 0x21), a
// type's repeat interval (0x22 set, 0x23 get -> 0x24), one or two typed
// values written (0x25 acknowledged, 0x26 not) or read (0x27 -> 0x28), and
// the sensor-missing list a device sends (0x29, which ends the request filed
// under its TID without calling its success block). Values travel as the
// payloads of DIZsensorValue. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "mesh/actions/DIZsensorValue.hpp"
#include "mesh/models/ModelApi.hpp"

class SensorModelApiDelegate {
 public:
  virtual ~SensorModelApiDelegate() = default;
  virtual void didGetSensorMissing(uint16_t /*deviceId*/, const std::vector<uint16_t>& /*types*/) {}
  virtual void didGetSensorTypes(uint16_t /*deviceId*/, const std::vector<uint16_t>& /*types*/,
                                 std::optional<int> /*meshRequestId*/) {}
  virtual void didGetSensorState(uint16_t /*deviceId*/, uint16_t /*type*/, unsigned /*repeatInterval*/,
                                 std::optional<int> /*meshRequestId*/) {}
  virtual void didGetSensorValue(uint16_t /*deviceId*/, const std::vector<DIZsensorValue>& /*sensors*/,
                                 std::optional<int> /*meshRequestId*/) {}
};

class SensorModelApi : public ModelApi<SensorModelApiDelegate> {
 public:
  using TypesSuccess = std::function<void(uint16_t deviceId, const std::vector<uint16_t>& types)>;
  using StateSuccess = std::function<void(uint16_t deviceId, uint16_t type, unsigned repeatInterval)>;
  using ValueSuccess = std::function<void(uint16_t deviceId, const std::vector<DIZsensorValue>& sensors)>;

  static SensorModelApi& sharedInstance();
  SensorModelApi() : ModelApi("Sensor", "sensor") {}

  void handleResponse(const platform::Bytes& payload, uint16_t deviceId) override;

  std::optional<int> getTypes(uint16_t deviceId, uint16_t firstType, TypesSuccess success, FailureBlock failure);
  // Only the interval's low byte travels on Bluetooth; none travels as 0.
  std::optional<int> setState(uint16_t deviceId, uint16_t sensorType, std::optional<unsigned> repeatInterval,
                              StateSuccess success, FailureBlock failure);
  std::optional<int> getState(uint16_t deviceId, uint16_t sensorType, StateSuccess success, FailureBlock failure);
  // Writes one or two values in one message. Two whose payloads together
  // exceed 8 bytes do not fit and are refused (1007) rather than cut.
  std::optional<int> setValue(uint16_t deviceId, const std::optional<DIZsensorValue>& sensor1,
                              const std::optional<DIZsensorValue>& sensor2, bool acknowledge, ValueSuccess success,
                              FailureBlock failure);
  // `sensorType2` 0 asks for one value only.
  std::optional<int> getValue(uint16_t deviceId, uint16_t sensorType1, uint16_t sensorType2, ValueSuccess success,
                              FailureBlock failure);

 private:
  std::optional<int> refuse(const char* method, const char* text, const FailureBlock& failure) const;
  std::optional<int> sendRestState(const char* operation, uint16_t deviceId, RestOperation op, StateSuccess success,
                                   FailureBlock failure);
  std::optional<int> sendRestValues(const char* operation, uint16_t deviceId, RestOperation op, ValueSuccess success,
                                    FailureBlock failure);
};
