#pragma once
// Puts a hook behind a seam for as long as the guard lives, then puts back
// whatever was there before, also when a failing assertion ends the test
// early, so that no later test finds the seam pointing at a dead object.
//
//   razad_test::ScopedSeam<SignOutSeam> swap(&recordingHook);
#include <type_traits>

namespace razad_test {

template <typename Seam>
class ScopedSeam {
 public:
  using Hook = std::remove_pointer_t<decltype(Seam::get())>;

  explicit ScopedSeam(Hook* hook) : previous_(Seam::get()) { Seam::set(hook); }
  ~ScopedSeam() { Seam::set(previous_); }
  ScopedSeam(const ScopedSeam&) = delete;
  ScopedSeam& operator=(const ScopedSeam&) = delete;

  // Changes the hook while the guard lives; the one from before still comes back.
  void set(Hook* hook) { Seam::set(hook); }

 private:
  Hook* previous_;
};

}  // namespace razad_test
