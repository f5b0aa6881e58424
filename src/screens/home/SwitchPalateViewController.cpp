/*
 * Presents one load's switch palette over an opener. open hands over the load and a close handler.
 * viewWillAppear builds a fresh presenter from device, starts hearing connectivity messages,
 * draws, and reads the load again. viewWillDisappear copies the presenter's load back into device
 * and drops the presenter. While shown, everything on screen is drawn from presenter->device. Taps
 * go through the presenter, and its results return through the SwitchViewProtocol methods. close
 * dismisses the screen and runs onClose at most once.
 */
#include "screens/home/SwitchPalateViewController.hpp"

#include <utility>

#include "app/model/Device.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Image.hpp"
#include "screens/common/SuccessViewController.hpp"
#include "screens/places/DeviceTypeViewController.hpp"
#include "screens/places/RenameViewController.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/Helper.hpp"
#include "utilities/Toast.hpp"

using namespace platform::ui;
using platform::runOnMainWhileAlive;
using platform::whileAlive;

std::shared_ptr<SwitchPalateViewController> SwitchPalateViewController::instantiate() {
  return instantiateScene<SwitchPalateViewController>();
}

std::shared_ptr<SwitchPalateViewController> SwitchPalateViewController::open(ViewController& opener,
                                                                             std::shared_ptr<BleDevice> device,
                                                                             std::function<void()> onClose) {
  // Returns null and presents nothing when there is no load or the scene cannot be made.
  if (!device) return nullptr;
  auto palette = instantiate();
  if (!palette) return nullptr;
  palette->device = std::move(device);
  palette->onClose = std::move(onClose);
  // Over full screen, paired with the 80% black background set in viewDidLoad.
  palette->modalPresentationStyle = ModalPresentationStyle::OverFullScreen;
  opener.present(palette, true);
  return palette;
}

void SwitchPalateViewController::loadView() {
  ViewController::loadView();
  auto title = std::make_shared<Label>();
  auto power = std::make_shared<Button>();
  power->setTitle("Power");
  power->addTarget(this, [this](Control&) { statusButtonAction(); }, TouchUpInside);
  auto menu = std::make_shared<Button>();
  menu->setTitle("Menu");
  menu->addTarget(this, [this](Control&) { menuButtonAction(); }, TouchUpInside);
  auto closeButton = std::make_shared<Button>();
  closeButton->setTitle("Close");
  closeButton->addTarget(this, [this](Control&) { close(); }, TouchUpInside);
  // All four views go on the root view; only the title, power and menu are kept in fields.
  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{title, power, menu, closeButton})
    view()->addSubview(v);
  titleLabel = title;
  statusButton = power;
  menuButton = menu;
}

void SwitchPalateViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  // A downward swipe does the same as the Close button.
  auto swipe = std::make_shared<SwipeGestureRecognizer>([this](GestureRecognizer&) { close(); });
  swipe->direction = SwipeDown;
  view()->addGestureRecognizer(swipe);
  view()->backgroundColor = Color::black().withAlphaComponent(0.8);
}

void SwitchPalateViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // The presenter is rebuilt from device on every appearance, then given this screen as its view
  // so that its callbacks reach it.
  presenter = SwitchPalatePresenter::create(device);
  presenter->view = weakAs<SwitchViewProtocol>();
  ConnectivityManager::shared().messageDelegate.hear(weakAs<StatusMessageDelegate>());
  // Draws the held state at once; the fetch below may redraw again once the cache answers.
  reloadUI();
  // Back from a pop-up (the Care entries', an edit's), the load may have
  // changed while no presenter listened: read it again, as a redraw does.
  if (auto load = std::dynamic_pointer_cast<Device>(device); load && load->uuid) presenter->fetchDevice(*load->uuid);
  AnalyticsManager::shared().logScreenView("Corvane_SwitchPallate", "SwitchPalateViewController");
}

void SwitchPalateViewController::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  // Stops hearing connectivity codes before the presenter is dropped.
  ConnectivityManager::shared().messageDelegate.leave(this);
  if (!presenter) return;
  device = presenter->device;  // the newest state of the load, for the next appearance
  // The observer is removed and the view cleared first. If anything else still holds the
  // presenter, it can then neither refetch nor call back into this screen.
  presenter->removeObservers();
  presenter->view.reset();
  presenter.reset();
}

