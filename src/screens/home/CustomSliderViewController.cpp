/*
 * Runs the bar level slider. loadView lays a BarSliderTrack touch area over a bar collection view.
 * viewDidLoad wires the collection view to this controller and gives the track a pan and a tap
 * recognizer, both routed to sliderValueDidChanged. A touch becomes a level through levelAt;
 * updateSelection stores it in the track, tells the delegate when the gesture ends and reloads the
 * bars only when the lit count changes. cellForItemAt colours each bar from that count.
 */
#include "screens/home/CustomSliderViewController.hpp"

#include <cmath>

#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/SystemSound.hpp"
#include "screens/home/SliderCollectionViewCell.hpp"
#include "utilities/ColorHelpers.hpp"

using namespace platform::ui;

BarSliderTrack::BarSliderTrack() {
  minimumValue = 2;
  maximumValue = 100;
  setValue(100);
}

bool BarSliderTrack::slide(float to) {
  // The call is also refused when there is no pan recognizer, and the first pan recognizer found
  // is the one driven. Example: to 50 on a 300-wide track drags to x 150, which levelAt reads back
  // as 50.
  if (!isInteractable() || !std::isfinite(to) || frame().width() <= 0) return false;
  const double y = frame().height() / 2;
  for (const auto& recognizer : gestureRecognizers()) {
    if (auto pan = std::dynamic_pointer_cast<PanGestureRecognizer>(recognizer))
      return pan->simulatePan({0, y}, {to / 100.0 * frame().width(), y});
  }
  return false;
}

std::shared_ptr<CustomSliderViewController> CustomSliderViewController::instantiate() {
  return instantiateScene<CustomSliderViewController>();
}

void CustomSliderViewController::loadView() {
  ViewController::loadView();
  auto track = std::make_shared<CollectionView>();
  auto touches = std::make_shared<BarSliderTrack>();
  view()->addSubview(track);
  view()->addSubview(touches);
  collectionView = track;
  sliderView = touches;
}

void CustomSliderViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  view()->backgroundColor = Color::clear();
  if (auto track = collectionView.lock()) {
    track->backgroundColor = Color::clear();
    track->registerClass<SliderCollectionViewCell>(cellId);
    track->setDataSource(weakAs<CollectionViewDataSource>());
    track->setDelegate(weakAs<CollectionViewDelegate>());
    track->reloadData();
  }
  addGestures();
}

void CustomSliderViewController::layoutBars(double width, double height) {
  if (!(width > 0) || !std::isfinite(width)) return;
  // Example: width 300 gives bars 3 wide, a spacing of 6 and 100 bars.
  cellSize = {width / 100, height};
  cellSpacing = (width * 0.25 + width * 0.25) / 25;
  totalNumberOfBars = static_cast<int>(width / (width / 100));
  if (auto touches = sliderView.lock()) touches->setFrame({0, 0, width, height});
  if (auto track = collectionView.lock()) {
    track->setFrame({0, 0, width, height});
    track->reloadData();
  }
}

void CustomSliderViewController::addGestures() {
  auto touches = sliderView.lock();
  if (!touches) return;
  auto handler = [this](GestureRecognizer& sender) { sliderValueDidChanged(sender); };
  touches->addGestureRecognizer(std::make_shared<PanGestureRecognizer>(handler));
  touches->addGestureRecognizer(std::make_shared<TapGestureRecognizer>(handler));
  touches->isUserInteractionEnabled = true;
}

std::optional<double> CustomSliderViewController::levelAt(double x, double width) {
  if (!(width > 0) || !std::isfinite(width)) return std::nullopt;
  const double level = x / width * 100;
  if (level > 100) return 100.0;
  // The comparison is negated so that a NaN level, for which every comparison is false, also
  // becomes 2.
  if (!(level >= 2)) return 2.0;  // below 2 or not a number
  return level;
}

void CustomSliderViewController::sliderValueDidChanged(GestureRecognizer& sender) {
  auto touches = sliderView.lock();
  if (!touches) return;
  const auto level = levelAt(sender.location().x, touches->frame().width());
  if (!level) return;
  // Only the Ended state notifies the delegate; other states only update the track and the bars.
  updateSelection(sender.state() == GestureState::Ended, *level);
}

void CustomSliderViewController::updateSelection(bool notify, double level) {
  if (!std::isfinite(level)) return;
  level = std::clamp(level, -1.0e6, 1.0e6);  // its third always fits an int
  if (auto touches = sliderView.lock()) touches->setValue(static_cast<float>(level));
  const int n = barCount(level);
  if (notify)
    if (auto listener = delegate.lock()) listener->barSliderValueChanged(static_cast<float>(level));
  // The delegate hears every ended level, but the tick and the reload happen only when the count
  // changes. The first gesture always ticks, since it gives at most 33 against the initial 100.
  if (n == numberOfSelectedCells) return;
  SystemSound::play(kTickSound);
  numberOfSelectedCells = n;
  if (auto track = collectionView.lock()) track->reloadData();
}

std::shared_ptr<CollectionViewCell> CustomSliderViewController::cellForItemAt(CollectionView& view,
                                                                              const IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<SliderCollectionViewCell>(view.dequeueReusableCell(cellId, path));
  if (!cell) return std::make_shared<CollectionViewCell>();
  cell->selectedColor = selectedColor;
  const int n = numberOfSelectedCells;
  // Items 0 through n are lit: level 9 gives n 3 and lights four bars, while n 0 lights none.
  const bool lit = n != 0 && path.item() <= n;
  if (auto bar = cell->barView.lock())
    bar->backgroundColor = lit ? colorFromHex(cell->selectedColor).withAlphaComponent(0.8) : colorFromHex(cell->unSelectedColor);
  cell->setFrame({cell->frame().origin, cellSize});
  return cell;
}
