#pragma once
// One hook through which a lower layer calls up into a higher one. The lower
// layer declares the hook's interface and calls `Seam<Hook>::get()`; the
// higher layer implements the interface and registers it at the application's
// start with `Seam<Hook>::set()`. Until something registers, get() is null and
// the caller does what it does without that layer. Registered hooks are
// process-lived objects that hold no state of their own (they look up the
// higher layer's singletons when called), so a reset of the singletons leaves
// them valid. Any thread may read a seam; registration happens at start-up.
#include <atomic>

namespace platform {

template <typename Hook>
class Seam {
 public:
  static void set(Hook* hook) { slot().store(hook, std::memory_order_release); }
  static Hook* get() { return slot().load(std::memory_order_acquire); }

 private:
  static std::atomic<Hook*>& slot() {
    static std::atomic<Hook*> hook{nullptr};
    return hook;
  }
};

}  // namespace platform
