/*
 * Each transmission is posted on the main run loop to every other joined member, skipping
 * out-of-range pairs and losses; members are held as raw pointers, so one must leave before it is
 * destroyed.
 */
#include "sim/radio/SimMeshAir.hpp"

#include <algorithm>

#include "platform/RunLoop.hpp"

namespace sim {

// The constructor is private because transmit() needs weak_from_this(), which requires shared
// ownership.
std::shared_ptr<SimMeshAir> SimMeshAir::create() { return std::shared_ptr<SimMeshAir>(new SimMeshAir()); }

void SimMeshAir::join(SimMeshMember* member) {
  if (std::find(members_.begin(), members_.end(), member) == members_.end()) members_.push_back(member);
}

void SimMeshAir::leave(SimMeshMember* member) { std::erase(members_, member); }

void SimMeshAir::setOutOfRange(SimMeshMember* a, SimMeshMember* b) {
  outOfRange_.insert({a, b});
  outOfRange_.insert({b, a});
}

void SimMeshAir::setLossRate(double rate, uint32_t seed) {
  lossRate_ = std::clamp(rate, 0.0, 1.0);
  random_.seed(seed);
}

bool SimMeshAir::lost() {
  if (lossRate_ <= 0) return false;
  return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < lossRate_;
}

void SimMeshAir::transmit(SimMeshMember* from, const platform::Bytes& packet) {
  ++transmissions_;
  // Dropped transmissions still count in transmissions().
  if (dropNext_ > 0) {
    --dropNext_;
    return;
  }
  std::weak_ptr<SimMeshAir> weak = weak_from_this();
  for (SimMeshMember* member : members_) {
    // Loss is drawn once per receiver.
    if (member == from || outOfRange_.count({from, member}) || lost()) continue;
    // The posted delivery checks that the air still exists and the member is still joined.
    platform::RunLoop::main().postAfter(delay_, [weak, member, packet] {
      auto self = weak.lock();
      // A member that left meanwhile hears nothing.
      if (self && std::find(self->members_.begin(), self->members_.end(), member) != self->members_.end())
        member->receiveFromAir(packet);
    });
  }
}

}  // namespace sim
