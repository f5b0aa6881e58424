#pragma once
// Work that is handed to someone else (the main queue, a timer, a cloud or
// cache reply, an alert action) and that belongs to an object which may be
// gone by the time it runs: a screen that was closed, a presenter that was
// dropped. The work holds the object weakly and runs only while it lives:
//
//   platform::DispatchQueue::main().asyncAfter(2, platform::whileAlive(this, [](Screen& self) { self.reload(); }));
//   cloud.fetch(..., platform::whileAlive(this, [](Screen& self, CloudReply reply) { self.show(reply); }));
//   cache.fetch(..., platform::onMainWhileAlive(this, [](Screen& self, Rows rows) { self.show(rows); }));
//   platform::runOnMainWhileAlive(this, [](Presenter& self) { self.refresh(); });
//
// `self` is the object as the type named where the work was made (the class
// of the member function that passes `this`), held strongly for the length of
// the call. The object must derive from std::enable_shared_from_this; one that
// is not owned by a shared_ptr counts as gone. Calls run on whichever thread
// invokes the callable: the object's own thread rules still apply.
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/Dispatch.hpp"

namespace platform {

// `self` as a shared_ptr of its own type; empty when no shared_ptr owns it.
template <typename T>
std::shared_ptr<T> sharedSelf(T& self) {
  return std::static_pointer_cast<T>(self.weak_from_this().lock());
}

// A callable that, for any arguments, calls fn(self, arguments...) while
// `self` lives and does nothing once it is gone. Its result is dropped.
template <typename T, typename F>
auto whileAlive(std::weak_ptr<T> self, F fn) {
  return [weak = std::move(self), fn = std::move(fn)](auto&&... args) {
    if (auto strong = weak.lock()) (void)fn(*strong, std::forward<decltype(args)>(args)...);
  };
}

template <typename T, typename F>
auto whileAlive(const std::shared_ptr<T>& self, F fn) {
  return whileAlive(std::weak_ptr<T>(self), std::move(fn));
}

template <typename T, typename F>
auto whileAlive(T* self, F fn) {
  return whileAlive(self ? sharedSelf(*self) : std::shared_ptr<T>(), std::move(fn));
}

// A callable for replies that arrive on another queue (the cache's, a
// worker's): each call posts fn(self, copies of its arguments...) to the main
// queue, where it runs only if `self` still lives by then.
template <typename Self, typename F>
auto onMainWhileAlive(const Self& self, F fn) {
  return [work = whileAlive(self, std::move(fn))](auto&&... args) {
    DispatchQueue::main().async([work, ... copies = std::decay_t<decltype(args)>(std::forward<decltype(args)>(args))] {
      work(copies...);
    });
  };
}

// Posts fn(self) to the main queue; it runs there only if `self` still lives.
template <typename Self, typename F>
void runOnMainWhileAlive(const Self& self, F fn) {
  DispatchQueue::main().async(whileAlive(self, std::move(fn)));
}

}  // namespace platform
