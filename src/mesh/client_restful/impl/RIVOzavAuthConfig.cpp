/*
 * Implements the process-wide gateway session store. The sequence counters and the set of accepted
 * reply numbers are guarded by one mutex, while the session keys and IVs are set and cleared
 * without it. Requests take numbers from nextSequenceNumber. Replies are checked with
 * checkGatewayNumber and, once their tag verifies, recorded with acceptGatewayNumber.
 * resetSequenceNumber starts both sides again.
 */
#include "mesh/client_restful/impl/RIVOzavAuthConfig.hpp"

#include "platform/SecureClear.hpp"
#include "platform/Settings.hpp"
#include "platform/Singletons.hpp"

namespace {
// Accepted numbers further than this below the newest are forgotten: the
// window refuses them anyway.
constexpr int64_t kAcceptedMemory = 64;
}  // namespace

RIVOzavAuthConfig& RIVOzavAuthConfig::sharedInstance() {
  return platform::ResettableSingleton<RIVOzavAuthConfig>::get();
}

// The device id comes from the settings store, with a fixed default used when the setting is
// unset.
RIVOzavAuthConfig::RIVOzavAuthConfig()
    : deviceUUID(platform::Settings::string("rest.gateway.deviceUUID", "1BFBE308-940D-6CDD-D1AE-1B23BF58569D")) {}

int64_t RIVOzavAuthConfig::nextSequenceNumber() {
  std::lock_guard lock(mutex_);
  return ++sequenceNumberCE_;
}

void RIVOzavAuthConfig::resetSequenceNumber() {
  std::lock_guard lock(mutex_);
  sequenceNumberCE_ = 0;
  sequenceNumberGateway_ = 0;
  acceptedGatewayNumbers_.clear();
}

int64_t RIVOzavAuthConfig::sequenceNumberCE() const {
  std::lock_guard lock(mutex_);
  return sequenceNumberCE_;
}

int64_t RIVOzavAuthConfig::sequenceNumberGateway() const {
  std::lock_guard lock(mutex_);
  return sequenceNumberGateway_;
}

void RIVOzavAuthConfig::setSequenceNumberGateway(int64_t value) {
  std::lock_guard lock(mutex_);
  sequenceNumberGateway_ = value;
}

// Example with the last accepted number 10: 6..16 pass the window, 5 or 17 are OutsideWindow, and
// 12 is Repeated if it was already accepted.
RIVOzavAuthConfig::Acceptance RIVOzavAuthConfig::checkGatewayNumber(int64_t number) const {
  std::lock_guard lock(mutex_);
  const int64_t g = sequenceNumberGateway_;
  if (number < g - kRIVOzavWindowBehind || number > g + kRIVOzavWindowAhead) return Acceptance::OutsideWindow;
  if (acceptedGatewayNumbers_.count(number)) return Acceptance::Repeated;
  return Acceptance::Accepted;
}

// Moves the window to this number, even when it is below the newest accepted one. It then forgets
// accepted numbers more than 64 below the newest; with newest 100, everything under 36 is dropped.
void RIVOzavAuthConfig::acceptGatewayNumber(int64_t number) {
  std::lock_guard lock(mutex_);
  sequenceNumberGateway_ = number;
  acceptedGatewayNumbers_.insert(number);
  const int64_t newest = *acceptedGatewayNumbers_.rbegin();
  acceptedGatewayNumbers_.erase(acceptedGatewayNumbers_.begin(),
                                acceptedGatewayNumbers_.lower_bound(newest - kAcceptedMemory));
}

// Requires 16-byte keys and 9-byte IVs in both directions. Diversifiers are not checked.
bool RIVOzavAuthConfig::hasKeys() const {
  return sessionKeyCE && sessionKeyCE->size() == 16 && sessionKeyGateway && sessionKeyGateway->size() == 16 &&
         initialVectorCE && initialVectorCE->size() == 9 && initialVectorGateway && initialVectorGateway->size() == 9;
}

void RIVOzavAuthConfig::storeSession(platform::Bytes keyCE, platform::Bytes ivCE, platform::Bytes keyGateway,
                                     platform::Bytes ivGateway) {
  sessionKeyCE = std::move(keyCE);
  initialVectorCE = std::move(ivCE);
  sessionKeyGateway = std::move(keyGateway);
  initialVectorGateway = std::move(ivGateway);
  authenticated = true;
}

// Each held buffer is overwritten before it is released.
void RIVOzavAuthConfig::clearSession() {
  authenticated = false;
  for (auto* held : {&sessionKeyCE, &sessionKeyGateway, &diversifierCE, &diversifierGateway, &initialVectorCE,
                     &initialVectorGateway}) {
    if (*held) platform::clearBytes(**held);
    held->reset();
  }
}
