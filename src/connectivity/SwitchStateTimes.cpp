#include "connectivity/SwitchStateTimes.hpp"

#include <cassert>

#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"

SwitchStateTimes& SwitchStateTimes::shared() { return platform::ResettableSingleton<SwitchStateTimes>::get(); }

void SwitchStateTimes::tookAnswer(int64_t deviceId, double arrivedAt) {
  assert(platform::RunLoop::main().isMainThread());
  newest_[deviceId] = arrivedAt;
}

bool SwitchStateTimes::takesRelayed(int64_t deviceId, double heardAt) {
  assert(platform::RunLoop::main().isMainThread());
  auto [at, first] = newest_.try_emplace(deviceId, heardAt);
  if (first) return true;
  if (heardAt < at->second) return false;
  at->second = heardAt;
  return true;
}

std::optional<double> SwitchStateTimes::newest(int64_t deviceId) const {
  auto at = newest_.find(deviceId);
  if (at == newest_.end()) return std::nullopt;
  return at->second;
}

void SwitchStateTimes::forget() {
  assert(platform::RunLoop::main().isMainThread());
  newest_.clear();
}
