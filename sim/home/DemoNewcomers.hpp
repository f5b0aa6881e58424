#pragma once
// What the demo home adds for the installer flow and the association
// wizard:
//
//   a second homeowner   "9000000002" / "demo-home-2", whose place "New Home"
//                        has no rooms yet and awaits an installer; the
//                        simulated installer lets themself in once the
//                        homeowner asks for access and leaves the configured
//                        rooms ("Hall", "Dining Room", "Smart Loads") on the
//                        ground floor; the hall's and the dining room's
//                        switch boards are mesh nodes of the demo home's
//                        air from the start (DemoHome makes them)
//   two new devices      a batten ("Kas Light") and a fan ("Smart Fan") that
//                        advertise on the demo mesh's air with no network yet
//
// The second homeowner gets the first one's pass-phrase values, so a phone
// signed in as either speaks the demo mesh's key. Main run loop.
#include <memory>
#include <string>
#include <vector>

#include "sim/cloud/SimulatedCloud.hpp"
#include "sim/cloud/SimulatedInstaller.hpp"
#include "sim/home/DemoPlace.hpp"
#include "sim/radio/SimMeshAir.hpp"
#include "sim/radio/SimUnassociatedDevice.hpp"

namespace sim {

class DemoNewcomers {
 public:
  static constexpr const char* kUserName = "9000000002";
  static constexpr const char* kPassword = "demo-home-2";
  static constexpr const char* kPlaceName = "New Home";
  static constexpr const char* kBattenName = "Kas Light";
  static constexpr const char* kFanName = "Smart Fan";

  // The switch boards the installer leaves in the place, one a room.
  static const std::vector<DemoDevice>& boards();

  // `firstOwnerUuid`: whose pass-phrase values the newcomer shares.
  DemoNewcomers(SimulatedCloud& cloud, std::shared_ptr<SimMeshAir> air, const std::string& firstOwnerUuid,
                SimulatedInstaller::Behaviour behaviour = SimulatedInstaller::Behaviour::configures);

  const std::string& userUuid() const { return userUuid_; }
  const std::string& placeUuid() const { return placeUuid_; }
  // The batten first, then the fan.
  const std::vector<std::unique_ptr<SimUnassociatedDevice>>& devices() const { return devices_; }

 private:
  std::string userUuid_;
  std::string placeUuid_;
  std::unique_ptr<SimulatedInstaller> installer_;
  std::vector<std::unique_ptr<SimUnassociatedDevice>> devices_;
};

}  // namespace sim
