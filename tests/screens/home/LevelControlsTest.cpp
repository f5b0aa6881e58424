// The bar level slider and the light palette: the bar count and its tick,
// the drag and tap levels, the ring's hit test, the tone bytes and the batten
// frames, and the slider mapping both ways.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Log.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/SystemSound.hpp"
#include "screens/home/CustomSliderViewController.hpp"
#include "screens/home/RoomFixture.hpp"
#include "screens/home/WhitePalletViewController.hpp"
#include "platform/ui/Layer.hpp"
#include "utilities/ColorHelpers.hpp"

namespace home_test {
namespace {

using platform::ui::Point;
using platform::ui::Size;
using Palette = WhitePalletViewController;

// Keeps every value the slider hands its delegate, in order, so a test can check both how many
// reports came and what each one was.
struct LevelRecorder : BarSliderDelegate {
  std::vector<float> values;
  void barSliderValueChanged(float value) override { values.push_back(value); }
};

class BarSliderTest : public RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    slider = CustomSliderViewController::instantiate();
    ASSERT_TRUE(slider);
    slider->loadViewIfNeeded();
    slider->layoutBars(300, 30);
    slider->delegate = listener;
  }
  // Counts only the tick sound among all sounds played, including any played before the test, so
  // callers compare against a baseline taken first.
  size_t ticks() {
    size_t n = 0;
    for (auto id : platform::ui::SystemSound::played()) n += id == CustomSliderViewController::kTickSound;
    return n;
  }
  std::shared_ptr<CustomSliderViewController> slider;
  std::shared_ptr<LevelRecorder> listener = std::make_shared<LevelRecorder>();
};

TEST(BarSliderRules, BarCountLevelsAndLayout) {
  // The expected counts match the level divided by 3 and rounded down: 5.99 gives 1, 60 gives 20,
  // 100 gives 33.3 and so 33, and 2 gives 0.
  const std::pair<double, int> counts[] = {{2, 0}, {3, 1}, {5.99, 1}, {100, 33}, {60, 20}};
  for (auto [level, n] : counts) EXPECT_EQ(CustomSliderViewController::barCount(level), n) << level;
  // A touch maps onto 2..100 across the width: 150 of 300 gives 50, while 0, negatives and NaN are
  // held at 2, 400 is held at 100, and a zero width gives no level.
  const std::tuple<double, double, std::optional<double>> touches[] = {
      {0, 300, 2.0}, {-5, 300, 2.0}, {150, 300, 50.0}, {400, 300, 100.0}, {10, 0, std::nullopt},
      {std::nan(""), 300, 2.0}};
  for (auto [x, width, level] : touches) EXPECT_EQ(CustomSliderViewController::levelAt(x, width), level) << x;
  CustomSliderViewController odd;
  odd.layoutBars(100.7, 30);
  EXPECT_EQ(odd.totalNumberOfBars, 99);
  // A width of 0 is refused, so the 99 bars from the 100.7 layout remain.
  odd.layoutBars(0, 30);  // refused: nothing changes
  EXPECT_EQ(odd.totalNumberOfBars, 99);
}

TEST_F(BarSliderTest, TicksOnlyWhenTheCountChangesAndReportsOnRelease) {
  const size_t before = ticks();
  // Both 3 and 5.9 select one bar, so only the first of these two calls plays a tick.
  slider->updateSelection(false, 3);
  slider->updateSelection(false, 5.9);  // same two bars: no tick
  EXPECT_EQ(ticks(), before + 1);
  EXPECT_EQ(slider->numberOfSelectedCells, 1);
  // NaN and infinity leave the single bar selected and report nothing, even on the call passing
  // true.
  slider->updateSelection(false, std::numeric_limits<double>::quiet_NaN());
  slider->updateSelection(true, std::numeric_limits<double>::infinity());
  EXPECT_EQ(slider->numberOfSelectedCells, 1);
  EXPECT_TRUE(listener->values.empty());

  // A drag reports once, when the finger lifts; beyond the right edge is 100.
  auto track = slider->sliderView.lock();
  // The track may carry several recognizers; the last pan recognizer found is the one that gets
  // driven.
  std::shared_ptr<platform::ui::PanGestureRecognizer> pan;
  for (auto& r : track->gestureRecognizers())
    if (auto p = std::dynamic_pointer_cast<platform::ui::PanGestureRecognizer>(r)) pan = p;
  ASSERT_TRUE(pan);
  // This drags from x 0 to x 400 in 4 steps, yet only one value (100) is reported; the 33 bars are
  // barCount(100).
  pan->simulatePan({0, 15}, {400, 15}, 4);
  EXPECT_EQ(listener->values, std::vector<float>{100});
  EXPECT_EQ(slider->numberOfSelectedCells, 33);

  // The renderer shows the track as a slider of 2..100 that `slide` drives.
  auto rendering = platform::ui::Renderer::render(*slider);
  EXPECT_NE(rendering.text.find("100 of 2..100"), std::string::npos) << rendering.text;
  // Driving the rendered slider reports its value directly; 37.5 divided by 3 is 12.5, which
  // selects 12 bars.
  EXPECT_TRUE(track->slide(37.5));
  EXPECT_FLOAT_EQ(listener->values.back(), 37.5f);
  EXPECT_EQ(slider->numberOfSelectedCells, 12);
}

