#pragma once
// The base of every widget: a rectangle in its superview with the state the
// screens set on it (hidden, alpha, colours, tag, user interaction), its
// layer, its subviews, gesture recognizers and constraints. No pixel layout
// is done; frames are what the code sets.
//
// Ownership: a view owns its subviews, layer, recognizers and constraints;
// the superview and owning controller are plain back pointers that their
// owners clear, so a view always lives in a std::shared_ptr.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Layer.hpp"
#include "platform/ui/LayoutConstraint.hpp"

namespace platform::ui {

class GestureRecognizer;
class ViewController;
class Window;

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Redraw, Center, Top, Bottom, Left, Right };

// Options of the view animations (a bit set).
enum AnimationOptions : unsigned {
  AnimationNone = 0,
  AnimationAllowUserInteraction = 1u << 1,
  AnimationBeginFromCurrentState = 1u << 2,
  AnimationRepeat = 1u << 3,
  AnimationAutoreverse = 1u << 4,
  AnimationCurveEaseInOut = 0,
  AnimationCurveEaseIn = 1u << 16,
  AnimationCurveEaseOut = 2u << 16,
  AnimationCurveLinear = 3u << 16,
  AnimationTransitionFlipFromLeft = 1u << 20,
  AnimationTransitionFlipFromRight = 2u << 20,
  AnimationTransitionCrossDissolve = 5u << 20,
};

class View : public std::enable_shared_from_this<View> {
 public:
  View();
  explicit View(const Rect& frame);
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // The widget's kind, for the renderer and for messages.
  virtual const char* kind() const { return "View"; }
  // Text a view shows of its own drawing (a chart's bars), one entry per
  // line, for the text renderer; nothing by default, and then the renderer
  // shows the view's subviews.
  virtual std::vector<std::string> renderedText() const { return {}; }

  // Geometry.
  const Rect& frame() const { return frame_; }
  virtual void setFrame(const Rect& frame);
  Rect bounds() const { return {0, 0, frame_.width(), frame_.height()}; }
  void setBounds(const Rect& bounds) { setFrame({frame_.origin, bounds.size}); }
  Point center() const { return {frame_.midX(), frame_.midY()}; }
  void setCenter(Point c);
  AffineTransform transform;

  // Look.
  bool isHidden() const { return hidden_; }
  virtual void setHidden(bool hidden) { hidden_ = hidden; }
  double alpha() const { return alpha_; }
  void setAlpha(double alpha) { alpha_ = alpha; }
  std::optional<Color> backgroundColor;
  std::optional<Color> tintColor;
  ContentMode contentMode = ContentMode::ScaleToFill;
  bool isOpaque = true;
  bool clipsToBounds() const { return layer_->masksToBounds; }
  void setClipsToBounds(bool clips) { layer_->masksToBounds = clips; }
  Layer& layer() { return *layer_; }
  const Layer& layer() const { return *layer_; }
  const std::shared_ptr<Layer>& layerPointer() const { return layer_; }

  // Identity and input.
  int tag = 0;
  bool isUserInteractionEnabled = true;
  std::string accessibilityIdentifier;
  std::string accessibilityLabel;

  // Hierarchy. Subviews are back to front.
  View* superview() const { return superview_; }
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  void addSubview(std::shared_ptr<View> view);
  void insertSubview(std::shared_ptr<View> view, size_t index);
  void insertSubviewBelow(std::shared_ptr<View> view, const View* sibling);
  void insertSubviewAbove(std::shared_ptr<View> view, const View* sibling);
  void removeFromSuperview();
  void bringSubviewToFront(const View* view);
  void sendSubviewToBack(const View* view);
  bool isDescendantOf(const View* view) const;
  // This view or the first descendant (depth first) with the tag.
  std::shared_ptr<View> viewWithTag(int tag);
  // The window this view is in, if any.
  Window* window() const;
  // The controller whose root view this is, if any.
  ViewController* owningViewController() const { return owner_; }

