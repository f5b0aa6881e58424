// The bar slider: the wave over the bars near the finger, the label and the
// value reported when the finger lifts.
#include <gtest/gtest.h>

#include "platform/ui/GestureRecognizer.hpp"
#include "screens/home/SliderBarController.hpp"
#include "support/AppTest.hpp"

namespace {

using namespace platform::ui;

// Keeps every value the slider reports, in order, so each release can be checked against the last
// one.
struct Recorder : SliderBarDelegate {
  std::vector<double> values;
  void sliderValueChanged(double value) override { values.push_back(value); }
};

class SliderBarTest : public razad_test::AppTest {
 protected:
  std::shared_ptr<SliderBarController> slider = std::make_shared<SliderBarController>();
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
  std::shared_ptr<View> track;
  std::shared_ptr<PanGestureRecognizer> pan;

  // Builds a 300 pt track with 60 bars 3 pt wide, one every 5 pt, and takes the track's first
  // gesture recognizer as the pan that drives the slider.
  void SetUp() override {
    AppTest::SetUp();
    slider->view()->setFrame({0, 0, 300, 60});
    slider->loadViewIfNeeded();
    track = slider->trackView.lock();
    track->setFrame({0, 0, 300, 40});
    for (int i = 0; i < 60; ++i) track->addSubview(std::make_shared<View>(Rect(i * 5.0, 0, 3, 40)));  // centres 1.5, 6.5 ...
    slider->trackLabel.lock()->setFrame({0, 0, 40, 20});
    slider->sliderDelegate = recorder;
    pan = std::dynamic_pointer_cast<PanGestureRecognizer>(track->gestureRecognizers().at(0));
  }
  // Moves the simulated finger to x; y stays at 10, inside the 40 pt track.
  void step(GestureState state, double x) { pan->simulate(state, {x, 10}, {}); }
};

TEST_F(SliderBarTest, TheWaveRisesOverTheFirstNineNearBars) {
  step(GestureState::Began, 100);
  EXPECT_EQ(slider->sliderValue, 0);
  step(GestureState::Changed, 128);
  // Centres 101.5 ... 151.5 lie within 28 pt of 128: eleven bars, the first nine rise.
  const int rises[] = {2, 4, 8, 12, 14, 12, 8, 4, 2};
  for (int i = 0; i < 9; ++i) {
    const auto& bar = *track->subviews()[20 + i];
    // A bar rises by growing upward: y drops by the rise and the height grows by the same amount,
    // so the bottom stays at 40.
    EXPECT_EQ(bar.frame().y(), -rises[i]) << i;
    EXPECT_EQ(bar.frame().height(), 40 + rises[i]) << i;
  }
  EXPECT_EQ(track->subviews()[29]->frame().y(), 0);
  EXPECT_EQ(track->subviews()[19]->frame().y(), 0);
  // Bars whose centre is at or left of the finger take the selected colour and those right of it
  // the unselected one.
  EXPECT_EQ(track->subviews()[25]->backgroundColor, slider->selectedColor);   // centre 126.5
  EXPECT_EQ(track->subviews()[26]->backgroundColor, slider->unselectedColor); // centre 131.5
  EXPECT_EQ(slider->trackLabel.lock()->text(), "42 %");  // 128 / 300 = 42.67 %
  EXPECT_FALSE(slider->trackLabel.lock()->isHidden());
}

TEST_F(SliderBarTest, ReleaseClampsToTwoAndHundred) {
  // Reported value = x / 300 × 100, kept between 2 and 100: 0 and -20 give 2, 150 gives 50, and
  // 300 and 400 give 100.
  const std::pair<double, double> cases[] = {{0, 2}, {-20, 2}, {150, 50}, {300, 100}, {400, 100}};
  for (const auto& [x, value] : cases) {
    step(GestureState::Began, 10);
    step(GestureState::Changed, x);
    step(GestureState::Ended, x);
    ASSERT_FALSE(recorder->values.empty());
    EXPECT_DOUBLE_EQ(recorder->values.back(), value) << x;
  }
  EXPECT_TRUE(slider->trackLabel.lock()->isHidden());
  // After release the wave settles, so bar 20, raised in the other test, is back at y 0.
  EXPECT_EQ(track->subviews()[20]->frame().y(), 0);  // settled back
  // Lifting exactly above a bar's centre selects it.
  step(GestureState::Ended, 101.5);
  EXPECT_EQ(track->subviews()[20]->backgroundColor, slider->selectedColor);
}

// A cancelled pan reports no value and leaves the slider not dragging.
TEST_F(SliderBarTest, ACancelledPanReportsNothing) {
  step(GestureState::Began, 10);
  step(GestureState::Cancelled, 50);
  EXPECT_TRUE(recorder->values.empty());
  EXPECT_FALSE(slider->isDraging);
}

}  // namespace
