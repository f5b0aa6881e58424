#pragma once
// The sensor and actuator type table, the resource "SensorActuatorTypes.json",
// read and parsed once when the shared instance is made. RangeCheck encodes
// and decodes values by it.
#include <memory>

#include <nlohmann/json_fwd.hpp>

class SensorActuatorTypeTable {
 public:
  static SensorActuatorTypeTable& sharedInstance();

  SensorActuatorTypeTable();
  ~SensorActuatorTypeTable();

  // The parsed table, or nullptr when the resource is missing or not JSON.
  const nlohmann::ordered_json* sensorActuatorTypes() const { return table_.get(); }

 private:
  std::unique_ptr<nlohmann::ordered_json> table_;
};