  // Hooks, as the platform calls them.
  virtual void willMoveToSuperview(View*) {}
  virtual void didMoveToSuperview() {}
  virtual void awakeFromNib() {}
  virtual void layoutSubviews() {}
  void setNeedsLayout() { needsLayout_ = true; }
  // Runs layoutSubviews() when setNeedsLayout() was called since the last run.
  void layoutIfNeeded();

  // Constraints owned by this view.
  bool translatesAutoresizingMaskIntoConstraints = true;
  const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const { return constraints_; }
  void addConstraint(std::shared_ptr<LayoutConstraint> constraint);
  void removeConstraint(const LayoutConstraint* constraint);
  LayoutAnchor anchor(LayoutAttribute attribute) { return {this, attribute}; }
  LayoutAnchor topAnchor() { return anchor(LayoutAttribute::Top); }
  LayoutAnchor bottomAnchor() { return anchor(LayoutAttribute::Bottom); }
  LayoutAnchor leadingAnchor() { return anchor(LayoutAttribute::Leading); }
  LayoutAnchor trailingAnchor() { return anchor(LayoutAttribute::Trailing); }
  LayoutAnchor widthAnchor() { return anchor(LayoutAttribute::Width); }
  LayoutAnchor heightAnchor() { return anchor(LayoutAttribute::Height); }
  LayoutAnchor centerXAnchor() { return anchor(LayoutAttribute::CenterX); }
  LayoutAnchor centerYAnchor() { return anchor(LayoutAttribute::CenterY); }

  // Gesture recognizers.
  void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
  void removeGestureRecognizer(const GestureRecognizer* recognizer);
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

  // First responder (the view that receives typing). Only text inputs can
  // become it; the keyboard shows while one is.
  virtual bool canBecomeFirstResponder() const { return false; }
  virtual bool becomeFirstResponder();
  virtual bool resignFirstResponder();
  bool isFirstResponder() const;
  // Resigns the first responder if it is this view or inside it.
  bool endEditing(bool force);

  // Touches on the view itself (a tap on the background).
  virtual void touchesBegan(Point) {}

  // Whether a person could see this view: it and every ancestor are not
  // hidden and not transparent (alpha at least 0.01).
  bool isVisibleInHierarchy() const;
  // Whether a person could touch it: visible, and it and every ancestor
  // take user interaction.
  virtual bool isInteractable() const;

  // View animations. The `animations` block runs at once (model values change
  // immediately, as on the phone) and the call is recorded with its
  // parameters (AnimationLog); `completion` runs on the main run loop when
  // delay + duration have passed, with true.
  static void animate(double duration, std::function<void()> animations, std::function<void(bool)> completion = {});
  static void animate(double duration, double delay, unsigned options, std::function<void()> animations,
                      std::function<void(bool)> completion = {});
  static void animateWithSpring(double duration, double delay, double damping, double velocity, unsigned options,
                                std::function<void()> animations, std::function<void(bool)> completion = {});
  static void transition(View& view, double duration, unsigned options, std::function<void()> animations,
                         std::function<void(bool)> completion = {});
  static void performWithoutAnimation(const std::function<void()>& actions);

 private:
  friend class ViewController;
  void detachSubview(View* view);

  Rect frame_;
  bool hidden_ = false;
  double alpha_ = 1;
  std::shared_ptr<Layer> layer_;
  View* superview_ = nullptr;
  ViewController* owner_ = nullptr;
  std::vector<std::shared_ptr<View>> subviews_;
  std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
  std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
  bool needsLayout_ = false;
};

using ViewPtr = std::shared_ptr<View>;

// Makes a widget the way the platform's initialisers do.
template <typename T, typename... Args>
std::shared_ptr<T> make(Args&&... args) {
  return std::make_shared<T>(std::forward<Args>(args)...);
}

}  // namespace platform::ui
