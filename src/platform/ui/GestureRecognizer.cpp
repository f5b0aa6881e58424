/*
 * Runs a recognizer's actions as a simulated gesture moves it between states. Every subclass
 * driver funnels into perform, which checks canFire, asks the delegate when a gesture begins,
 * records the state and location, and runs a copy of the actions. It then resets a finished
 * gesture to Possible. Converting a location to another view walks superviews, summing frame
 * origins.
 */
#include "platform/ui/GestureRecognizer.hpp"

#include <algorithm>

#include "platform/ui/View.hpp"

namespace platform::ui {

GestureRecognizer::GestureRecognizer(Action action) {
  if (action) actions_.push_back({nullptr, std::move(action)});
}

void GestureRecognizer::addTarget(const void* target, Action action) {
  if (action) actions_.push_back({target, std::move(action)});
}

void GestureRecognizer::removeTarget(const void* target) {
  // A null target removes every action, including the constructor's, which is stored under a null
  // target.
  std::erase_if(actions_, [&](const Target& t) { return target == nullptr || t.target == target; });
}

namespace {
Point originInRoot(const View* v) {
  Point p;
  // Sums frame origins up to the root and ignores bounds and transforms: a view at (10, 20) inside
  // one at (5, 5) gives (15, 25).
  for (; v; v = v->superview()) {
    p.x += v->frame().x();
    p.y += v->frame().y();
  }
  return p;
}
}  // namespace

Point GestureRecognizer::location(const View* other) const {
  if (!view_ || !other || other == view_) return location_;
  const Point mine = originInRoot(view_);
  const Point theirs = originInRoot(other);
  // Converts through root coordinates: location (2, 3) in a view at root (15, 25), seen from a
  // view at root (10, 10), is (7, 18).
  return {location_.x + mine.x - theirs.x, location_.y + mine.y - theirs.y};
}

bool GestureRecognizer::canFire() const { return isEnabled && view_ && view_->isInteractable(); }

bool GestureRecognizer::perform(GestureState state, Point location) {
  if (!canFire()) return false;
  // A one-step Ended from Possible (a tap or swipe) counts as beginning, but Ended after Began or
  // Changed does not, so the delegate is asked once per gesture.
  const bool beginning =
      state == GestureState::Began || (state == GestureState::Ended && state_ != GestureState::Began &&
                                       state_ != GestureState::Changed);
  if (beginning) {
    if (auto d = delegate(); d && !d->gestureRecognizerShouldBegin(*this)) {
      // A refusal leaves the state at Failed rather than Possible; a following Ended still counts
      // as beginning and asks again.
      state_ = GestureState::Failed;
      return false;
    }
  }
  state_ = state;
  location_ = location;
  // Keeps the view alive while actions run, since an action may drop its last owner; the actions
  // run from a copy so they may change the list.
  auto keepView = view_->weak_from_this().lock();
  const auto snapshot = actions_;
  for (const auto& t : snapshot) t.action(*this);
  if (state == GestureState::Ended || state == GestureState::Cancelled || state == GestureState::Failed) {
    // The reset happens after the actions, so they still read Ended, Cancelled or Failed.
    state_ = GestureState::Possible;
  }
  return true;
}

bool TapGestureRecognizer::simulateTap() {
  if (!view()) return false;
  return simulateTap({view()->bounds().midX(), view()->bounds().midY()});
}

bool TapGestureRecognizer::simulateTap(Point at) { return perform(GestureState::Ended, at); }

bool LongPressGestureRecognizer::simulatePress(Point at) {
  // Ended is sent only when Began was accepted.
  if (!perform(GestureState::Began, at)) return false;
  return perform(GestureState::Ended, at);
}

bool SwipeGestureRecognizer::simulateSwipe(SwipeDirection swiped, Point at) {
  // direction is a bitmask: with SwipeLeft | SwipeRight set, a SwipeUp does nothing and returns
  // false.
  if ((direction & swiped) == 0) return false;
  return perform(GestureState::Ended, at);
}

bool PanGestureRecognizer::simulate(GestureState state, Point location, Point translation, Point velocity) {
  translation_ = translation;
  velocity_ = velocity;
  return perform(state, location);
}

bool PanGestureRecognizer::simulatePan(Point from, Point to, int steps) {
  steps = std::max(steps, 0);
  // The translation counts from `anchor`, where it was `base`; a handler that
  // calls setTranslation moves both to the finger's position.
  Point anchor = from, base{0, 0};
  auto step = [&](GestureState state, Point at) {
    // Translation counts from anchor with base added: a pan from (0, 0) to (10, 0) in one step
    // gives 0, 5 and 10, unless a handler resets it.
    const Point given{base.x + at.x - anchor.x, base.y + at.y - anchor.y};
    if (!simulate(state, at, given)) return false;
    // A handler's setTranslation changed translation_; that value becomes base at this finger
    // position, so later steps continue from it.
    if (translation_ != given) {
      base = translation_;
      anchor = at;
    }
    return true;
  };
  if (!step(GestureState::Began, from)) return false;
  for (int i = 1; i <= steps; ++i) {
    // Dividing by steps + 1 keeps every Changed point strictly between from and to; with steps 1
    // the only Changed step is at the midpoint.
    const double f = static_cast<double>(i) / (steps + 1);
    // A refused Changed step is ignored; only Began and Ended decide the result.
    step(GestureState::Changed, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
  }
  return step(GestureState::Ended, to);
}

}  // namespace platform::ui
