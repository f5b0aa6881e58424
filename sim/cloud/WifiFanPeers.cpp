/*
 * Registers each listed fan under its MAC address, so that going quiet takes the fan offline
 * through set and coming back puts it online.
 */
#include "sim/cloud/WifiFanPeers.hpp"

namespace sim {

void addWifiFanPeers(SimulatedCloud& cloud, const std::shared_ptr<SimulatedWifiFans>& fans,
                     const std::vector<SimWifiFan>& list) {
  std::weak_ptr<SimulatedWifiFans> weak = fans;
  for (const auto& fan : list) {
    const std::string uuid = fan.uuid;
    cloud.peers().add(fan.macAddress, [weak, uuid](bool quiet) {
      auto all = weak.lock();
      auto current = all ? all->fan(uuid) : std::nullopt;
      // Does nothing once the fans are gone or the uuid is unknown.
      if (!current) return;
      current->online = !quiet;
      all->set(*current);
    });
  }
}

}  // namespace sim
