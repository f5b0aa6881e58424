// Animations are recorded with their parameters and finish on the run loop's
// test clock.
#include <gtest/gtest.h>

#include "platform/ui/AnimationLog.hpp"
#include "platform/ui/Layer.hpp"
#include "platform/ui/PulseAnimation.hpp"
#include "platform/ui/View.hpp"
#include "support/AppTest.hpp"

using namespace platform::ui;

namespace {

// The fixture adds nothing: tests move time forward with runFor and drain on AppTest's clock.
class AnimationTest : public razad_test::AppTest {};

TEST_F(AnimationTest, ViewAnimationsChangeValuesAtOnceAndCompleteWhenTheirTimeHasPassed) {
  auto banner = std::make_shared<View>();
  banner->setAlpha(0);
  std::vector<std::string> done;
  // Fade in over 0.5 s, then (as a toast does) fade out 2 s later over 0.9 s.
  View::animate(0.5, 0, AnimationCurveEaseIn, [&] { banner->setAlpha(1); }, [&](bool) { done.push_back("in"); });
  // With its 2 s delay and 0.9 s length, this fade ends 2.9 s after the start.
  View::animate(0.9, 2.0, AnimationNone, [&] { banner->setAlpha(0); }, [&](bool finished) {
    EXPECT_TRUE(finished);
    done.push_back("out");
  });
  // The animation blocks run at once, so alpha already holds the value set by the later block, 0.
  EXPECT_EQ(banner->alpha(), 0) << "the last block ran at once";
  const auto& records = AnimationLog::shared().records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].duration, 0.5);
  EXPECT_EQ(records[0].options, static_cast<unsigned>(AnimationCurveEaseIn));
  EXPECT_EQ(records[1].delay, 2.0);

  // At 0.4 s the 0.5 s fade-in is still running; at 0.6 s it has ended.
  runFor(0.4);
  EXPECT_TRUE(done.empty());
  runFor(0.2);
  EXPECT_EQ(done, std::vector<std::string>{"in"});
  // 0.6 + 2.3 = 2.9 s, which is exactly where the delayed fade ends.
  runFor(2.3);
  EXPECT_EQ(done, (std::vector<std::string>{"in", "out"}));
  EXPECT_TRUE(AnimationLog::shared().records()[1].finished);

  // Inside performWithoutAnimation the 3 s animation does not wait: its completion runs on the
  // next drain.
  View::performWithoutAnimation([&] { View::animate(3, [] {}, [&](bool) { done.push_back("instant"); }); });
  drain();
  EXPECT_EQ(done.back(), "instant");
}

TEST_F(AnimationTest, LayerAnimationsUnderOneKeyReplaceEachOther) {
  auto field = std::make_shared<View>();
  std::vector<std::string> stops;
  KeyframeAnimation shakeX("transform.translation.x");
  shakeX.values = {-10.0, 10.0, -10.0, 10.0, -6.0, 6.0, -4.0, 4.0, 0.0};
  shakeX.timingFunction = TimingFunction::Linear;
  AnimationGroup shake;
  shake.animations = {std::make_shared<KeyframeAnimation>(shakeX)};
  shake.duration = 1.6;
  shake.onStop = [&](bool finished) { stops.push_back(finished ? "finished" : "replaced"); };

  field->layer().add(shake, "shakeIt");
  runFor(0.5);
  // Adding again under the same key at 0.5 s stops the first group, whose onStop gets false.
  field->layer().add(shake, "shakeIt");
  EXPECT_EQ(stops, std::vector<std::string>{"replaced"});
  auto running = std::dynamic_pointer_cast<AnimationGroup>(field->layer().animation("shakeIt"));
  ASSERT_NE(running, nullptr);
  auto frames = std::dynamic_pointer_cast<KeyframeAnimation>(running->animations[0]);
  EXPECT_EQ(frames->values.size(), 9u);
  // The key-frame animation keeps its own duration of 0; the group's 1.6 s sets the timing.
  EXPECT_EQ(frames->duration, 0) << "the key frames take the group's time";

  // At 2.0 s the first group's end at 1.6 s has passed with no callback; the second group, started
  // at 0.5 s, ends at 2.1 s.
  runFor(1.5);
  EXPECT_EQ(stops.size(), 1u) << "the first one's end no longer counts";
  runFor(0.2);
  EXPECT_EQ(stops, (std::vector<std::string>{"replaced", "finished"}));
  // Once it has finished, the group is removed from the layer by default.
  EXPECT_EQ(field->layer().animation("shakeIt"), nullptr);

  BasicAnimation bounds("bounds");
  bounds.fromValue = Rect{0, 0, 20, 0};
  bounds.toValue = Rect{0, 0, 20, 80};
  // With isRemovedOnCompletion false and a Forwards fill mode, the animation stays on the layer
  // after its end.
  bounds.isRemovedOnCompletion = false;
  bounds.fillMode = FillMode::Forwards;
  field->layer().add(bounds, "grow");
  runFor(1);
  EXPECT_NE(field->layer().animation("grow"), nullptr) << "kept after its end";
}

TEST_F(AnimationTest, PulsesRepeatUntilStopped) {
  auto pulse = std::make_shared<PulseAnimation>();
  pulse->numPulse = 3;
  pulse->start();
  EXPECT_TRUE(pulse->isPulsating());
  ASSERT_EQ(pulse->sublayers().size(), 3u);
  // After 60 s the third layer still has its "pulse" animation, so the pulses keep repeating.
  runFor(60);
  EXPECT_NE(pulse->sublayers()[2]->animation("pulse"), nullptr);
  pulse->stop();
  EXPECT_FALSE(pulse->isPulsating());
  // stop removes the animation from each layer.
  EXPECT_EQ(pulse->sublayers()[0]->animation("pulse"), nullptr);
}

}  // namespace
