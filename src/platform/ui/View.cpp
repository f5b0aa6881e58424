/*
 * Keeps the view tree: each view owns its subviews through shared_ptrs in back-to-front order, and
 * subviews, constraints and gesture recognizers point back at their view with raw pointers that
 * these methods keep in step. Focus is the single first responder held by the shared Keyboard.
 * Animations are written to the shared AnimationLog, run their blocks at once, and have their
 * completion posted on the main run loop.
 */
#include "platform/ui/View.hpp"

#include <algorithm>

#include "platform/RunLoop.hpp"
#include "platform/ui/AnimationLog.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Keyboard.hpp"
#include "platform/ui/Window.hpp"

namespace platform::ui {

View::View() : layer_(std::make_shared<Layer>()) {}

View::View(const Rect& frame) : View() { setFrame(frame); }

// Subviews and recognizers may outlive this view through other shared_ptrs, so their back-pointers
// are cleared rather than left pointing at a destroyed view.
View::~View() {
  for (auto& s : subviews_) s->superview_ = nullptr;
  for (auto& r : recognizers_) r->view_ = nullptr;
}

void View::setFrame(const Rect& frame) {
  frame_ = frame;
  layer_->frame = frame;
}

void View::setCenter(Point c) {
  // The size is kept: a 100 by 40 frame centred at (50, 50) gets origin (0, 30).
  frame_.origin = {c.x - frame_.width() / 2, c.y - frame_.height() / 2};
  layer_->frame = frame_;
}

void View::addSubview(std::shared_ptr<View> view) { insertSubview(std::move(view), subviews_.size()); }

void View::insertSubview(std::shared_ptr<View> view, size_t index) {
  // Null, the view itself or one of its ancestors is ignored; adding an ancestor would make a
  // cycle.
  if (!view || view.get() == this || isDescendantOf(view.get())) return;
  // Reordering within the same superview sends no will/didMove callbacks.
  if (view->superview_ == this) {
    // Moving within the same superview: take it out first, keeping it alive.
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    const auto old = static_cast<size_t>(it - subviews_.begin());
    subviews_.erase(it);
    // The index counts slots before the removal: moving A in [A, B, C] to index 3 leaves [B, C]
    // and index 2, so A goes last.
    if (index > old) --index;
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), std::move(view));
    return;
  }
  // Leaving the old superview runs that superview's callbacks first; an index past the end
  // appends.
  view->removeFromSuperview();
  view->willMoveToSuperview(this);
  index = std::min(index, subviews_.size());
  view->superview_ = this;
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
  view->didMoveToSuperview();
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View* sibling) {
  // A subview of this view is removed first, with its callbacks and focus resign, then put back; a
  // sibling that isn't found sends it to the back (the above form sends it to the front).
  if (view && view->superview_ == this) view->removeFromSuperview();
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& s) { return s.get() == sibling; });
  insertSubview(std::move(view), it == subviews_.end() ? 0 : static_cast<size_t>(it - subviews_.begin()));
}

void View::insertSubviewAbove(std::shared_ptr<View> view, const View* sibling) {
  if (view && view->superview_ == this) view->removeFromSuperview();
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& s) { return s.get() == sibling; });
  insertSubview(std::move(view),
                it == subviews_.end() ? subviews_.size() : static_cast<size_t>(it - subviews_.begin()) + 1);
}

void View::removeFromSuperview() {
  View* parent = superview_;
  if (!parent) return;
  // Holds the view alive, since detaching drops the parent's reference, which may be the last;
  // shared_from_this needs the view to be owned by a shared_ptr.
  auto keep = shared_from_this();
  if (auto fr = Keyboard::shared().firstResponder(); fr && (fr.get() == this || fr->isDescendantOf(this))) {
    // Focus inside the leaving subtree is resigned first; a refusal is not checked and removal
    // goes on.
    fr->resignFirstResponder();
  }
  willMoveToSuperview(nullptr);
  parent->detachSubview(this);
  didMoveToSuperview();
}

void View::detachSubview(View* view) {
  view->superview_ = nullptr;
  std::erase_if(subviews_, [&](const auto& s) { return s.get() == view; });
}

void View::bringSubviewToFront(const View* view) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& s) { return s.get() == view; });
  if (it == subviews_.end()) return;
  // The copy keeps the view alive between erase and push_back; the last entry is frontmost.
  auto keep = *it;
  subviews_.erase(it);
  subviews_.push_back(std::move(keep));
}

void View::sendSubviewToBack(const View* view) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& s) { return s.get() == view; });
  if (it == subviews_.end()) return;
  auto keep = *it;
  subviews_.erase(it);
  subviews_.insert(subviews_.begin(), std::move(keep));
}

bool View::isDescendantOf(const View* view) const {
  // Starts at this view, so a view counts as its own descendant.
  for (const View* v = this; v; v = v->superview_) {
    if (v == view) return true;
  }
  return false;
}

std::shared_ptr<View> View::viewWithTag(int wanted) {
  if (tag == wanted) return shared_from_this();
  for (auto& s : subviews_) {
    if (auto found = s->viewWithTag(wanted)) return found;
  }
  return nullptr;
}

Window* View::window() const {
  const View* top = this;
  while (top->superview_) top = top->superview_;
  return dynamic_cast<Window*>(const_cast<View*>(top));
}

void View::layoutIfNeeded() {
  if (!needsLayout_) return;
  // Cleared before layoutSubviews, so a layout that marks the view dirty again leaves it dirty for
  // the next call.
  needsLayout_ = false;
  layoutSubviews();
}