void SwitchPalateViewController::statusButtonAction() {
  // Does nothing while no presenter exists, that is, outside an appearance.
  if (presenter) presenter->toggleSwitch(shared_from_this());
}

void SwitchPalateViewController::reloadUI() {
  // Reads the presenter's load, not device, so nothing is drawn while no presenter exists. A
  // status of 1 shows on, and any other value shows off.
  runOnMainWhileAlive(this, [](SwitchPalateViewController& self) {
    if (!self.presenter) return;
    auto load = std::dynamic_pointer_cast<Device>(self.presenter->device);
    if (!load) return;
    if (auto title = self.titleLabel.lock()) title->setText(load->name.value_or(""));
    if (auto power = self.statusButton.lock()) {
      power->setImage(Image::named(load->status == 1 ? "fanSwitch_on" : "fanSwitch_off"));
      power->setTitle(load->status == 1 ? "Power (on)" : "Power (off)");
    }
  });
}

void SwitchPalateViewController::menuButtonAction() {
  // The load is captured when the sheet is built; the rename and icon entries edit that object.
  auto load = presenter ? std::dynamic_pointer_cast<Device>(presenter->device) : nullptr;
  if (!load) return;
  auto sheet = std::make_shared<AlertController>(std::nullopt, std::nullopt, AlertController::Style::ActionSheet);
  sheet->addAction(
      std::make_shared<AlertAction>("Rename Device", AlertAction::Style::Default,
                                    whileAlive(this, [load](SwitchPalateViewController& self, AlertAction&) {
                                      RenameViewController::open(self, load, self.weakAs<EditSucessDelegate>(), true);
                                    })));
  sheet->addAction(std::make_shared<AlertAction>(
      "Edit Device Icon", AlertAction::Style::Default,
      whileAlive(this, [load](SwitchPalateViewController& self, AlertAction&) {
        DeviceTypeViewController::open(self, load, self.weakAs<EditSucessDelegate>(), false);
      })));
  // The Care entry's title and action are fixed from the flag at the moment the sheet is built.
  const bool favourite = load->favourite.value_or(false);
  sheet->addAction(std::make_shared<AlertAction>(
      favourite ? "Remove Device from Care" : "Add Device to Care", AlertAction::Style::Default,
      whileAlive(this, [favourite](SwitchPalateViewController& self, AlertAction&) {
        // The screen may have disappeared since the sheet was shown, leaving no presenter.
        if (!self.presenter) return;
        favourite ? self.presenter->removeFromCare() : self.presenter->addToCare();
      })));
  // Cancel has no handler and only closes the sheet.
  sheet->addAction(std::make_shared<AlertAction>("Cancel", AlertAction::Style::Cancel));
  present(sheet, false);
}

void SwitchPalateViewController::close() {
  // Clears the dark background before the animated dismissal.
  view()->backgroundColor = Color::clear();
  // The dismissal may release this screen: the handler is taken out first.
  auto closed = std::exchange(onClose, nullptr);
  dismiss(true);
  if (closed) closed();
}

void SwitchPalateViewController::showSuccess(const SuccessAlertStruct& content) {
  runOnMainWhileAlive(this, [content](SwitchPalateViewController& self) {
    auto popUp = SuccessViewController::instantiate();
    if (!popUp) return;
    popUp->alertContent = content;
    popUp->modalPresentationStyle = ModalPresentationStyle::FullScreen;
    self.present(popUp, true);
  });
}

void SwitchPalateViewController::showFailure(const std::string& message) {
  // Failures show only as a toast, posted to the main queue.
  platform::DispatchQueue::main().async([message] { Helper::showToast(message); });
}

void SwitchPalateViewController::showStatusMessage(ConnectionError code, DeviceIdentifier family) {
  // The toast text is the code's raw value.
  if (family == DeviceIdentifier::ble) Toast::show(rawValue(code));
}

void SwitchPalateViewController::editDidSucceed(bool isName) {
  // Both edits show a pop-up, but only a rename reads the load again. The new name then reaches
  // the title through fetchDevice and reloadUI.
  showSuccess(isName ? SuccessAlertStruct::deviceNameChanged() : SuccessAlertStruct::deviceIconChanged());
  if (!isName) return;
  auto load = presenter ? std::dynamic_pointer_cast<Device>(presenter->device) : nullptr;
  if (load && load->uuid) presenter->fetchDevice(*load->uuid);
}
