#pragma once
// The tracking and upkeep side of a simulated mesh device: as a tracker it
// answers FIND (0x44 -> FOUND 0x45) and sends a REPORT (0x46) to the report
// destination its proximity configuration (0x48) names; as an asset it
// keeps its state (0x40/0x41 -> 0x42) and announces itself (0x43) to the
// destination of a new state; it objects to extension claims (0xEF10) on
// the vendor opcodes it uses (0xEF11, reason 1) and answers a message with
// one of them with a vendor reply (0x8000, the body back); and it answers
// tuning (0xEF02 -> 0xEF03, 0xEF05 -> 0xEF04 when asked), watchdog (0x00
// -> 0x00, 0x01 -> 0x02) and diagnostic (0xEF40, 0xEF41 -> 0xEF42)
// messages.
// Lives on the main run loop with its node.
#include <cstdint>
#include <functional>
#include <set>

#include "platform/Bytes.hpp"

namespace sim {

class SimNodeMaintenance {
 public:
  using Reply = std::function<void(uint16_t, uint32_t, platform::Bytes)>;
  static constexpr uint16_t kVendorReply = 0x8000;

  bool handle(uint16_t source, uint32_t opcode, const platform::Bytes& parameters, const Reply& reply);

  void setVendorOpcodes(std::set<uint16_t> opcodes) { vendorOpcodes_ = std::move(opcodes); }
  const platform::Bytes& assetState() const { return assetState_; }
  const platform::Bytes& tuningConfig() const { return tuningConfig_; }
  const platform::Bytes& diagnosticState() const { return diagnosticState_; }

 private:
  bool handleTracking(uint16_t source, uint32_t opcode, const platform::Bytes& a, const Reply& reply);
  bool handleUpkeep(uint16_t source, uint32_t opcode, const platform::Bytes& a, const Reply& reply);

  uint16_t reportDestination_ = 0;
  platform::Bytes assetState_ = {0x58, 0x02, 0x05, 0x00, 0x02, 0x80, 0xFC, 0x03, 0x0A};
  std::set<uint16_t> vendorOpcodes_ = {0x61};
  platform::Bytes tuningConfig_;
  platform::Bytes diagnosticState_;
  uint16_t watchdogInterval_ = 0, watchdogActiveAfter_ = 0;
};

}  // namespace sim
