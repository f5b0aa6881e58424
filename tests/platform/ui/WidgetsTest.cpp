// The widgets' state and a person's touches: buttons per state, switches,
// sliders, segments, gestures, constraints and the image catalogue.
#include <gtest/gtest.h>

#include "platform/ui/Button.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/RippleButton.hpp"
#include "platform/ui/SegmentedControl.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Switch.hpp"
#include "support/AppTest.hpp"

using namespace platform::ui;

namespace {

class WidgetsTest : public razad_test::AppTest {};

TEST_F(WidgetsTest, ButtonsShowPerStateValuesAndOnlyReachableOnesTakeTaps) {
  // Adds the name to the catalogue so Image::named can find it.
  ImageCatalog::shared().add("view_icon");
  auto button = std::make_shared<Button>();
  button->setTitle("Login");
  button->setTitle("Logged in", StateSelected);
  button->setImage(Image::named("view_icon"));
  // Only the normal and selected titles are set; the title label follows whichever one is current.
  EXPECT_EQ(button->currentTitle(), "Login");
  EXPECT_EQ(button->titleLabel()->text(), "Login");
  button->setSelected(true);
  EXPECT_EQ(button->currentTitle(), "Logged in");
  EXPECT_EQ(button->titleLabel()->text(), "Logged in");
  button->setEnabled(false);
  EXPECT_EQ(button->currentTitle(), "Login") << "no disabled title: the normal one";
  EXPECT_EQ(button->currentImage()->name(), "view_icon");

  int taps = 0;
  // The address serves only as the key that removeTarget matches.
  const void* target = &taps;
  button->addTarget(target, [&](Control& sender) {
    EXPECT_EQ(&sender, button.get());
    ++taps;
  }, TouchUpInside);
  // A disabled button refuses the tap.
  EXPECT_FALSE(button->tap());
  button->setEnabled(true);
  auto parent = std::make_shared<View>();
  parent->addSubview(button);
  // Half transparency still takes taps; an ancestor with interaction off, or a hidden one, blocks
  // them.
  parent->setAlpha(0.5);
  EXPECT_TRUE(button->tap()) << "dimmed but visible";
  parent->isUserInteractionEnabled = false;
  EXPECT_FALSE(button->tap());
  parent->isUserInteractionEnabled = true;
  parent->setHidden(true);
  EXPECT_FALSE(button->tap());
  EXPECT_EQ(taps, 1);
  // sendActions skips the reachability checks, so the hidden button still runs its action.
  button->sendActions(TouchUpInside);
  EXPECT_EQ(taps, 2) << "actions sent in code reach hidden buttons too";
  button->removeTarget(target, TouchUpInside);
  EXPECT_EQ(button->actionCount(AllEvents), 0u);
}

TEST_F(WidgetsTest, SwitchesSlidersAndSegmentsReportChangesByPeopleOnly) {
  auto toggle = std::make_shared<Switch>();
  auto slider = std::make_shared<Slider>();
  auto segments = std::make_shared<SegmentedControl>(std::vector<std::string>{"D", "W", "M", "Y"});
  std::vector<std::string> events;
  toggle->addTarget(nullptr, [&](Control&) { events.push_back(toggle->isOn() ? "on" : "off"); }, ValueChanged);
  slider->addTarget(nullptr, [&](Control&) { events.push_back("slid " + std::to_string(static_cast<int>(slider->value()))); },
                    ValueChanged);
  segments->addTarget(nullptr, [&](Control&) { events.push_back("segment " + std::to_string(segments->selectedSegmentIndex())); },
                      ValueChanged);

  // setOn in code sends no event; the person's toggle flips on to off and emits "off".
  toggle->setOn(true);
  EXPECT_TRUE(toggle->toggle());
  slider->minimumValue = 2;
  slider->maximumValue = 100;
  // setValue clamps to the range 2 to 100; the slide to -4 is clamped up to 2 and emits "slid 2".
  slider->setValue(500);
  EXPECT_EQ(slider->value(), 100) << "clamped";
  EXPECT_TRUE(slider->slide(-4));
  EXPECT_EQ(slider->value(), 2);
  segments->setSelectedSegmentIndex(0);
  // Reselecting segment 0, which is already selected, is accepted but emits nothing; segment 2
  // emits, and disabled segment 3 is refused.
  EXPECT_TRUE(segments->selectSegment(0));
  EXPECT_TRUE(segments->selectSegment(2));
  segments->setEnabled(false, 3);
  EXPECT_FALSE(segments->selectSegment(3));
  // Index 9 is past the four segments, so it becomes kNoSegment, with no event.
  segments->setSelectedSegmentIndex(9);
  EXPECT_EQ(segments->selectedSegmentIndex(), SegmentedControl::kNoSegment);
  EXPECT_EQ(events, (std::vector<std::string>{"off", "slid 2", "segment 2"}));
}

class RefuseSecond : public GestureRecognizerDelegate {
 public:
  // The first ask is allowed; every later one is refused until asked is reset.
  bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return ++asked < 2; }
  int asked = 0;
};

