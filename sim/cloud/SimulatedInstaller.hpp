#pragma once
// An installer who configures a homeowner's place on the simulated cloud:
// once the homeowner's authorisation exists, the installer lets themself in
// (status 1) after "sim.installer.arriveSeconds", finishes (status 3) after
// a further "sim.installer.workSeconds" and leaves the configured floors and
// rooms in the place for the phone to download. Per test the installer never
// comes, or the download of the configured place fails (HTTP 500).
// Timers run on the main run loop, so tests move them with the test clock.
// Main thread; the cloud's data is touched under its own lock.
//
// Transitions:
//   waiting -> let in (status 1)            arrive()
//   let in -> finished (status 3)           finish()
//   any -> stopped                          ~SimulatedInstaller()
#include <memory>
#include <string>

#include "platform/Json.hpp"
#include "platform/RunLoop.hpp"

namespace sim {

class SimulatedCloud;

class SimulatedInstaller {
 public:
  enum class Behaviour { configures, neverComes, downloadFails };

  // Follows the authorisations of `placeUuid`; `configured` holds the floors
  // (with their rooms) the installer leaves in the place.
  SimulatedInstaller(SimulatedCloud& cloud, std::string placeUuid, platform::Json configuredFloors,
                     Behaviour behaviour = Behaviour::configures);
  ~SimulatedInstaller();
  SimulatedInstaller(const SimulatedInstaller&) = delete;
  SimulatedInstaller& operator=(const SimulatedInstaller&) = delete;

  void arrive();
  void finish();

 private:
  // Sets "status" on every authorisation of the place; false when none yet.
  bool setStatus(int status);

  SimulatedCloud& cloud_;
  std::string placeUuid_;
  platform::Json floors_;
  Behaviour behaviour_;
  std::shared_ptr<platform::Timer> timer_;
};

}  // namespace sim
