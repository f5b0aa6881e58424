#pragma once
// The sensors and actuators of a simulated mesh device: a value per type
// (its encoded bytes, whose length the device knows per type), a repeat
// interval per sensor type, and the answers a device gives to the sensor
// (0x20-0x27) and actuator (0x30-0x34) messages. A read of a type the
// device lacks is answered with the sensor-missing list (0x29). Requests
// that carried no TID are answered with TID 0; unacknowledged writes get no
// answer.
//
// Lives on the main run loop with its node.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/Bytes.hpp"

namespace sim {

class SimNodeSensors {
 public:
  // (destination, opcode, parameters with the TID)
  using Reply = std::function<void(uint16_t, uint32_t, platform::Bytes)>;

  SimNodeSensors();

  // True when the message belongs to the sensor or actuator model.
  bool handle(uint16_t source, uint32_t opcode, const platform::Bytes& parameters, const Reply& reply);

  // The encoded value of a type, none when the device has no such type.
  std::optional<platform::Bytes> value(uint16_t type) const;
  void setValue(uint16_t type, platform::Bytes encoded) { values_[type] = std::move(encoded); }
  uint8_t repeatInterval(uint16_t type) const;
  // Every value written, in order, as its payload (type LE, encoded bytes).
  const std::vector<platform::Bytes>& writes() const { return writes_; }

 private:
  // The (type, value) pairs of a write, as long as the types are the
  // device's own; the rest is the TID.
  std::vector<uint16_t> store(const platform::Bytes& pairs, size_t& end);
  platform::Bytes typesFrom(uint16_t first) const;
  void answerValues(uint16_t source, const std::vector<uint16_t>& types, uint8_t tid, uint32_t valueOpcode,
                    const Reply& reply) const;

  std::map<uint16_t, platform::Bytes> values_;
  std::map<uint16_t, uint8_t> intervals_;
  std::vector<platform::Bytes> writes_;
};

}  // namespace sim