TEST(PaletteRules, RingTonesAndSliderMapping) {
  const Size ring{300, 300};
  // On a 300 by 300 view, the centre and a point 40 off it miss, while 47.5 off and 149 off either
  // way hit; the corner (5,5) lies outside the circle and misses.
  const std::pair<Point, bool> hits[] = {{{150, 150}, false}, {{190, 150}, false}, {{197.5, 150}, true},
                                         {{299, 150}, true},  {{1, 150}, true},    {{5, 5}, false}};
  for (auto [at, inside] : hits) EXPECT_EQ(Palette::insideRing(at, ring), inside) << at.x << "," << at.y;
  // The two bytes always add up to 255. The left edge is all first byte, the right edge all
  // second, and the midpoint splits them 128 and 127.
  EXPECT_EQ(Palette::toneBytes(0, 300), (std::pair<uint8_t, uint8_t>{255, 0}));
  EXPECT_EQ(Palette::toneBytes(300, 300), (std::pair<uint8_t, uint8_t>{0, 255}));
  EXPECT_EQ(Palette::toneBytes(150, 300), (std::pair<uint8_t, uint8_t>{128, 127}));
  // Non-finite slider values give no level; 37.5 gives 62.
  const std::pair<double, std::optional<int>> levels[] = {
      {2, 96}, {100, 0}, {37.5, 62}, {std::nan(""), std::nullopt}, {INFINITY, std::nullopt}};
  for (auto [value, level] : levels) EXPECT_EQ(Palette::levelForSlider(value), level) << value;
  EXPECT_EQ(Palette::sliderForIntensity(97), 0);
  EXPECT_EQ(Palette::sliderForIntensity(40), 60);
  EXPECT_EQ(Palette::sliderForIntensity(std::nullopt), 100);

  // The colour under a touch: the image is stretched over the view.
  platform::ui::ImageView view(platform::ui::Rect{0, 0, 300, 300});
  // The 100 by 100 image is stretched by 3 over the view. x 120 samples 40, which is black, and x
  // 160 samples about 53, which is white. Points at 300 and beyond, or below 0, give no colour.
  view.image = platform::ui::Image::make({100, 100}, "palette", [](Point p) {
    return p.x < 50 ? platform::ui::Color::black() : platform::ui::Color::whiteColor();
  });
  EXPECT_EQ(view.colorAt({120, 10}), platform::ui::Color::black());
  EXPECT_EQ(view.colorAt({160, 10}), platform::ui::Color::whiteColor());
  EXPECT_EQ(view.colorAt({300, 10}), std::nullopt);
  EXPECT_EQ(view.colorAt({-1, 10}), std::nullopt);
}

// The power button sends the stored level as the level byte; a stored value
// that does not fit the byte sends nothing.
TEST_F(BarSliderTest, PowerSendsTheStoredLevelOnlyWhenItFitsAByte) {
  std::vector<std::string> frames;
  // Only SmartBattenManager messages beginning " Data : " are collected, which are the frames sent
  // out.
  platform::Log::setSink([&](std::string_view channel, std::string_view message) {
    if (channel == "SmartBattenManager" && message.find(" Data : ") == 0) frames.emplace_back(message);
  });
  auto palette = WhitePalletViewController::instantiate();
  ASSERT_TRUE(palette);
  palette->smartDevice = std::make_shared<SmartBatten>();
  palette->smartDevice->deviceId = 5;
  palette->smartDevice->dimming = 100;
  // A stored value of 300 or -1 does not fit in a byte, so neither press may send a frame.
  for (int64_t stored : {300, -1}) {
    palette->smartDevice->intensity = stored;
    palette->onOffButtonAction();
  }
  EXPECT_TRUE(frames.empty());
  palette->smartDevice->intensity = 40;
  palette->onOffButtonAction();
  // The sink is restored before the ASSERT below, so a failing ASSERT cannot leave this capture
  // active for later tests.
  platform::Log::restoreDefault();
  ASSERT_EQ(frames.size(), 1u);
  // The frame text holds 28, the hex form of the stored 40.
  EXPECT_NE(frames[0].find("a5060128"), std::string::npos) << frames[0];
}

TEST_F(BarSliderTest, ThePaletteFitsTheScreenAndIsDrawnRound) {
  auto palette = WhitePalletViewController::instantiate();
  ASSERT_TRUE(palette);
  palette->smartDevice = std::make_shared<SmartBatten>();
  palette->smartDevice->dimming = 0;
  palette->smartDevice->name = "Hall batten";
  show(palette);
  drain();
  const struct {
    platform::ui::Rect root;
    double side;
  } cases[] = {{{0, 0, 375, 812}, 335}, {{0, 0, 375, 480}, 300}, {{0, 0, 320, 568}, 280}};
  for (const auto& c : cases) {
    palette->view()->setFrame(c.root);
    palette->sizePalette();
    EXPECT_EQ(palette->heightConstraint.lock()->constant, c.side) << c.root.height();
  }
  auto ring = palette->primaryPickerImageView.lock();
  EXPECT_TRUE(ring->clipsToBounds());
  // A corner radius of half the height, together with clipping, draws the ring as a circle.
  EXPECT_EQ(ring->layer().cornerRadius, ring->frame().height() / 2);
  auto power = palette->middleBox.lock();
  EXPECT_EQ(power->layer().borderWidth, 10);
  EXPECT_EQ(power->layer().borderColor, platform::ui::Color::whiteColor());
  EXPECT_EQ(power->backgroundColor, colorFromHex("#3c4993"));
  EXPECT_EQ(palette->selectionView->layer().borderColor, colorFromHex("#c7c9cc").withAlphaComponent(0.5));
  EXPECT_EQ(palette->titleLabel.lock()->text(), "Hall batten");
  // Being the last subview puts the navigation view above everything else.
  EXPECT_EQ(palette->view()->subviews().back(), palette->navigatioView.lock());
}

}  // namespace
}  // namespace home_test
