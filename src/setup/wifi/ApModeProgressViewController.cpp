/*
 * Runs the access-point set-up screen. viewDidLoad builds a ConfigWifiDevicePresenter from the
 * device and coordinate that open() stored, hands it the network name and password, and from then
 * on only reacts to it. The presenter calls back through the view protocol. The callbacks that
 * touch views hop to the main queue and do nothing once the screen is gone. On success a banner
 * appears, and its button leads to the gateway's result screen or the new fan's naming screen; a
 * failure pushes the failure result screen.
 */
#include "setup/wifi/ApModeProgressViewController.hpp"

#include "app/model/StoredKeys.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/NavigationController.hpp"
#include "setup/wifi/ApModeStatusViewController.hpp"
#include "setup/wifi/EditWifiDeviceViewController.hpp"
#include "utilities/ProgressView.hpp"

using namespace platform::ui;
using platform::runOnMainWhileAlive;

std::shared_ptr<ApModeProgressViewController> ApModeProgressViewController::instantiate() {
  return instantiateScene<ApModeProgressViewController>();
}

// Returns nullptr and pushes nothing when device is null. viewDidLoad reads the fields set here,
// so they must be in place before the view loads.
std::shared_ptr<ApModeProgressViewController> ApModeProgressViewController::open(
    ViewController& opener, std::shared_ptr<SmartDeviceObject> device, std::string ssid, platform::SecretText password,
    std::optional<platform::LocationCoordinate> coordinate) {
  if (!device) return nullptr;
  return pushScene<ApModeProgressViewController>(opener, false, [&](ApModeProgressViewController& screen) {
    screen.device = std::move(device);
    screen.ssid = std::move(ssid);
    screen.password = std::move(password);
    screen.coordinate = std::move(coordinate);
  });
}

ApModeProgressViewController::~ApModeProgressViewController() {
  // Clears the presenter's back-reference so nothing it still runs calls into this screen.
  if (presenter) presenter->view.reset();
}

void ApModeProgressViewController::loadView() {
  ViewController::loadView();
  auto progressImage = std::make_shared<ImageView>();
  auto statusImage = std::make_shared<ImageView>();
  auto title = std::make_shared<Label>();
  auto description = std::make_shared<Label>();
  auto activity = std::make_shared<ActivityIndicatorView>();
  for (const std::shared_ptr<View>& v :
       std::initializer_list<std::shared_ptr<View>>{progressImage, statusImage, title, description, activity})
    view()->addSubview(v);
  // The screen keeps only weak references; the view hierarchy the subviews were added to owns
  // them.
  progressImageView = progressImage;
  statusImageView = statusImage;
  titleLabel = title;
  descriptionLabel = description;
  activityIndicator = activity;
}

void ApModeProgressViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  presenter = std::make_shared<ConfigWifiDevicePresenter>(device, coordinate);
  presenter->view = weakAs<ApModeProgressViewController>();
  // An unset ssid is sent as an empty name. configureDevice starts talking to the device during
  // this call.
  presenter->configureDevice(ssid.value_or(""), password);
  password = platform::SecretText();  // the presenter has handed it to the device
}

void ApModeProgressViewController::updateProgress(const ApModeProgress& progress) {
  // progress is captured by value because the block runs later on the main queue. A missing image
  // name becomes Image::named("").
  runOnMainWhileAlive(this, [progress](ApModeProgressViewController& self) {
    if (auto image = self.progressImageView.lock()) image->image = Image::named(progress.progressImage.value_or(""));
    if (auto image = self.statusImageView.lock()) image->image = Image::named(progress.statusImage.value_or(""));
    if (auto label = self.titleLabel.lock()) label->setText(progress.title);
    if (auto label = self.descriptionLabel.lock()) label->setText(progress.description);
  });
}

void ApModeProgressViewController::showConnectedBanner() {
  runOnMainWhileAlive(this, [](ApModeProgressViewController& self) {
    if (auto activity = self.activityIndicator.lock()) activity->setHidden(true);
    // The screen is its own banner delegate, passed as a weak reference, so the banner's button
    // comes back to bannerButtonTapped.
    self.banner->configure(&self, "Device succesfully connected to network", "OK",
                           self.weakAs<ApModeProgressViewController>());
  });
}

void ApModeProgressViewController::bannerButtonTapped() {
  banner->removeFromSuperview();
  // The delegate is dropped after the banner is removed, so the banner no longer calls back into
  // this screen.
  banner->delegate.reset();
  continueAfterSuccess();
}

void ApModeProgressViewController::continueAfterSuccess() {
  // A gateway goes to the success result screen with no fan, and a WifiFan goes to its naming
  // screen. Any other device type leaves the screen where it is.
  if (std::dynamic_pointer_cast<GatewayDevice>(device)) {
    platform::UserDefaults::standard().set(user_default::kIsGatewayExist, true);
    ConnectivityManager::shared().startLiveStatusMonitoring();
    ApModeStatusViewController::open(*this, ApModeProgress::gatewaySuccessResult());
    return;
  }
  if (auto fan = std::dynamic_pointer_cast<WifiFan>(device)) {
    platform::UserDefaults::standard().set(user_default::kIsWifiDevice, true);
    EditWifiDeviceViewController::openAfterSetUp(*this, fan);
    ConnectivityManager::shared().startLiveStatusMonitoring();
  }
}

void ApModeProgressViewController::showFailure() {
  // The shared progress view is hidden on the calling thread, before the failure screen is pushed
  // from the main queue.
  ProgressView::hide();
  runOnMainWhileAlive(this, [](ApModeProgressViewController& self) {
    ApModeStatusViewController::open(self, ApModeProgress::failureResult());
  });
}

void ApModeProgressViewController::setActivityRunning(bool running) {
  auto activity = activityIndicator.lock();
  if (!activity) return;
  // Unlike the other callbacks, this one is not sent to the main queue. A released indicator makes
  // it a no-op.
  running ? activity->startAnimating() : activity->stopAnimating();
}

void ApModeProgressViewController::presentAlert(const std::string& title, const std::string& message) {
  // From the main queue: the set-up starts while the screen is being pushed.
  runOnMainWhileAlive(this, [title, message](ApModeProgressViewController& self) {
    // A single OK action that only dismisses, presented without animation.
    auto alert = std::make_shared<AlertController>(title, message, AlertController::Style::Alert);
    alert->addAction(std::make_shared<AlertAction>("OK", AlertAction::Style::Default));
    self.present(alert, false);
  });
}
