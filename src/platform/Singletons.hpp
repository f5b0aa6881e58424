#pragma once
// Every process-wide singleton registers a reset function here so that a test
// fixture can start from fresh state with one call.
#include <functional>
#include <atomic>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <string>

namespace platform {

class Singletons {
 public:
  // Registers `reset`, run by resetAll() in reverse order of registration.
  // Returns true so that it can initialise a static.
  static bool registerReset(const std::string& name, std::function<void()> reset);
  static void resetAll();
};

// A lazily created singleton whose instance resetAll() throws away:
//   static Foo& sharedInstance() { return platform::ResettableSingleton<Foo>::get(); }
// Creation is thread-safe; a reset must not race with users of the instance
// (tests reset between cases, when no other thread runs).
template <typename T>
class ResettableSingleton {
 public:
  static T& get() {
    if (T* p = state().instance.load(std::memory_order_acquire)) return *p;
    std::lock_guard lock(state().mutex);
    if (T* p = state().instance.load(std::memory_order_relaxed)) return *p;
    static const bool registered = Singletons::registerReset(typeid(T).name(), [] { destroy(); });
    (void)registered;
    T* created = new T();
    state().instance.store(created, std::memory_order_release);
    return *created;
  }

  static bool exists() { return state().instance.load(std::memory_order_acquire) != nullptr; }

 private:
  struct State {
    std::mutex mutex;
    std::atomic<T*> instance{nullptr};
  };
  static State& state() {
    static State s;
    return s;
  }
  static void destroy() {
    T* old = state().instance.exchange(nullptr, std::memory_order_acq_rel);
    delete old;
  }
};

}  // namespace platform
