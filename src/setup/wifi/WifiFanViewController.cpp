/*
 * Runs the control screen of one Wi-Fi fan. open() pushes the scene with the fan; loadView builds
 * the header, labels and buttons, kept through weak fields, and viewDidLoad wires each button to
 * an action. Every viewWillAppear makes a fresh WifiFanViewPresenter and sets this screen as its
 * view, and viewWillDisappear detaches and drops it. Actions read the presenter's fan to decide
 * and hand commands to the presenter. The presenter answers through the WifiFanViewProtocol
 * methods, which draw, alert, toast or pop the screen.
 */
#include "setup/wifi/WifiFanViewController.hpp"

#include "connectivity/ConnectivityManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Storyboard.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "setup/wifi/AddNewWiFiDeviceViewController.hpp"
#include "setup/wifi/EditWifiDeviceViewController.hpp"
#include "setup/wifi/WifiFanDisconnectedViewController.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/Helper.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/Toast.hpp"
#include "utilities/ViewControllerExtensions.hpp"

using namespace platform::ui;
using platform::runOnMainWhileAlive;
using platform::whileAlive;

namespace {

// Creates a titled button already added to `parent`, so callers can keep only a weak reference
// while the view tree owns it.
std::shared_ptr<Button> addButton(View& parent, const std::string& title) {
  auto button = std::make_shared<Button>();
  button->setTitle(title);
  parent.addSubview(button);
  return button;
}

// An alert action that runs `run` when chosen; with no `run`, as for Cancel, choosing it runs
// nothing.
std::shared_ptr<AlertAction> action(const std::string& title, AlertAction::Style style,
                                    std::function<void()> run = {}) {
  return std::make_shared<AlertAction>(title, style, [run = std::move(run)](AlertAction&) {
    if (run) run();
  });
}

}  // namespace

std::shared_ptr<WifiFanViewController> WifiFanViewController::instantiate() {
  return Storyboard::main().instantiate<WifiFanViewController>(kSceneIdentifier);
}

std::shared_ptr<WifiFanViewController> WifiFanViewController::open(ViewController& opener,
                                                                   std::shared_ptr<WifiFan> fan) {
  if (!fan) return nullptr;
  // Returns nullptr without a fan; otherwise the new screen's wifiFan_ is set in the setup
  // callback passed to pushScene.
  return pushScene<WifiFanViewController>(opener, true,
                                          [&](WifiFanViewController& screen) { screen.wifiFan_ = std::move(fan); });
}

WifiFanViewController::~WifiFanViewController() {
  if (presenter) presenter->removeObservers();
}

void WifiFanViewController::loadView() {
  ViewController::loadView();
  auto header = std::make_shared<View>();
  auto title = std::make_shared<Label>();
  header->addSubview(title);
  auto back = addButton(*header, "< Back");
  view()->addSubview(header);
  auto room = std::make_shared<Label>();
  auto level = std::make_shared<Label>();
  auto palette = std::make_shared<ImageView>();
  auto arc = std::make_shared<View>();
  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{room, palette, level, arc})
    view()->addSubview(v);
  fanOperationButton = addButton(*view(), "Power");
  // The buttons at index 0 to 4 are titled "Level 1" to "Level 5".
  for (int i = 0; i < 5; ++i) speedButtons[static_cast<size_t>(i)] = addButton(*view(), "Level " + std::to_string(i + 1));
  decreaseButton = addButton(*view(), "-");
  increaseButton = addButton(*view(), "+");
  menuButton = addButton(*view(), "Menu");
  navigatioView = header;
  titleLabel = title;
  backButton = back;
  roomNameLabel = room;
  currentSpeedLabel = level;
  fanPalateImageView = palette;
  arcView = arc;
}

void WifiFanViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  if (auto arc = arcView.lock()) arc->setHidden(true);
  if (auto back = backButton.lock()) back->addTarget(this, [this](Control&) { goBackAction(); }, TouchUpInside);
  // `i` is captured by value, so the button at index 2 sends speedAction(3).
  for (int i = 0; i < 5; ++i)
    if (auto button = speedButtons[static_cast<size_t>(i)].lock())
      button->addTarget(this, [this, i](Control&) { speedAction(i + 1); }, TouchUpInside);
  // Binds a button's touch-up to a member function with no arguments, for the four buttons that
  // take none.
  auto wire = [this](const std::weak_ptr<Button>& button, void (WifiFanViewController::*act)()) {
    if (auto b = button.lock()) b->addTarget(this, [this, act](Control&) { (this->*act)(); }, TouchUpInside);
  };
  wire(fanOperationButton, &WifiFanViewController::fanOperationAction);
  wire(increaseButton, &WifiFanViewController::increase);
  wire(decreaseButton, &WifiFanViewController::decrease);
  wire(menuButton, &WifiFanViewController::menuButtonAction);
}

void WifiFanViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  raiseHeaderBand(navigatioView, backButton, titleLabel, wifiFan_ ? wifiFan_->name.value_or("") : "");
  setStatusBarColor(*this);
  // A new presenter on each appearance: create fetches the fan again and starts observing. Its
  // view is this screen seen as WifiFanViewProtocol.
  presenter = WifiFanViewPresenter::create(wifiFan_);
  presenter->view = std::dynamic_pointer_cast<WifiFanViewProtocol>(shared_from_this());
  setNavigationBarHidden(*this, true);
  setTabBarHidden(*this, true);
  // Becomes the connectivity manager's message delegate, so its status codes arrive in
  // showStatusMessage; viewWillDisappear leaves again.
  ConnectivityManager::shared().messageDelegate.hear(weakAs<StatusMessageDelegate>());
  AnalyticsManager::shared().logScreenView("SmartDevice_FanPallate", "WifiFanViewController");
}

void WifiFanViewController::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  // A fan with no report time, or one of 0 or less, gets the disconnected card as soon as the
  // screen is up.
  if (!wifiFan_ || !wifiFan_->recentUpdatedTime || *wifiFan_->recentUpdatedTime <= 0) showDisconnectedAlert();
}

void WifiFanViewController::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  ConnectivityManager::shared().messageDelegate.leave(this);
  if (presenter) {
    // Observers are removed and the view link is cut before this screen drops its reference to the
    // presenter.
    presenter->removeObservers();
    presenter->view.reset();
  }
  presenter.reset();
}

// ---- Drawing ----

void WifiFanViewController::showFan(std::shared_ptr<WifiFan> fan) {
  // A null fan clears only the room label and leaves the level and controls as they were.
  runOnMainWhileAlive(this, [fan](WifiFanViewController& self) {
    auto room = self.roomNameLabel.lock();
    auto level = self.currentSpeedLabel.lock();
    if (!fan) {
      if (room) room->setText(std::nullopt);
      return;
    }
    if (room) room->setText(fan->roomName);
    // Both checks can apply. With userSetSpeed 3 and speed 0, the first draws the fan on at 3,
    // then the second redraws it off, keeping the label at 3.
    if (fan->userSetSpeed && *fan->userSetSpeed != 0) {
      if (level) level->setText(std::to_string(*fan->userSetSpeed));
      self.renderFanState(true, *fan->userSetSpeed);
    }
    if (fan->speed && *fan->speed == 0) {
      if (level) level->setText(std::to_string(fan->userSetSpeed.value_or(0)));
      self.renderFanState(false, fan->userSetSpeed.value_or(0));
    }
  });
}

