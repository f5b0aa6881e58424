/*
 * Control screen for one fan, held in smartFan. It builds a header band, a row of speed buttons
 * and a power button in code. Taps send speed or power commands through SmartFanManager using the
 * fan's deviceId; without a deviceId nothing is sent. Each appearance sends a state query over
 * Bluetooth, and each updateFanUI notification refetches the fan from the cache and redraws the
 * power image, so smartFan should be set before the screen appears.
 */
#include "screens/home/FanViewController.hpp"

#include "app/model/AppNotifications.hpp"
#include "cache/CacheManager.hpp"
#include "connectivity/FanFrames.hpp"
#include "connectivity/SmartFanManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "utilities/ViewControllerExtensions.hpp"

using namespace platform::ui;
using platform::onMainWhileAlive;

namespace {

constexpr int64_t kLargestByte = 255;

}  // namespace

std::shared_ptr<FanViewController> FanViewController::instantiate() { return instantiateScene<FanViewController>(); }

FanViewController::~FanViewController() {
  // The observer exists only after viewDidLoad, hence the check.
  if (observer_) platform::NotificationCenter::defaultCenter().removeObserver(*observer_);
}

void FanViewController::loadView() {
  ViewController::loadView();
  // The back button pops this screen without animation.
  auto band = addHeaderBand(*this, [this] { goBackAction(); });
  navigatioView = band.header;
  backButton = band.back;
  titleLabel = band.title;
  for (size_t i = 0; i < speedButtons.size(); ++i) {
    auto button = std::make_shared<Button>();
    // Button i is titled and sends speed i + 1; for example, the first button sends 1.
    button->setTitle("Speed " + std::to_string(i + 1));
    view()->addSubview(button);
    speedButtons[i] = button;
  }
  auto power = std::make_shared<Button>();
  power->setTitle("Power");
  view()->addSubview(power);
  fanOperationButton = power;
}

void FanViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  // Posted from the cache's queue; the screen lives on the main thread.
  observer_ = platform::NotificationCenter::defaultCenter().addObserver(
      AppNotification::updateFanUI,
      onMainWhileAlive(this, [](FanViewController& self, const platform::Notification&) { self.updateUI(); }));
  for (size_t i = 0; i < speedButtons.size(); ++i)
    if (auto button = speedButtons[i].lock())
      button->addTarget(this, [this, i](Control&) { setSpeed(static_cast<int>(i) + 1); }, TouchUpInside);
  if (auto power = fanOperationButton.lock()) power->addTarget(this, [this](Control&) { togglePower(); }, TouchUpInside);
}

void FanViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  queryFanState();
  setStatusBarColor(*this);
  raiseHeaderBand(navigatioView, backButton, titleLabel, smartFan ? smartFan->name.value_or("") : "");
  setNavigationBarHidden(*this, true);
}

void FanViewController::queryFanState() {
  // A fan with no deviceId, or one below 1, gets no state query.
  if (!smartFan || !smartFan->deviceId || *smartFan->deviceId < 1) return;
  SmartFanManager::sendOverBluetooth(FanFrames::stateQuery(), *smartFan->deviceId);
}

void FanViewController::setSpeed(int speed) {
  if (!smartFan || !smartFan->deviceId) return;
  // No MAC or last update is given, so the road is chosen by the deviceId; the hook logs
  // "changeSpeed_fan".
  SmartFanManager::shared().changeSpeed(static_cast<uint8_t>(speed), *smartFan->deviceId, std::nullopt, std::nullopt,
                                        smartFan->uuid);
}

void FanViewController::togglePower() {
  if (!smartFan || !smartFan->speed || !smartFan->deviceId) return;
  auto& fans = SmartFanManager::shared();
  const int64_t deviceId = *smartFan->deviceId;
  // Any nonzero speed turns the fan off. An off fan is turned on at userSetSpeed; for example, 3
  // sends 3, and an absent value sends 0.
  if (*smartFan->speed != 0)
    return fans.sendSpeedCommand(0, deviceId, std::nullopt, std::nullopt, smartFan->uuid, "powerOff_fan");
  // The speed travels as one byte: a stored speed outside 0...255 sends nothing.
  const int64_t speed = smartFan->userSetSpeed.value_or(0);
  if (speed < 0 || speed > kLargestByte) return;
  fans.sendSpeedCommand(static_cast<uint8_t>(speed), deviceId, std::nullopt, std::nullopt, smartFan->uuid, "powerOn_fan");
}

void FanViewController::updateUI() {
  // A screen without a fan asks for device 0. The answer replaces smartFan even when it is null,
  // after which taps send nothing.
  const int64_t deviceId = smartFan && smartFan->deviceId ? *smartFan->deviceId : 0;
  CacheManager::shared().fetchFan(
      deviceId, onMainWhileAlive(this, [](FanViewController& self, const std::shared_ptr<SmartFan>& fan) {
        self.smartFan = fan;
        // A missing or negative speed leaves the power image as it was.
        if (!fan || !fan->speed || *fan->speed < 0) return;
        if (auto power = self.fanOperationButton.lock())
          power->setImage(Image::named(*fan->speed == 0 ? "fanSwitch_off" : "fanSwitch_on"));
      }));
}

void FanViewController::goBackAction() {
  // With no navigation controller, the back button does nothing.
  if (auto* navigation = navigationController()) navigation->popViewController(false);
}
