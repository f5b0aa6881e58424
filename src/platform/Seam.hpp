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

// The older form of the same thing: a hook that a higher layer sets on a
// lower layer's shared object through a setter (a client, a handler, a
// registry). The alias changes nothing about the member; it marks it, so that
// the start-up's seam map, which names each as "Owner.member", can be checked
// against every member declared so.
template <typename T>
using SetterHook = T;

}  // namespace platform
