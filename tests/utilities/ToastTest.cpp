// Status toasts and the key-window banner: the texts by code, where and how
// the banner shows, and its fade timing on the test clock.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/RunLoop.hpp"
#include "platform/ui/AnimationLog.hpp"
#include "utilities/AppWindowFixture.hpp"
#include "utilities/Helper.hpp"
#include "utilities/KeyWindowBanner.hpp"
#include "utilities/Toast.hpp"

namespace {

using namespace platform::ui;

// Tests run in the fixture's window; runFor advances the test clock so that timed fades can be
// stepped through.
class ToastTest : public razad_test::AppWindowFixture {
 protected:
  // Toast and Helper each keep their own banner, so the two accessors return different labels.
  Label& toastLabel() { return *Toast::banner().label(); }
  Label& helperLabel() { return *Helper::banner().label(); }
  // A banner counts as shown only while the fixture's window is its superview.
  bool inWindow(const Label& label) { return label.superview() == &window(); }
  double now() { return platform::RunLoop::main().now(); }
};

// Toast::text returns each code's text, and show puts that same text on the banner label. Codes
// just outside the table (minus 1 and 24) have no text.
TEST_F(ToastTest, TextsByCode) {
  const std::vector<std::pair<int, const char*>> cases = {
      {0, "Configure any device to proceed"},
      {1, "Internet and Bluetoooth are disabled enable to proceed"},
      {6, "Not able to connect via Bluetooth. Trying with Internet"},
      {12, "Bluetooth bridge disconnected, Please enable Internet to proceed"},
      {18, "Connecting..."},
      {19, "Make sure GW is located Near Swicthes"},
      {23, "No connectivity via Bluetooth"},
  };
  for (const auto& [code, text] : cases) {
    SCOPED_TRACE(code);
    EXPECT_EQ(Toast::text(code), text);
    Toast::show(code);
    EXPECT_EQ(toastLabel().text(), text);
  }
  EXPECT_EQ(Toast::text(-1), std::nullopt);
  EXPECT_EQ(Toast::text(24), std::nullopt);
}

// A code without text neither adds the banner to the window nor starts any animation.
TEST_F(ToastTest, ACodeWithoutTextShowsNothing) {
  Toast::show(24);
  EXPECT_FALSE(inWindow(toastLabel()));
  EXPECT_TRUE(AnimationLog::shared().records().empty());
}

TEST_F(ToastTest, TheBannerIsStyledAndPinnedAboveTheBottom) {
  Toast::show(18);
  Label& label = toastLabel();
  ASSERT_TRUE(inWindow(label));
  EXPECT_EQ(window().subviews().back().get(), &label);  // above every screen
  EXPECT_EQ(*label.backgroundColor, Color::darkGray().withAlphaComponent(0.7));
  EXPECT_EQ(label.textColor, Color::whiteColor());
  EXPECT_EQ(label.textAlignment, TextAlignment::Center);
  EXPECT_EQ(label.font, Font::systemFont(14, FontWeight::Medium));
  EXPECT_EQ(label.layer().cornerRadius, 5);
  EXPECT_TRUE(label.clipsToBounds());
  EXPECT_EQ(label.numberOfLines, 0);
  EXPECT_FALSE(label.translatesAutoresizingMaskIntoConstraints);

  // The constraints, as (first attribute, relation, second view, second attribute, constant).
  struct Expected {
    LayoutAttribute first;
    LayoutRelation relation;
    const View* firstView;
    const View* secondView;
    LayoutAttribute second;
    double constant;
  };
  // Worked reading of the last row: the window is the first item, so window.bottom equals
  // label.bottom plus 68. That puts the 50-point-high banner 68 points above the window's bottom
  // edge.
  const Expected expected[] = {
      {LayoutAttribute::CenterX, LayoutRelation::Equal, &label, &window(), LayoutAttribute::CenterX, 0},
      {LayoutAttribute::Width, LayoutRelation::Equal, &label, nullptr, LayoutAttribute::NotAnAttribute, 275},
      {LayoutAttribute::Top, LayoutRelation::GreaterThanOrEqual, &label, &window(), LayoutAttribute::Top, 200},
      {LayoutAttribute::Height, LayoutRelation::Equal, &label, nullptr, LayoutAttribute::NotAnAttribute, 50},
      {LayoutAttribute::Bottom, LayoutRelation::Equal, &window(), &label, LayoutAttribute::Bottom, 68},
  };
  std::vector<std::shared_ptr<LayoutConstraint>> active;
  for (const auto& c : window().constraints()) active.push_back(c);
  for (const auto& c : label.constraints()) active.push_back(c);
  // Window and label constraints together must be exactly these five, so an extra or missing
  // constraint fails this size check before the matching loop runs.
  ASSERT_EQ(active.size(), std::size(expected));
  for (const auto& e : expected) {
    bool found = false;
    for (const auto& c : active) {
      // An expected row counts as found only if some active constraint matches it in every field,
      // with a multiplier of 1.
      found = found || (c->firstItem().get() == e.firstView && c->firstAttribute == e.first &&
                        c->relation == e.relation && c->secondItem().get() == e.secondView &&
                        c->secondAttribute == e.second && c->constant == e.constant && c->multiplier == 1);
    }
    EXPECT_TRUE(found) << "constant " << e.constant;
  }

  // A long message wraps within the same box.
  Helper::showToast(std::string(300, 'x'));
  // Wrapping comes from numberOfLines 0 while the height constraint stays at 50, so a
  // 300-character text does not grow the box.
  EXPECT_EQ(helperLabel().numberOfLines, 0);
  bool fixedHeight = false;
  for (const auto& c : helperLabel().constraints())
    fixedHeight = fixedHeight || (c->firstAttribute == LayoutAttribute::Height && c->constant == 50);
  EXPECT_TRUE(fixedHeight);
}

TEST_F(ToastTest, FadesInThenOutTwoSecondsAfterTheCall) {
  AnimationLog::shared().clear();
  const double start = now();
  Toast::show(0);
  Label& label = toastLabel();
  // The alpha change is applied at once; the animation log only records the 0.5 s ease-in fade-in.
  EXPECT_EQ(label.alpha(), 1);  // the fade-in's end value, at once
  ASSERT_EQ(AnimationLog::shared().records().size(), 1u);
  const auto fadeIn = AnimationLog::shared().records()[0];
  EXPECT_EQ(fadeIn.duration, 0.5);
  EXPECT_EQ(fadeIn.delay, 0);
  EXPECT_EQ(fadeIn.options, AnimationCurveEaseIn);

  // Up to 1.99 s nothing new is logged. The fade-out starts exactly 2.0 s after show and lasts 0.9
  // s, and the banner leaves the window only when it ends, 2.9 s after show.
  runFor(1.99);
  EXPECT_EQ(AnimationLog::shared().records().size(), 1u);
  runFor(0.01);
  ASSERT_EQ(AnimationLog::shared().records().size(), 2u);
  const auto fadeOut = AnimationLog::shared().records()[1];
  EXPECT_DOUBLE_EQ(fadeOut.startTime - start, 2.0);
  EXPECT_EQ(fadeOut.duration, 0.9);
  EXPECT_EQ(fadeOut.options, AnimationCurveEaseIn);
  EXPECT_EQ(label.alpha(), 0);
  EXPECT_TRUE(inWindow(label));

  runFor(0.89);
  EXPECT_TRUE(inWindow(label));
  runFor(0.01);
  EXPECT_FALSE(inWindow(label));
  EXPECT_TRUE(window().constraints().empty());  // its constraints left with it
}

// Both calls reuse one label: the second only swaps its text, and the fade-out scheduled by the
// first call still runs at its own time.
TEST_F(ToastTest, ALaterToastDoesNotCancelTheEarlierFadeOut) {
  Helper::showToast("first");
  runFor(1.0);
  Helper::showToast("second");
  Label& label = helperLabel();
  EXPECT_EQ(label.text(), "second");
  EXPECT_TRUE(inWindow(label));
  EXPECT_EQ(label.alpha(), 1);

  runFor(1.0);  // two seconds after the first call: its fade-out starts
  EXPECT_EQ(label.alpha(), 0);
  EXPECT_EQ(label.text(), "second");
  runFor(0.9);  // and takes the second message away, 1.9 s after it appeared
  EXPECT_FALSE(inWindow(label));

  runFor(2.0);  // the second call's own fade-out finds nothing more to do
  EXPECT_FALSE(inWindow(label));
  EXPECT_TRUE(window().constraints().empty());
}

// Each show brings its own label to the front, so the banner of the latest call is the window's
// last subview.
TEST_F(ToastTest, HelperAndToastAreTwoLabelsTheLaterOnTop) {
  Helper::showToast("saved");
  Toast::show(14);
  ASSERT_NE(&helperLabel(), &toastLabel());
  EXPECT_TRUE(inWindow(helperLabel()));
  EXPECT_TRUE(inWindow(toastLabel()));
  EXPECT_EQ(window().subviews().back().get(), &toastLabel());
  Helper::showToast("again");
  EXPECT_EQ(window().subviews().back().get(), &helperLabel());
}

// With the app delegate's window cleared, the banner goes to the key window instead.
TEST_F(ToastTest, WithoutADelegateWindowTheKeyWindowHostsIt) {
  auto other = std::make_shared<Window>(Screen::main().bounds());
  other->makeKeyAndVisible();
  delegate_->window.reset();
  Helper::showToast("hello");
  EXPECT_EQ(helperLabel().superview(), other.get());
}

// With the delegate's window cleared and the remaining window hidden, no host is found and the
// label is never added.
TEST_F(ToastTest, WithoutAnyWindowNothingIsShown) {
  auto hidden = delegate_->window;
  delegate_->window.reset();
  hidden->setHidden(true);
  Helper::showToast("nowhere");
  EXPECT_EQ(helperLabel().superview(), nullptr);
  runFor(3.0);  // the scheduled fade-out has nothing to take away
  EXPECT_EQ(helperLabel().superview(), nullptr);
}

}  // namespace
