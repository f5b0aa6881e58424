/*
 * Builds the white-tone palette screen in code and turns touches into batten commands. loadView
 * creates the ring image, the power button and the slider container and keeps only weak references
 * to them. viewDidLoad styles those views, adds the selection marker and the ring's gestures,
 * embeds the bar slider and sends the batten a state query. Ring touches go through didTapImage,
 * which sends warm and cool dimming bytes; the power button and the slider go through sendLevel.
 * While the screen is shown, the updateSwitchesUI notification reloads the batten from the cache
 * and refreshes the button colour and the slider.
 */
#include "screens/home/WhitePalletViewController.hpp"

#include <algorithm>
#include <cmath>

#include "app/model/AppNotifications.hpp"
#include "cache/CacheManager.hpp"
#include "connectivity/BattenFrames.hpp"
#include "connectivity/SmartBattenManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/Log.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Layer.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "utilities/ColorHelpers.hpp"
#include "utilities/Helper.hpp"
#include "utilities/ViewControllerExtensions.hpp"

using namespace platform::ui;
using platform::onMainWhileAlive;

namespace {

constexpr const char* kSwitchOnFirst = "Switch on smart device";
constexpr const char* kOnColour = "#3c4993";
constexpr const char* kOffColour = "#c7c9cc";
constexpr const char* kBackgroundColour = "#f5f5f5";

}  // namespace

std::shared_ptr<WhitePalletViewController> WhitePalletViewController::instantiate() {
  return instantiateScene<WhitePalletViewController>();
}

// Measures the touch's distance from the ring's centre; the outer radius is taken from the width
// alone. Example on a 300×300 ring: (150, 60) gives dx 0, dy -90, distance 90, which lies between
// 47.5 and 150, so it is inside; (150, 150) gives distance 0 and is rejected because it falls in
// the hole under the power button.
bool WhitePalletViewController::insideRing(Point at, Size ring) {
  const double dx = at.x - ring.width / 2, dy = at.y - ring.height / 2;
  const double distance = std::sqrt(dx * dx + dy * dy);
  return distance <= ring.width / 2 && distance >= kInnerRadius;
}

// Maps x across the width to 0..255 and truncates it; warm is the complement. Example: x 75 on
// width 300 gives t 63.75, so cool is 63 and warm is 192. A width of 0 or less gives (255, 0), and
// touches past either edge are clamped.
std::pair<uint8_t, uint8_t> WhitePalletViewController::toneBytes(double x, double width) {
  const double t = width > 0 ? std::clamp(x / width * 255, 0.0, 255.0) : 0.0;
  const auto cool = static_cast<uint8_t>(t);
  return {static_cast<uint8_t>(255 - cool), cool};
}

// Example: a value of 30 gives level 70, and 30.5 gives 69 after truncation. A value of 101 gives
// -1, and -200 gives 300; both fall outside the byte range, so neither is sent.
std::optional<int> WhitePalletViewController::levelForSlider(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double level = value == 2 ? 96 : 100 - value;
  if (level < 0 || level > 255) return std::nullopt;
  return static_cast<int>(level);
}

// Example: intensity 30 gives 70. Intensity 96 gives 4, which is under 5, so it shows as 0. No
// intensity counts as 0 and gives 100. Any intensity above 95, including values above 100, shows
// as 0.
double WhitePalletViewController::sliderForIntensity(std::optional<int64_t> intensity) {
  const double v = 100 - static_cast<double>(intensity.value_or(0));
  return v < 5 ? 0 : v;
}

void WhitePalletViewController::loadView() {
  ViewController::loadView();
  // The header's back button pops this screen without animation.
  auto header = addHeaderBand(*this, [this] {
    if (auto* navigation = navigationController()) navigation->popViewController(false);
  });
  // The height constraint starts at 300 points; sizePalette later changes its constant.
  auto ring = std::make_shared<ImageView>(Rect{0, 0, 300, 300});
  auto side = LayoutConstraint::make(ring.get(), LayoutAttribute::Height, LayoutRelation::Equal, nullptr,
                                     LayoutAttribute::NotAnAttribute, 1, 300);
  ring->addConstraint(side);
  auto power = std::make_shared<Button>(Rect{110, 110, 80, 80});
  power->setTitle("Power");
  power->addTarget(this, [this](Control&) { onOffButtonAction(); }, TouchUpInside);
  auto container = std::make_shared<View>(Rect{0, 0, 300, 40});
  // The power button is added after the ring, so it is drawn above it.
  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{ring, power, container})
    view()->addSubview(v);
  // Only weak references are kept here; the view hierarchy owns these views.
  navigatioView = header.header;
  backButton = header.back;
  titleLabel = header.title;
  primaryPickerImageView = ring;
  heightConstraint = side;
  middleBox = power;
  slider = container;
}

