/*
 * Maps peer names to switches under one mutex. The add, remove and names methods hold the lock
 * only while they touch the map. setQuiet copies the switch out under the lock and calls it after
 * the lock is released, so a switch may call back into the directory without deadlocking.
 */
#include "sim/cloud/PeerDirectory.hpp"

namespace sim {

void PeerDirectory::add(const std::string& name, Switch setQuiet) {
  std::lock_guard<std::mutex> lock(mutex_);
  peers_[name] = std::move(setQuiet);
}

void PeerDirectory::remove(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  peers_.erase(name);
}

bool PeerDirectory::setQuiet(const std::string& name, bool quiet) {
  Switch turn;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = peers_.find(name);
    if (found == peers_.end()) return false;
    turn = found->second;
  }
  // A peer whose switch is empty still counts as found and returns true.
  if (turn) turn(quiet);
  return true;
}

std::vector<std::string> PeerDirectory::names() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> out;
  for (const auto& [name, turn] : peers_) out.push_back(name);
  return out;
}

}  // namespace sim
