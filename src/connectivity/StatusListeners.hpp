#pragma once
// The screens that hear the connectivity manager's status codes, in the order
// they came on screen: the one on top hears them. A screen hears from when it
// comes on screen and leaves when it goes; a screen shown over another (a
// load's palette over its room) hears while it is there, and when it goes the
// one below hears again. Screens are held weakly: one that is gone is passed
// over. Main thread.
#include <memory>
#include <vector>

#include "connectivity/StatusMessageDelegate.hpp"

class StatusListeners {
 public:
  // The screen goes on top (from wherever it stood).
  void hear(const std::weak_ptr<StatusMessageDelegate>& screen);
  // The screen no longer hears; the one below it, if it was on top, does.
  void leave(const StatusMessageDelegate* screen);
  // Nobody hears.
  void reset() { screens_.clear(); }
  // The screen on top, or none.
  std::shared_ptr<StatusMessageDelegate> lock() const;
  bool expired() const { return !lock(); }

 private:
  struct Entry {
    const StatusMessageDelegate* key;
    std::weak_ptr<StatusMessageDelegate> screen;
  };
  void dropGone();
  std::vector<Entry> screens_;
};
