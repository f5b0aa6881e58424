/*
 * Keeps each board's newest instant on the main thread: tookAnswer records mesh answers,
 * judgeRelayed weighs cloud stamps against them, forget clears all.
 */
#include "connectivity/SwitchStateTimes.hpp"

#include <cassert>
#include <cmath>

#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"

SwitchStateTimes& SwitchStateTimes::shared() { return platform::ResettableSingleton<SwitchStateTimes>::get(); }

void SwitchStateTimes::tookAnswer(int64_t deviceId, double arrivedAt, State state) {
  assert(platform::RunLoop::main().isMainThread());
  newest_[deviceId] = Newest{arrivedAt, state};
}

SwitchStateTimes::Relayed SwitchStateTimes::judgeRelayed(int64_t deviceId, double heardAt, State state) {
  assert(platform::RunLoop::main().isMainThread());
  // try_emplace inserts only for an unknown board, which then takes the relayed state; an existing
  // entry stays for the comparison.
  auto [at, first] = newest_.try_emplace(deviceId, Newest{heardAt, std::nullopt});
  if (first) return Relayed::take;
  Newest& newest = at->second;
  if (heardAt >= newest.at) {
    newest = Newest{heardAt, std::nullopt};
    return Relayed::take;
  }
  // Stamped in the whole second of the board's answer: heard before it or after.
  const bool tie = newest.answered && std::floor(newest.at) <= heardAt;
  if (!tie || *newest.answered == state) return Relayed::drop;
  return Relayed::askTheBoard;
}

std::optional<double> SwitchStateTimes::newest(int64_t deviceId) const {
  auto at = newest_.find(deviceId);
  if (at == newest_.end()) return std::nullopt;
  return at->second.at;
}

void SwitchStateTimes::forget() {
  assert(platform::RunLoop::main().isMainThread());
  newest_.clear();
}