void WifiFanViewController::renderFanState(bool on, int64_t level) {
  if (auto button = increaseButton.lock()) {
    button->setImage(Image::named(on ? "increase_speed_active" : "increase_speed_inactive"));
    button->setEnabled(on);
  }
  if (auto button = decreaseButton.lock()) {
    button->setImage(Image::named(on ? "decrease_speed_active" : "decrease_speed_inactive"));
    button->setEnabled(on);
  }
  if (auto button = fanOperationButton.lock()) button->setImage(Image::named(on ? "fanSwitch_on" : "fanSwitch_off"));
  // Levels below 1 draw the level-1 palette: level 0 gives "fan_control_1on" and level 4 gives
  // "fan_control_4on".
  if (auto palette = fanPalateImageView.lock())
    palette->image = Image::named("fan_control_" + std::to_string(level < 1 ? 1 : level) + "on");
}

// ---- Controls ----

bool WifiFanViewController::fanIsOn() const {
  auto fan = presentersFan();
  // On means a presenter fan with a speed of 1 or more. Without a presenter or a speed it counts
  // as off.
  return fan && fan->speed && *fan->speed >= 1;
}

void WifiFanViewController::speedAction(int level) {
  // While the fan is off the level buttons do nothing; while it is on, the presenter skips a level
  // equal to the current one.
  if (fanIsOn()) presenter->changeSpeed(static_cast<uint8_t>(level));
}

void WifiFanViewController::increase() {
  auto fan = presentersFan();
  // Steps only from levels 0 to 4, so the result is 1 to 5: at 5 nothing is sent.
  if (!fanIsOn() || !fan->userSetSpeed || *fan->userSetSpeed < 0 || *fan->userSetSpeed > 4) return;
  presenter->changeSpeed(static_cast<uint8_t>(*fan->userSetSpeed + 1));
}

void WifiFanViewController::decrease() {
  auto fan = presentersFan();
  // Steps only from levels 2 to 6, so the result is never below 1: at 1 nothing is sent.
  if (!fanIsOn() || !fan->userSetSpeed || *fan->userSetSpeed < 2 || *fan->userSetSpeed > 6) return;
  presenter->changeSpeed(static_cast<uint8_t>(*fan->userSetSpeed - 1));
}

void WifiFanViewController::fanOperationAction() {
  if (presenter) presenter->toggleFan();
}

void WifiFanViewController::whenOnline(void (WifiFanViewPresenter::*act)()) {
  // Offline, the Internet message goes to the connectivity manager's current message delegate and
  // the action is not run.
  if (!Reachability::isConnectedToNetwork()) {
    if (auto delegate = ConnectivityManager::shared().messageDelegate.lock())
      delegate->showStatusMessage(ConnectionError::enableInternet, DeviceIdentifier::wifi);
    return;
  }
  if (presenter) ((*presenter).*act)();
}

void WifiFanViewController::menuButtonAction() {
  auto run = [this](void (WifiFanViewController::*step)()) {
    return whileAlive(this, [step](WifiFanViewController& self) { (self.*step)(); });
  };
  auto sheet = std::make_shared<AlertController>(std::nullopt, std::nullopt, AlertController::Style::ActionSheet);
  sheet->addAction(
      action("Rename device", AlertAction::Style::Default, whileAlive(this, [](WifiFanViewController& self) {
               // Opens the naming screen for the shown fan with this screen as its
               // EditFanDelegate; didUpdateName receives the new name.
               EditWifiDeviceViewController::open(self, self.shownFan(), self.weakAs<EditFanDelegate>());
             })));
  sheet->addAction(action("More Actions", AlertAction::Style::Default, run(&WifiFanViewController::showMoreActions)));
  sheet->addAction(action("Delete", AlertAction::Style::Destructive, run(&WifiFanViewController::confirmDelete)));
  sheet->addAction(action("Cancel", AlertAction::Style::Cancel));
  present(sheet, true);
}

