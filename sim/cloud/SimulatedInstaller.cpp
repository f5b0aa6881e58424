/*
 * Drives an installer on the main run loop with one timer at a time in timer_. A repeating
 * one-second timer calls arrive() until the place has an authorisation. It then gives way to a
 * one-shot arrival timer that sets status 1 and schedules the work timer, which calls finish().
 * finish() copies the floors into the place, sets status 3 and may arm a server error on its
 * download.
 */
#include "sim/cloud/SimulatedInstaller.hpp"

#include "platform/Settings.hpp"
#include "sim/cloud/SimulatedCloud.hpp"

namespace sim {

namespace {

// The setting is read at each step, so a test may change it before the installer arrives.
double setting(const char* key, long long fallback) {
  return static_cast<double>(platform::Settings::integer(key, fallback));
}

}  // namespace

SimulatedInstaller::SimulatedInstaller(SimulatedCloud& cloud, std::string placeUuid, platform::Json configuredFloors,
                                       Behaviour behaviour)
    : cloud_(cloud), placeUuid_(std::move(placeUuid)), floors_(std::move(configuredFloors)), behaviour_(behaviour) {
  // No timer at all, so the authorisation's status is never touched.
  if (behaviour_ == Behaviour::neverComes) return;
  // Polls once a second until the homeowner has asked for access, then waits
  // the arrival delay.
  timer_ = platform::Timer::scheduled(1.0, true, [this](platform::Timer&) { arrive(); });
}

SimulatedInstaller::~SimulatedInstaller() {
  // The timer lambdas capture this, so a pending step must not fire after destruction.
  if (timer_) timer_->invalidate();
}

bool SimulatedInstaller::setStatus(int status) {
  return cloud_.withData([&](CloudData& data) {
    bool any = false;
    for (auto& [uuid, auth] : data.placeAuths) {
      if (auth.value("placeUid", "") != placeUuid_) continue;
      auth["status"] = status;
      auth["active"] = 1;
      any = true;
    }
    return any;
  });
}

void SimulatedInstaller::arrive() {
  const bool asked = cloud_.withData([&](CloudData& data) {
    for (const auto& [uuid, auth] : data.placeAuths)
      if (auth.value("placeUid", "") == placeUuid_) return true;
    return false;
  });
  // With no authorisation yet, the repeating timer simply fires again next second.
  if (!asked) return;
  // The repeating poll is stopped before being replaced, so arrive() does not run again.
  if (timer_) timer_->invalidate();
  timer_ = platform::Timer::scheduled(setting("sim.installer.arriveSeconds", 5), false, [this](platform::Timer&) {
    setStatus(1);
    // timer_ is reassigned from inside the firing timer's own callback.
    timer_ = platform::Timer::scheduled(setting("sim.installer.workSeconds", 10), false,
                                        [this](platform::Timer&) { finish(); });
  });
}

void SimulatedInstaller::finish() {
  cloud_.withData([&](CloudData& data) {
    auto place = data.places.find(placeUuid_);
    // A missing place is skipped, but the status is still set.
    if (place != data.places.end()) place->second["floors"] = floors_;
    return 0;
  });
  setStatus(3);
  // Armed for 100 requests whose path contains this text, which also matches longer paths under
  // the place.
  if (behaviour_ == Behaviour::downloadFails) cloud_.injectFault(CloudFault::serverError, "/api/place/" + placeUuid_, 100);
}

}  // namespace sim
