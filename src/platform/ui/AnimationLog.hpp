#pragma once
// Records every view animation call with its parameters, so tests can check
// durations, delays and curves; completions are driven by the run loop.
#include <cstddef>
#include <vector>

namespace platform::ui {

class View;

struct ViewAnimationRecord {
  enum class Kind { Animate, Spring, Transition };
  Kind kind = Kind::Animate;
  double duration = 0;
  double delay = 0;
  unsigned options = 0;
  double damping = 0;
  double velocity = 0;
  const View* view = nullptr;  // the view of a transition
  double startTime = 0;        // run-loop time of the call
  bool finished = false;       // its completion has run
};

class AnimationLog {
 public:
  static AnimationLog& shared();

  const std::vector<ViewAnimationRecord>& records() const { return records_; }
  void clear() { records_.clear(); }

  // Internal: used by View's animation calls.
  size_t record(ViewAnimationRecord record);
  void markFinished(size_t index);
  // Nesting depth of performWithoutAnimation.
  int withoutAnimationDepth = 0;

 private:
  std::vector<ViewAnimationRecord> records_;
};

}  // namespace platform::ui
