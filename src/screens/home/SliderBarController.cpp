/*
 * Turns a horizontal pan over the track's bar subviews into a percentage. handlePan routes Began,
 * Changed and Ended to began, changed and ended. began zeroes the value and recolours the bars.
 * changed moves the label, works out sliderValue, colours the bars and raises those near the
 * finger. ended flattens the bars with an animation and reports the value to sliderDelegate. Each
 * bar's tag is shared state between these steps: 0 means flat, and any other value marks a bar in
 * the wave.
 */
#include "screens/home/SliderBarController.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Log.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Window.hpp"

using namespace platform::ui;

namespace {

// Duration of the animation in ended that brings every bar back to y 0 and full height.
constexpr double kSettleSeconds = 0.2;

// A tag of 0 marks the bar as outside the wave; its x is kept and only y and height are restored.
void resetBar(View& bar, double height) {
  bar.tag = 0;
  bar.setFrame({bar.frame().x(), 0, SliderBarController::kBarWidth, height});
}

bool leftOf(const View& bar, double x) { return bar.center().x < x; }

}  // namespace

// Right-hand limit for the label: the window width minus 50 when the application delegate has a
// window, otherwise this view's own width.
double SliderBarController::maxTrackWidth() {
  auto delegate = Application::shared().delegate();
  if (delegate && delegate->window) return delegate->window->frame().width() - 50;
  return view()->frame().width();
}

void SliderBarController::loadView() {
  ViewController::loadView();
  auto track = std::make_shared<View>();
  auto label = std::make_shared<Label>();
  view()->addSubview(track);
  view()->addSubview(label);
  trackView = track;
  trackLabel = label;
}

void SliderBarController::viewDidLoad() {
  ViewController::viewDidLoad();
  view()->backgroundColor = Color::clear();
  auto pan = std::make_shared<PanGestureRecognizer>();
  pan->addTarget(this, [this](GestureRecognizer& gesture) { handlePan(gesture); });
  if (auto track = trackView.lock()) {
    track->backgroundColor = Color::whiteColor();
    track->addGestureRecognizer(pan);
  }
  if (auto label = trackLabel.lock()) label->setText("0");
}

void SliderBarController::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  // Removes every bar from the track; subviews() is read again after each removal until it is
  // empty.
  if (auto track = trackView.lock())
    while (!track->subviews().empty()) track->subviews().back()->removeFromSuperview();
}

void SliderBarController::handlePan(GestureRecognizer& gesture) {
  auto track = trackView.lock();
  // x is measured in this controller's view; changed divides it by the track width for the label
  // and by the view width for sliderValue.
  const double x = gesture.location(view().get()).x;
  switch (gesture.state()) {
    case GestureState::Began:
      if (track) began(*track, x);
      return;
    case GestureState::Changed:
      if (track) changed(*track, x);
      return;
    case GestureState::Ended:
      if (track) ended(*track, x);
      return;
    // Cancelled, Failed and other states only clear the dragging flag; the delegate is not told.
    default:
      isDraging = false;
  }
}

void SliderBarController::began(View& track, double x) {
  sliderValue = 0;
  isDraging = true;
  for (const auto& bar : track.subviews()) {
    resetBar(*bar, track.frame().height());
    // Bars centred right of the finger are unselected; a bar centred exactly on x counts as
    // selected here.
    bar->backgroundColor = x < bar->center().x ? unselectedColor : selectedColor;
  }
}

void SliderBarController::changed(View& track, double x) {
  isDraging = true;
  auto label = trackLabel.lock();
  if (label) label->setHidden(false);
  const double width = track.frame().width();
  // Example: a 300-wide track with x at 150 gives 50; x at 330 clamps to 100; a track of zero
  // width gives 0.
  const double percentage = width > 0 ? std::clamp(x / width * 100, 0.0, 100.0) : 0;
  const double labelWidth = label ? label->frame().width() : 0;
  const double left = x - labelWidth / 2;
  const double limit = maxTrackWidth() - labelWidth;
  // The label follows the finger only while its left edge stays inside (0, limit). Example: a
  // 40-wide label at x 100 puts its left edge at 80.
  if (left > 0 && left < limit) {
    if (label) label->setFrame({left, label->frame().y(), labelWidth, label->frame().height()});
    const double viewWidth = view()->frame().width();
    sliderValue = viewWidth > 0 ? x / viewWidth * 100 : 0;
  } else {
    // Past either edge the value snaps: 100 when the label would cross the right limit, otherwise
    // 0.
    sliderValue = left >= limit ? 100 : 0;
  }
  const double height = track.frame().height();
  for (const auto& bar : track.subviews()) {
    // leftOf uses a strict comparison, so here a bar centred exactly on x takes the unselected
    // colour.
    bar->backgroundColor = leftOf(*bar, x) ? selectedColor : unselectedColor;
    const double centre = bar->center().x;
    // Bars within 28 points of the finger are marked with their centre, cut to an int, as the tag;
    // every other bar is flattened.
    if (centre >= x - kWaveReach && centre <= x + kWaveReach)
      bar->tag = static_cast<int>(centre);
    else
      resetBar(*bar, height);
  }
  // Marked bars, in subview order, take the nine rises in turn. The first rises by 2 and the fifth
  // by 14. Any marked bar after the ninth is left unraised. Each raised bar's tag becomes its
  // rise. Its y becomes the rise and its height grows by the same amount, so its bottom stays put.
  // Example: a rise of -14 on a height of 60 gives y -14 and height 74.
  size_t wave = 0;
  for (const auto& bar : track.subviews()) {
    if (bar->tag == 0 || wave == topConstraintReducers.size()) continue;
    const int rise = topConstraintReducers[wave++];
    bar->tag = rise;
    bar->setFrame({bar->frame().x(), static_cast<double>(rise), kBarWidth, height + std::abs(rise)});
  }
  // The label shows the percentage cut to a whole number: 49.8 reads "49 %".
  const int whole = static_cast<int>(percentage);
  platform::Log::write("slider", "\nintensity to change : " + std::to_string(sliderValue) +
                                     " - with percentage : " + std::to_string(whole) + "\n");
  if (label) label->setText(std::to_string(whole) + " %");
}

void SliderBarController::ended(View& track, double x) {
  isDraging = false;
  if (auto label = trackLabel.lock()) label->setHidden(true);
  const double height = track.frame().height();
  for (const auto& bar : track.subviews()) {
    bar->tag = 0;
    bar->backgroundColor = x < bar->center().x ? unselectedColor : selectedColor;
  }
  // The animation holds only a weak pointer, so a track released before it runs is simply skipped.
  std::weak_ptr<View> weakTrack = trackView;
  View::animate(kSettleSeconds, 0, AnimationAllowUserInteraction, [weakTrack, height] {
    if (auto settled = weakTrack.lock())
      for (const auto& bar : settled->subviews()) bar->setFrame({bar->frame().x(), 0, kBarWidth, height});
  });
  const double width = track.frame().width();
  // A track of zero width reports 100.
  const double value = width > 0 ? x / width * 100 : 100;
  // At or above 100 the value is 100, and at or below 0 it becomes 2. Values in between pass
  // through unchanged: x 3 on a 300-wide track gives 1.
  sliderValue = value >= 100 ? 100 : value <= 0 ? 2 : value;
  // Ended is the only state that reports to the delegate.
  if (auto delegate = sliderDelegate.lock()) delegate->sliderValueChanged(sliderValue);
}
