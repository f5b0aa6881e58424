#pragma once
// The mesh's shared medium: whatever one member (a bridge or a node)
// transmits, every other member in range hears `delay` seconds later, unless
// the packet is lost. A test sets the loss, the delay and the range per
// member pair; losses are drawn from a seeded generator, so a run repeats
// exactly.
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Bytes.hpp"

namespace sim {

class SimMeshMember {
 public:
  virtual ~SimMeshMember() = default;
  virtual void receiveFromAir(const platform::Bytes& packet) = 0;
};

class SimMeshAir : public std::enable_shared_from_this<SimMeshAir> {
 public:
  static std::shared_ptr<SimMeshAir> create();

  void join(SimMeshMember* member);
  void leave(SimMeshMember* member);
  // Members out of each other's range hear nothing from each other.
  void setOutOfRange(SimMeshMember* a, SimMeshMember* b);

  void transmit(SimMeshMember* from, const platform::Bytes& packet);

  void setDelay(double seconds) { delay_ = seconds; }
  // Each delivery is lost with this probability (0 to 1).
  void setLossRate(double rate, uint32_t seed = 1);
  // The next `count` transmissions reach nobody.
  void dropNext(int count) { dropNext_ = count; }
  size_t transmissions() const { return transmissions_; }

 private:
  SimMeshAir() = default;
  bool lost();

  std::vector<SimMeshMember*> members_;
  std::set<std::pair<SimMeshMember*, SimMeshMember*>> outOfRange_;
  double delay_ = 0.01;  // 10 ms from one member to the next
  double lossRate_ = 0;
  int dropNext_ = 0;
  std::mt19937 random_{1};
  size_t transmissions_ = 0;
};

}  // namespace sim