// A circle: corner radius half the view's height, clipped.
static void roundPaletteView(View& view) {
  // The radius is read from the frame at the moment of the call; a later frame change does not
  // update it.
  view.layer().cornerRadius = view.frame().height() / 2;
  view.setClipsToBounds(true);
}

void WhitePalletViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  view()->backgroundColor = colorFromHex(kBackgroundColour);
  auto ring = primaryPickerImageView.lock();
  if (ring) {
    // An image the ring already has is kept; otherwise the named palette image is used.
    if (!ring->image) ring->image = Image::named("whitePalette");
    // The 35-point marker stays hidden until the first accepted touch. It takes no touches, so
    // drags over it still reach the ring's recognizers.
    selectionView = std::make_shared<View>(Rect{0, 0, 35, 35});
    selectionView->layer().borderWidth = 3;
    selectionView->layer().borderColor = colorFromHex(kOffColour).withAlphaComponent(0.5);
    roundPaletteView(*selectionView);
    selectionView->isUserInteractionEnabled = false;
    selectionView->setHidden(true);
    ring->addSubview(selectionView);
    ring->isUserInteractionEnabled = true;
    ring->layer().borderWidth = 0;
    ring->layer().borderColor = colorFromHex(kBackgroundColour);
    roundPaletteView(*ring);
    // The tap and the pan share one handler, so every pan callback during a drag sends a new
    // dimming frame.
    auto handler = [this](GestureRecognizer& sender) { didTapImage(sender.location()); };
    ring->addGestureRecognizer(std::make_shared<TapGestureRecognizer>(handler));
    ring->addGestureRecognizer(std::make_shared<PanGestureRecognizer>(handler));
  }
  if (auto power = middleBox.lock()) {
    // The button shows the on colour only when the batten's dimming is 0.
    power->backgroundColor = colorFromHex(isOn() ? kOnColour : kOffColour);
    power->layer().borderWidth = 10;
    power->layer().borderColor = Color::whiteColor();
    roundPaletteView(*power);
  }
  setTabBarHidden(*this, true);
  barSlider = CustomSliderViewController::instantiate();
  // The slider is embedded only when both the slider controller and its container exist. It is
  // added as a child before its view goes into the container, and it is sized to the container's
  // bounds.
  if (auto container = slider.lock(); barSlider && container) {
    addChild(barSlider);
    barSlider->view()->setFrame(container->bounds());
    container->addSubview(barSlider->view());
    barSlider->layoutBars(container->bounds().width(), container->bounds().height());
  }
  if (smartDevice && smartDevice->deviceId) {
    auto& manager = SmartBattenManager::shared();
    // The shared manager's length is set before each send; here it is 4 for the state query, while
    // sendLevel uses 6.
    manager.length = 4;
    manager.sendBattenData(smartDevice->deviceId, BattenFrames::stateQuery());
  }
  setStatusBarColor(*this);
  // The title is the batten's name, or an empty string when there is no batten or no name.
  raiseHeaderBand(navigatioView, backButton, titleLabel,
                  std::optional<std::string>(smartDevice ? smartDevice->name.value_or("") : ""));
  // The header is raised last so the ring and the slider never cover it.
  if (auto header = navigatioView.lock()) view()->bringSubviewToFront(header.get());
  if (barSlider) barSlider->delegate = weakAs<BarSliderDelegate>();
}

void WhitePalletViewController::sizePalette() {
  auto side = heightConstraint.lock();
  if (!side) return;
  const Rect root = view()->bounds();
  // Example: root bounds of 375×667 give min(335, 487), so the side is 335 points.
  side->constant = std::min(root.width() - 40, root.height() - 180);
}

void WhitePalletViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // The observer is registered on every appearance and removed on every disappearance, so at most
  // one is active at a time.
  observer_ = platform::NotificationCenter::defaultCenter().addObserver(
      AppNotification::updateSwitchesUI,
      onMainWhileAlive(
          this, [](WhitePalletViewController& self, const platform::Notification&) { self.reloadDeviceInfo(); }));
  setNavigationBarHidden(*this, true);
  sizePalette();
  syncSlider();
}

