#pragma once
// Gesture recognizers with their state and location. Nothing recognises
// touches here: the simulate* drivers play a person's gesture, moving the
// recognizer through its states and calling its actions at each, as the
// platform does. A recognizer that is disabled, not on a view, on a view a
// person cannot reach, or whose delegate refuses to begin, does nothing.
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Geometry.hpp"

namespace platform::ui {

class View;
class GestureRecognizer;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };

class GestureRecognizerDelegate {
 public:
  virtual ~GestureRecognizerDelegate() = default;
  virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
  virtual bool shouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) { return false; }
};

class GestureRecognizer {
 public:
  using Action = std::function<void(GestureRecognizer& sender)>;

  explicit GestureRecognizer(Action action = {});
  virtual ~GestureRecognizer() = default;
  virtual const char* kind() const { return "GestureRecognizer"; }

  void addTarget(const void* target, Action action);
  void removeTarget(const void* target);
  size_t actionCount() const { return actions_.size(); }

  GestureState state() const { return state_; }
  View* view() const { return view_; }
  // The touch location in the recognizer's view, or in `other` (converted by
  // the frames' origins; no transforms).
  Point location() const { return location_; }
  Point location(const View* other) const;
  bool isEnabled = true;
  bool cancelsTouchesInView = true;

  void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }

  // Can a person perform it now?
  bool canFire() const;

 protected:
  // Moves to `state` at `location` and calls the actions. Beginning (Began,
  // or Ended for a one-step gesture from Possible) asks the delegate first.
  bool perform(GestureState state, Point location);

 private:
  friend class View;
  struct Target {
    const void* target;
    Action action;
  };
  std::vector<Target> actions_;
  GestureState state_ = GestureState::Possible;
  Point location_;
  View* view_ = nullptr;
  std::weak_ptr<GestureRecognizerDelegate> delegate_;
};

class TapGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  const char* kind() const override { return "TapGestureRecognizer"; }
  int numberOfTapsRequired = 1;
  int numberOfTouchesRequired = 1;
  // A tap at `at` (the view's centre when not given).
  bool simulateTap();
  bool simulateTap(Point at);
};

class LongPressGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  const char* kind() const override { return "LongPressGestureRecognizer"; }
  double minimumPressDuration = 0.5;
  double allowableMovement = 10;
  // A press held long enough: Began, then Ended.
  bool simulatePress(Point at);
};

enum SwipeDirection : unsigned { SwipeRight = 1, SwipeLeft = 2, SwipeUp = 4, SwipeDown = 8 };

class SwipeGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  const char* kind() const override { return "SwipeGestureRecognizer"; }
  unsigned direction = SwipeRight;
  int numberOfTouchesRequired = 1;
  // A swipe in `swiped`; recognised only when it is one of `direction`.
  bool simulateSwipe(SwipeDirection swiped, Point at = {});
};

class PanGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  const char* kind() const override { return "PanGestureRecognizer"; }
  int minimumNumberOfTouches = 1;

  Point translation() const { return translation_; }
  void setTranslation(Point translation) { translation_ = translation; }
  Point velocity() const { return velocity_; }

  // One step of a pan: the state, where the finger is, how far it moved since
  // the start (or the last setTranslation) and how fast.
  bool simulate(GestureState state, Point location, Point translation, Point velocity = {});
  // A whole pan from `from` to `to`: Began at `from`, `steps` Changed steps,
  // Ended at `to`.
  bool simulatePan(Point from, Point to, int steps = 1);

 private:
  Point translation_, velocity_;
};

}  // namespace platform::ui