void WifiFanViewController::showMoreActions() {
  auto online = [this](void (WifiFanViewPresenter::*act)()) {
    // Reboot and self-diagnostics go through whenOnline's Internet check before calling the
    // presenter.
    return whileAlive(this, [act](WifiFanViewController& self) { self.whenOnline(act); });
  };
  auto sheet = std::make_shared<AlertController>(std::nullopt, std::nullopt, AlertController::Style::ActionSheet);
  sheet->addAction(action(
      "Reconfigure device", AlertAction::Style::Default, whileAlive(this, [](WifiFanViewController& self) {
        auto fan = self.presentersFan();
        // Logs the reconfigure event with the presenter fan's MAC (empty without one) before
        // opening the setup screen for the shown fan.
        AnalyticsManager::shared().logEvent(
            "reconfigure_fan", platform::Value::Map{{"Mac", fan ? fan->macAddress.value_or("") : std::string()}});
        AddNewWiFiDeviceViewController::open(self, self.shownFan(), true);
      })));
  sheet->addAction(action("Reboot", AlertAction::Style::Default, online(&WifiFanViewPresenter::rebootFan)));
  sheet->addAction(action("Self-Diagnostics Test", AlertAction::Style::Default,
                          online(&WifiFanViewPresenter::runSelfDiagnostics)));
  sheet->addAction(action("Cancel", AlertAction::Style::Cancel));
  present(sheet, true);
}

void WifiFanViewController::confirmDelete() {
  auto fan = presentersFan();
  const std::string name = fan ? fan->name.value_or("") : "";
  auto alert = std::make_shared<AlertController>("Delete", "Are you sure you want to delete the " + name + "?",
                                                 AlertController::Style::Alert);
  alert->addAction(action("No", AlertAction::Style::Default));
  alert->addAction(action("Yes", AlertAction::Style::Default, whileAlive(this, [](WifiFanViewController& self) {
                            // Yes deletes only when online; No runs nothing.
                            self.whenOnline(&WifiFanViewPresenter::deleteFan);
                          })));
  present(alert, true);
}

void WifiFanViewController::didUpdateName(const std::string& name) {
  // The name is set on both the opened fan and the presenter's, which can be different objects
  // after a fetch, so the title and later menus agree.
  for (const auto& fan : {wifiFan_, presentersFan()})
    if (fan) fan->name = name;
  if (auto title = titleLabel.lock()) title->setText(name);
}

// ---- For the presenter ----

void WifiFanViewController::showDisconnectedAlert() {
  ViewController* host = navigationController();
  // The card goes over the navigation controller when there is one, else over this screen. It gets
  // no delegate, so closing it restores no tab bar through one.
  WifiFanDisconnectedViewController::open(host ? *host : static_cast<ViewController&>(*this), shownFan(), {});
}

void WifiFanViewController::showMessage(const std::string& message) {
  // The toast is queued on the main queue rather than shown at once.
  platform::DispatchQueue::main().async([message] { Helper::showToast(message); });
}

void WifiFanViewController::showDeleteFailed() {
  auto alert = std::make_shared<AlertController>(
      "Delete Failed!", "FAN is not responding would you still proceed with delete?", AlertController::Style::Alert);
  alert->addAction(action("Cancel", AlertAction::Style::Cancel));
  // Delete here removes the fan from the cache and the cloud without waiting for the fan to
  // answer.
  alert->addAction(action("Delete", AlertAction::Style::Destructive, whileAlive(this, [](WifiFanViewController& self) {
                            if (self.presenter) self.presenter->forceDelete();
                          })));
  present(alert, true);
}

void WifiFanViewController::showAlert(const std::string& title, const std::string& message) {
  auto alert = std::make_shared<AlertController>(title, message, AlertController::Style::Alert);
  alert->addAction(action("OK", AlertAction::Style::Default));
  present(alert, true);
}

void WifiFanViewController::close() {
  runOnMainWhileAlive(this, [](WifiFanViewController& self) { self.goBackAction(); });
}

void WifiFanViewController::goBackAction() {
  if (auto* navigation = navigationController()) navigation->popViewController(false);
}

void WifiFanViewController::showStatusMessage(ConnectionError code, DeviceIdentifier family) {
  if (family == DeviceIdentifier::wifi) Toast::show(rawValue(code));
}