void WhitePalletViewController::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  if (observer_) platform::NotificationCenter::defaultCenter().removeObserver(*observer_);
  observer_.reset();
}

void WhitePalletViewController::syncSlider() {
  if (!barSlider) return;
  auto track = barSlider->sliderView.lock();
  // A dimming of 100 pins the slider at 0 and locks its track until a later sync sees another
  // dimming value.
  if (smartDevice && smartDevice->dimming == 100) {
    barSlider->updateSelection(false, 0);
    if (track) track->isUserInteractionEnabled = false;
    return;
  }
  barSlider->updateSelection(false, sliderForIntensity(smartDevice ? smartDevice->intensity : std::nullopt));
  if (track) track->isUserInteractionEnabled = true;
}

void WhitePalletViewController::didTapImage(Point at) {
  // While the batten is off, a touch only shows a toast and sends nothing.
  if (!isOn()) return Helper::showToast(kSwitchOnFirst);
  auto ring = primaryPickerImageView.lock();
  // Touches outside the ring or in its hole return before the marker is hidden, so the previous
  // marker stays in place.
  if (!ring || !insideRing(at, ring->bounds().size)) return;
  selectionView->setHidden(true);
  // The sampled colour only paints the marker and goes into the log; the frame sent depends on x
  // alone.
  const Color colour = ring->colorAt(at).value_or(Color::whiteColor());
  const auto [warm, cool] = toneBytes(at.x, ring->bounds().width());
  // smartDevice cannot be null at this point because isOn() requires it.
  if (smartDevice->deviceId) SmartBattenManager::shared().sendDimming(warm, cool, smartDevice->deviceId);
  // The marker is centred on the touch, offset by half its 35-point side.
  selectionView->setFrame({{at.x - 17.5, at.y - 17.5}, selectionView->frame().size});
  platform::Log::write("light palette", "colorcode:" + hexString(colour));
  selectionView->backgroundColor = colour;
  selectionView->setHidden(false);
}

void WhitePalletViewController::sendLevel(int level) {
  auto& manager = SmartBattenManager::shared();
  // Callers check the device id and keep the level within 0..255 before calling, so the uint8_t
  // cast does not wrap.
  manager.length = 6;
  manager.sendBattenData(smartDevice->deviceId, BattenFrames::level(static_cast<uint8_t>(level), manager.dim_rgb));
}

void WhitePalletViewController::onOffButtonAction() {
  if (!smartDevice || !smartDevice->deviceId) return;
  // When the batten is on, level 100 is sent; when it is off, the stored intensity is sent, or 0
  // if there is none.
  const int64_t level = isOn() ? 100 : smartDevice->intensity.value_or(0);
  if (level < 0 || level > 255) return;  // a stored value that does not fit the level byte
  sendLevel(static_cast<int>(level));
}

void WhitePalletViewController::barSliderValueChanged(float value) {
  const auto level = levelForSlider(value);
  if (!level) return;
  // The level is logged before the on check, so slider moves while the batten is off are still
  // logged.
  platform::Log::write("light palette", "Brigness Value: " + std::to_string(*level));
  if (!isOn()) return Helper::showToast(kSwitchOnFirst);
  if (!smartDevice->deviceId) return;
  sendLevel(*level);
  // The cache is written only after the frame is sent and only if the cache is open; the
  // completion result is ignored.
  if (CacheManager::shared().isOpen())
    CacheManager::shared().updateBattenIntensity(*level, *smartDevice->deviceId, [](bool) {});
}

void WhitePalletViewController::reloadDeviceInfo() {
  if (!smartDevice || !smartDevice->deviceId || !CacheManager::shared().isOpen()) return;
  const int64_t id = *smartDevice->deviceId;
  CacheManager::shared().fetchBatten(
      id, onMainWhileAlive(this, [id](WhitePalletViewController& self, const std::shared_ptr<SmartBatten>& batten) {
        // The reply is dropped when no batten is found or when its id differs from the id captured
        // at request time.
        if (!batten || batten->deviceId != id) return;
        self.smartDevice = batten;
        if (auto power = self.middleBox.lock())
          power->backgroundColor = colorFromHex(self.isOn() ? kOnColour : kOffColour);
        self.syncSlider();
      }));
}
