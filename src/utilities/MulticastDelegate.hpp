#pragma once
// A list of delegates held weakly. Notifying it first drops, keeping the
// order, the entries whose object is gone, then calls the action once for
// each remaining delegate in list order. Entries are typed, so every one that
// is still there conforms to the protocol T.
//
// No part of the application adds an entry (so, for example, the Bluetooth
// manager's notification list stays empty and reaches nobody); the list is
// public as it is on the phone, for whoever comes to fill it.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "utilities/Weak.hpp"

template <typename T>
class MulticastDelegate {
 public:
  std::vector<Weak<T>> delegates;

  void invokeDelegates(const std::function<void(T&)>& action) {
    std::erase_if(delegates, [](const Weak<T>& entry) { return entry.value.expired(); });
    // A delegate may change the list while it is told: walk a copy.
    const std::vector<Weak<T>> current = delegates;
    for (const Weak<T>& entry : current) {
      if (auto delegate = entry.get()) action(*delegate);
    }
  }
};
