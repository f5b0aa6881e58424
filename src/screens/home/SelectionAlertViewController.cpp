/*
 * Builds a card with Internet and Bluetooth buttons and sends each tap to the weak delegate, then
 * asks the shared selection-alert manager to remove the card. Internet reaches the delegate only
 * when the stored loop-back flag is set; otherwise a toast is shown and the card is still removed.
 */
#include "screens/home/SelectionAlertViewController.hpp"

#include "app/model/StoredKeys.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/Storyboard.hpp"
#include "screens/common/BaseViewController.hpp"
#include "utilities/Helper.hpp"
#include "utilities/SelectionAlertManager.hpp"

using namespace platform::ui;

std::shared_ptr<SelectionAlertViewController> SelectionAlertViewController::instantiate() {
  return instantiateScene<SelectionAlertViewController>();
}

void SelectionAlertViewController::loadView() {
  ViewController::loadView();
  auto card = std::make_shared<View>();
  auto internet = std::make_shared<Button>();
  internet->setTitle("Internet");
  internet->addTarget(this, [this](Control&) { selectInternet(); }, TouchUpInside);
  auto bluetooth = std::make_shared<Button>();
  bluetooth->setTitle("Bluetooth");
  bluetooth->addTarget(this, [this](Control&) { selectBluetooth(); }, TouchUpInside);
  card->addSubview(internet);
  card->addSubview(bluetooth);
  view()->addSubview(card);
  // The fields hold weak pointers only, so each later lock() yields null once the card or a button
  // is gone.
  customView = card;
  internetButton = internet;
  bluetoothButton = bluetooth;
}

void SelectionAlertViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  // Runs after loadView has built the card; if the card is already gone, the corner stays square.
  if (auto card = customView.lock()) card->layer().cornerRadius = 10.0;
}

void SelectionAlertViewController::selectBluetooth() {
  // The delegate hears the Bluetooth choice before the dismissal is requested.
  if (auto d = delegate.lock()) d->didSelectBluetooth();
  SelectionAlertManager::shared().dismissSelectionAlert();
}

void SelectionAlertViewController::selectInternet() {
  if (platform::UserDefaults::standard().boolean(user_default::kIsLoopbackTestCompleted)) {
    // The delegate is locked before the dismissal and told after it, so it hears the Internet
    // choice only once the card has been asked to go away.
    auto d = delegate.lock();
    SelectionAlertManager::shared().dismissSelectionAlert();
    if (d) d->didSelectInternet();
    return;
  }
  // Without the flag the delegate is never told, but the card is dismissed all the same.
  Helper::showToast("GW configuration is to be completed to connect to GW");
  SelectionAlertManager::shared().dismissSelectionAlert();
}