void View::addConstraint(std::shared_ptr<LayoutConstraint> constraint) {
  if (!constraint) return;
  if (std::find(constraints_.begin(), constraints_.end(), constraint) != constraints_.end()) return;
  constraint->owner_ = this;
  constraint->active_ = true;
  constraints_.push_back(std::move(constraint));
}

void View::removeConstraint(const LayoutConstraint* constraint) {
  std::erase_if(constraints_, [&](const auto& c) {
    if (c.get() != constraint) return false;
    c->owner_ = nullptr;
    c->active_ = false;
    return true;
  });
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
  if (!recognizer) return;
  // A recognizer on another view is taken from it first; one already on this view is left as is.
  if (recognizer->view_ && recognizer->view_ != this) recognizer->view_->removeGestureRecognizer(recognizer.get());
  if (recognizer->view_ == this) return;
  recognizer->view_ = this;
  recognizers_.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
  std::erase_if(recognizers_, [&](const auto& r) {
    if (r.get() != recognizer) return false;
    r->view_ = nullptr;
    return true;
  });
}

bool View::becomeFirstResponder() {
  if (!canBecomeFirstResponder()) return false;
  auto& keyboard = Keyboard::shared();
  auto current = keyboard.firstResponder();
  if (current.get() == this) return true;
  if (current) {
    // focusMoving is true only while the current responder resigns; if it refuses, focus stays
    // with it and this call fails.
    keyboard.focusMoving = true;
    const bool resigned = current->resignFirstResponder();
    keyboard.focusMoving = false;
    if (!resigned) return false;
  }
  keyboard.setFirstResponder(shared_from_this());
  return true;
}

bool View::resignFirstResponder() {
  auto& keyboard = Keyboard::shared();
  if (keyboard.firstResponder().get() == this) keyboard.setFirstResponder(nullptr);
  return true;
}

bool View::isFirstResponder() const { return Keyboard::shared().firstResponder().get() == this; }

bool View::endEditing(bool force) {
  auto current = Keyboard::shared().firstResponder();
  // Nothing to end when no responder lies in this subtree.
  if (!current || !current->isDescendantOf(this)) return true;
  if (current->resignFirstResponder()) return true;
  // A refused resign is overridden only when forced, by clearing the Keyboard without the
  // responder's own resign steps; unforced, the result is false.
  if (force) Keyboard::shared().setFirstResponder(nullptr);
  return force;
}

bool View::isVisibleInHierarchy() const {
  for (const View* v = this; v; v = v->superview_) {
    // Alpha below 0.01 counts as hidden, and any hidden ancestor hides the view.
    if (v->hidden_ || v->alpha_ < 0.01) return false;
  }
  return true;
}

bool View::isInteractable() const {
  for (const View* v = this; v; v = v->superview_) {
    if (v->hidden_ || v->alpha_ < 0.01 || !v->isUserInteractionEnabled) return false;
  }
  return true;
}

namespace {

void runAnimation(ViewAnimationRecord record, const std::function<void()>& animations,
                  std::function<void(bool)> completion) {
  auto& log = AnimationLog::shared();
  // Inside performWithoutAnimation both times are zeroed, so completion is posted with a wait of
  // 0.
  if (log.withoutAnimationDepth > 0) {
    record.duration = 0;
    record.delay = 0;
  }
  record.startTime = RunLoop::main().now();
  const double after = record.delay + record.duration;
  const size_t index = log.record(record);
  // The block runs now, so its changes take effect at once; only completion waits, for example
  // delay 0.5 and duration 0.3 post it after 0.8 seconds, and it always gets true.
  if (animations) animations();
  RunLoop::main().postAfter(after, [index, completion = std::move(completion)] {
    AnimationLog::shared().markFinished(index);
    if (completion) completion(true);
  });
}

}  // namespace

void View::animate(double duration, std::function<void()> animations, std::function<void(bool)> completion) {
  animate(duration, 0, AnimationNone, std::move(animations), std::move(completion));
}

void View::animate(double duration, double delay, unsigned options, std::function<void()> animations,
                   std::function<void(bool)> completion) {
  ViewAnimationRecord r;
  r.kind = ViewAnimationRecord::Kind::Animate;
  r.duration = duration;
  r.delay = delay;
  r.options = options;
  runAnimation(r, animations, std::move(completion));
}

void View::animateWithSpring(double duration, double delay, double damping, double velocity, unsigned options,
                             std::function<void()> animations, std::function<void(bool)> completion) {
  ViewAnimationRecord r;
  r.kind = ViewAnimationRecord::Kind::Spring;
  r.duration = duration;
  r.delay = delay;
  r.damping = damping;
  r.velocity = velocity;
  r.options = options;
  runAnimation(r, animations, std::move(completion));
}

void View::transition(View& view, double duration, unsigned options, std::function<void()> animations,
                      std::function<void(bool)> completion) {
  ViewAnimationRecord r;
  r.kind = ViewAnimationRecord::Kind::Transition;
  r.duration = duration;
  r.options = options;
  r.view = &view;
  runAnimation(r, animations, std::move(completion));
}

void View::performWithoutAnimation(const std::function<void()>& actions) {
  auto& log = AnimationLog::shared();
  // A depth count, so nested calls keep suppression on until the outermost one returns.
  ++log.withoutAnimationDepth;
  if (actions) actions();
  --log.withoutAnimationDepth;
}

}  // namespace platform::ui
