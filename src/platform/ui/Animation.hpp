#pragma once
// Layer animations as records: what is animated, between which values, for
// how long. A layer that is given one keeps it under its key and finishes it
// on the main run loop once its time has passed (the test clock moves that
// time in tests), then tells `onStop`.
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/Color.hpp"
#include "platform/ui/Geometry.hpp"

namespace platform::ui {

using AnimationValue = std::variant<std::monostate, double, Point, Size, Rect, Color, AffineTransform>;

enum class FillMode { Removed, Forwards, Backwards, Both };
enum class TimingFunction { Default, Linear, EaseIn, EaseOut, EaseInEaseOut };

class Animation {
 public:
  static constexpr double kDefaultDuration = 0.25;  // seconds, when none is set
  static constexpr double kRepeatForever = std::numeric_limits<double>::infinity();

  virtual ~Animation() = default;
  virtual std::shared_ptr<Animation> clone() const = 0;

  double duration = 0;      // seconds; 0 means kDefaultDuration
  double beginTime = 0;     // seconds of delay
  double repeatCount = 0;   // 0 plays once
  bool autoreverses = false;
  bool isRemovedOnCompletion = true;
  FillMode fillMode = FillMode::Removed;
  TimingFunction timingFunction = TimingFunction::Default;
  // The delegate's animationDidStop: true when it ran to its end, false when
  // it was removed or replaced first.
  std::function<void(bool finished)> onStop;

  // Seconds from being added to its end (repeats and reversal included);
  // infinity when it repeats for ever.
  double totalTime() const;
};

class PropertyAnimation : public Animation {
 public:
  std::string keyPath;
};

class BasicAnimation : public PropertyAnimation {
 public:
  explicit BasicAnimation(std::string path = {}) { keyPath = std::move(path); }
  std::shared_ptr<Animation> clone() const override { return std::make_shared<BasicAnimation>(*this); }
  AnimationValue fromValue, toValue, byValue;
};

class KeyframeAnimation : public PropertyAnimation {
 public:
  explicit KeyframeAnimation(std::string path = {}) { keyPath = std::move(path); }
  std::shared_ptr<Animation> clone() const override { return std::make_shared<KeyframeAnimation>(*this); }
  std::vector<AnimationValue> values;
  std::vector<double> keyTimes;
  std::vector<TimingFunction> timingFunctions;
};

class AnimationGroup : public Animation {
 public:
  std::shared_ptr<Animation> clone() const override;
  std::vector<std::shared_ptr<Animation>> animations;
};

}  // namespace platform::ui
