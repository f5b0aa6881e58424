#pragma once
// The simulated peers a run can silence by name (the launcher's
// `peer NAME quiet|back`): each peer registers what going quiet and coming
// back means for it. A quiet peer answers nothing and reports nothing, as a
// device that lost its power or its network. Any thread; the switches run
// outside the directory's lock.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

class PeerDirectory {
 public:
  using Switch = std::function<void(bool quiet)>;

  // A later peer of the same name replaces the earlier one.
  void add(const std::string& name, Switch setQuiet);
  void remove(const std::string& name);
  // False when no peer has that name.
  bool setQuiet(const std::string& name, bool quiet);
  std::vector<std::string> names() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Switch> peers_;
};

}  // namespace sim