TEST_F(WidgetsTest, GesturesMoveThroughTheirStatesWithLocationsAndTranslation) {
  auto view = std::make_shared<View>(Rect{10, 20, 100, 60});
  auto pan = std::make_shared<PanGestureRecognizer>();
  std::vector<std::pair<GestureState, double>> seen;
  pan->addTarget(nullptr, [&](GestureRecognizer& g) {
    auto& p = static_cast<PanGestureRecognizer&>(g);
    seen.push_back({p.state(), p.translation().x});
    // Zeroing the translation makes each report hold only its step: from x 0 to 90, the test
    // expects Began at 0 and then steps of 30, after which the recognizer is back in Possible.
    p.setTranslation({0, 0});  // handlers that take the step and start again
  });
  view->addGestureRecognizer(pan);
  EXPECT_TRUE(pan->simulatePan({0, 30}, {90, 30}, 2));
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], (std::pair<GestureState, double>{GestureState::Began, 0}));
  EXPECT_EQ(seen[1], (std::pair<GestureState, double>{GestureState::Changed, 30}));
  EXPECT_EQ(seen[3], (std::pair<GestureState, double>{GestureState::Ended, 30}));
  EXPECT_EQ(pan->state(), GestureState::Possible);

  auto tap = std::make_shared<TapGestureRecognizer>();
  auto refuse = std::make_shared<RefuseSecond>();
  tap->setDelegate(refuse);
  Point at;
  auto parent = std::make_shared<View>(Rect{0, 0, 300, 300});
  parent->addSubview(view);
  // The location is in the parent's coordinates: a tap at {5, 5} in the view whose origin is {10,
  // 20} gives {15, 25}.
  tap->addTarget(nullptr, [&](GestureRecognizer& g) { at = g.location(parent.get()); });
  view->addGestureRecognizer(tap);
  EXPECT_TRUE(tap->simulateTap({5, 5}));
  EXPECT_EQ(at, (Point{15, 25}));
  EXPECT_FALSE(tap->simulateTap()) << "the delegate refused";
  tap->isEnabled = false;
  refuse->asked = 0;
  // The counter is reset, so the delegate would allow this tap; it fails because the recognizer is
  // disabled.
  EXPECT_FALSE(tap->simulateTap());

  auto swipe = std::make_shared<SwipeGestureRecognizer>();
  int swipes = 0;
  swipe->direction = SwipeDown;
  swipe->addTarget(nullptr, [&](GestureRecognizer&) { ++swipes; });
  view->addGestureRecognizer(swipe);
  // Only the configured direction fires the target.
  EXPECT_FALSE(swipe->simulateSwipe(SwipeUp));
  EXPECT_TRUE(swipe->simulateSwipe(SwipeDown));
  EXPECT_EQ(swipes, 1);
}

TEST_F(WidgetsTest, ConstraintsAreDataWhoseConstantsScreensChange) {
  auto parent = std::make_shared<View>();
  auto child = std::make_shared<View>();
  parent->addSubview(child);
  auto height = child->heightAnchor().constraintEqualToConstant(737);
  auto top = child->topAnchor().constraintEqualTo(parent->topAnchor(), 8);
  // The height involves only the child, so the child owns it; top relates the child and its
  // parent, so the parent owns it.
  LayoutConstraint::activate({height, top});
  EXPECT_TRUE(height->isActive());
  EXPECT_EQ(child->constraints().size(), 1u);
  EXPECT_EQ(parent->constraints().size(), 1u) << "owned by the common ancestor";
  // The constant stays writable after activation, and the owner holds the same object.
  height->constant = 687;
  EXPECT_EQ(child->constraints()[0]->constant, 687);
  height->setActive(false);
  EXPECT_TRUE(child->constraints().empty());
}

TEST_F(WidgetsTest, TheImageCatalogueKnowsWhichImagesExist) {
  EXPECT_EQ(Image::named("room_on"), nullptr);
  // Drawn as 40 by 40, red where x is under 20 and blue elsewhere; points outside the image give
  // nullopt.
  ImageCatalog::shared().add("room_on", {40, 40}, [](Point p) { return p.x < 20 ? Color::red() : Color::blue(); });
  auto image = Image::named("room_on");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->colorAt({5, 5}), Color::red());
  EXPECT_EQ(image->colorAt({25, 5}), Color::blue());
  EXPECT_EQ(image->colorAt({45, 5}), std::nullopt);
  EXPECT_EQ(Image::named(""), nullptr);
  // Empty data gives no image.
  EXPECT_EQ(Image::withData({}), nullptr);
  EXPECT_EQ(Image::withData({1, 2, 3})->data(), (platform::Bytes{1, 2, 3}));
}

TEST_F(WidgetsTest, RippleButtonsRippleOnEachTap) {
  auto ripple = std::make_shared<RippleButton>();
  int taps = 0;
  ripple->addTarget(nullptr, [&](Control&) { ++taps; }, TouchUpInside);
  EXPECT_TRUE(ripple->tap());
  EXPECT_EQ(ripple->rippleCount(), 1);
  EXPECT_NE(ripple->layer().animation("ripple"), nullptr);
  EXPECT_EQ(taps, 1);
  // Once the run loop has advanced a second, the ripple animation is gone.
  runFor(1);
  EXPECT_EQ(ripple->layer().animation("ripple"), nullptr);
}

}  // namespace
