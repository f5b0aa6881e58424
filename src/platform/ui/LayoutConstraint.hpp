#pragma once
// Layout constraints as data. Nothing is solved: screens keep outlets to the
// constraints whose constants they change, and tests read them.
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

class View;

enum class LayoutAttribute {
  NotAnAttribute, Left, Right, Top, Bottom, Leading, Trailing, Width, Height, CenterX, CenterY,
  LastBaseline, TopMargin, BottomMargin, LeadingMargin, TrailingMargin,
};
enum class LayoutRelation { LessThanOrEqual, Equal, GreaterThanOrEqual };

class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
 public:
  static constexpr float kRequired = 1000;

  static std::shared_ptr<LayoutConstraint> make(View* first, LayoutAttribute firstAttribute, LayoutRelation relation,
                                                View* second, LayoutAttribute secondAttribute, double multiplier,
                                                double constant);
  // Activation adds each constraint to its items' nearest common ancestor
  // (the first item when there is no second); deactivation removes it.
  static void activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
  static void deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);

  std::shared_ptr<View> firstItem() const { return first_.lock(); }
  std::shared_ptr<View> secondItem() const { return second_.lock(); }
  LayoutAttribute firstAttribute = LayoutAttribute::NotAnAttribute;
  LayoutAttribute secondAttribute = LayoutAttribute::NotAnAttribute;
  LayoutRelation relation = LayoutRelation::Equal;
  double multiplier = 1;
  double constant = 0;
  float priority = kRequired;
  std::string identifier;

  bool isActive() const { return active_; }
  // Same as activate({this}) or deactivate({this}).
  void setActive(bool active);

 private:
  std::weak_ptr<View> first_, second_;
  View* firstRaw_ = nullptr;
  View* secondRaw_ = nullptr;
  View* owner_ = nullptr;
  bool active_ = false;
  friend class View;
};

// One attribute of one view, to make constraints from (the anchors).
struct LayoutAnchor {
  View* view;
  LayoutAttribute attribute;

  std::shared_ptr<LayoutConstraint> constraintEqualTo(const LayoutAnchor& other, double constant = 0,
                                                      double multiplier = 1) const;
  std::shared_ptr<LayoutConstraint> constraintGreaterThanOrEqualTo(const LayoutAnchor& other, double constant = 0) const;
  std::shared_ptr<LayoutConstraint> constraintLessThanOrEqualTo(const LayoutAnchor& other, double constant = 0) const;
  std::shared_ptr<LayoutConstraint> constraintEqualToConstant(double constant) const;
};

}  // namespace platform::ui
