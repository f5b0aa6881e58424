/*
 * Builds constraints as plain records that hold weak and raw pointers to their two views.
 * Activation hands each constraint to its views' nearest common ancestor through that view's
 * addConstraint, and deactivation asks the owning view to remove it, then clears the owner. Each
 * anchor builds a constraint from its own view and attribute; every maker except constraintEqualTo
 * uses a multiplier of 1.
 */
#include "platform/ui/LayoutConstraint.hpp"

#include "platform/ui/View.hpp"

namespace platform::ui {

std::shared_ptr<LayoutConstraint> LayoutConstraint::make(View* first, LayoutAttribute firstAttribute,
                                                         LayoutRelation relation, View* second,
                                                         LayoutAttribute secondAttribute, double multiplier,
                                                         double constant) {
  auto c = std::make_shared<LayoutConstraint>();
  // weak_from_this is empty for a view not owned by a shared_ptr, and activate then treats that
  // item as absent.
  if (first) c->first_ = first->weak_from_this();
  if (second) c->second_ = second->weak_from_this();
  // The raw pointers are used only after their weak counterparts show the view is still alive.
  c->firstRaw_ = first;
  c->secondRaw_ = second;
  c->firstAttribute = firstAttribute;
  c->secondAttribute = secondAttribute;
  c->relation = relation;
  c->multiplier = multiplier;
  c->constant = constant;
  return c;
}

namespace {
// Walks up from a and returns the first view that contains b as a descendant. With no b, or with a
// and b in separate trees, it returns a.
View* commonAncestor(View* a, View* b) {
  if (!b) return a;
  for (View* v = a; v; v = v->superview()) {
    if (b->isDescendantOf(v)) return v;
  }
  return a;
}
}  // namespace

void LayoutConstraint::setActive(bool active) {
  // Setting the current state again does nothing.
  if (active == active_) return;
  if (active) {
    activate({shared_from_this()});
    return;
  }
  if (owner_) owner_->removeConstraint(this);
  active_ = false;
  owner_ = nullptr;
}

void LayoutConstraint::activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
  for (const auto& c : constraints) {
    // Null constraints and ones already active are skipped.
    if (!c || c->active_) continue;
    // If the first view has gone, commonAncestor returns null and the constraint stays inactive;
    // if only the second has gone, the first view owns it.
    View* first = c->first_.lock() ? c->firstRaw_ : nullptr;
    View* second = c->second_.lock() ? c->secondRaw_ : nullptr;
    if (View* owner = commonAncestor(first, second)) owner->addConstraint(c);
  }
}

void LayoutConstraint::deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
  for (const auto& c : constraints) {
    if (c) c->setActive(false);
  }
}

std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintEqualTo(const LayoutAnchor& other, double constant,
                                                                  double multiplier) const {
  return LayoutConstraint::make(view, attribute, LayoutRelation::Equal, other.view, other.attribute, multiplier,
                                constant);
}

std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintGreaterThanOrEqualTo(const LayoutAnchor& other,
                                                                               double constant) const {
  return LayoutConstraint::make(view, attribute, LayoutRelation::GreaterThanOrEqual, other.view, other.attribute, 1,
                                constant);
}

std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintLessThanOrEqualTo(const LayoutAnchor& other,
                                                                            double constant) const {
  return LayoutConstraint::make(view, attribute, LayoutRelation::LessThanOrEqual, other.view, other.attribute, 1,
                                constant);
}

std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintEqualToConstant(double constant) const {
  // A constant constraint has no second view, so activation gives it to its own view.
  return LayoutConstraint::make(view, attribute, LayoutRelation::Equal, nullptr, LayoutAttribute::NotAnAttribute, 1,
                                constant);
}

}  // namespace platform::ui
