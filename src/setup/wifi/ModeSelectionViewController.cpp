/*
 * Runs the mode pop-up. The constructor seeds selectedMode from the current place, and loadView
 * builds the card with its three buttons. viewDidLoad styles the card and sets the radios, and the
 * two radio actions keep the images and selectedMode in step. OK hands the pick to the delegate,
 * then closes.
 */
#include "setup/wifi/ModeSelectionViewController.hpp"

#include "platform/ui/Color.hpp"
#include "platform/ui/Image.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "utilities/StoredPlace.hpp"

using namespace platform::ui;

std::shared_ptr<ModeSelectionViewController> ModeSelectionViewController::instantiate() {
  return instantiateScene<ModeSelectionViewController>();
}

ModeSelectionViewController::ModeSelectionViewController() : selectedMode(fetchCurrentPlaceDevices()) {}

void ModeSelectionViewController::loadView() {
  ViewController::loadView();
  auto card = std::make_shared<View>();
  auto enable = std::make_shared<Button>();
  enable->setTitle("Bluetooth and Gateway");
  enable->addTarget(this, [this](Control&) { enableButtonAction(); }, TouchUpInside);
  auto disable = std::make_shared<Button>();
  disable->setTitle("Bluetooth only");
  disable->addTarget(this, [this](Control&) { disableButtonAction(); }, TouchUpInside);
  auto ok = std::make_shared<Button>();
  ok->setTitle("OK");
  ok->addTarget(this, [this](Control&) { okButtonAction(); }, TouchUpInside);
  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{enable, disable, ok})
    card->addSubview(v);
  view()->addSubview(card);
  // Only the card and the two radios are kept, and only weakly; later steps lock them and skip the
  // change when a view is gone.
  customView = card;
  enableButton = enable;
  disableButton = disable;
}

void ModeSelectionViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  if (auto card = customView.lock()) {
    card->layer().cornerRadius = 6;
    card->layer().masksToBounds = true;
    card->backgroundColor = Color::whiteColor();
  }
  view()->backgroundColor = Color::black().withAlphaComponent(0.6);
  // The gateway radio starts checked only when the place's mode and selectedMode both say
  // Bluetooth and gateway; any other pair checks Bluetooth only.
  showRadios(fetchCurrentPlaceDevices() == AppModeEnum::bluetoothAndGateway &&
             selectedMode == AppModeEnum::bluetoothAndGateway);
}

void ModeSelectionViewController::showRadios(bool gateway) {
  // Each call gives the two buttons opposite images, so exactly one radio shows as checked.
  if (auto enable = enableButton.lock()) enable->setImage(Image::named(gateway ? check : uncheck));
  if (auto disable = disableButton.lock()) disable->setImage(Image::named(gateway ? uncheck : check));
}

void ModeSelectionViewController::enableButtonAction() {
  showRadios(true);
  selectedMode = AppModeEnum::bluetoothAndGateway;
}

void ModeSelectionViewController::disableButtonAction() {
  showRadios(false);
  selectedMode = AppModeEnum::bluetoothOnly;
}

void ModeSelectionViewController::okButtonAction() {
  // With the delegate gone, the tab bar stays as it is and no alert is shown, yet the pop-up still
  // closes.
  if (auto told = delegate.lock()) {
    setTabBarHidden(told->modeSelectionScreen(), false);
    selectedMode == AppModeEnum::bluetoothAndGateway ? told->showZoneOnlyAlert() : told->showBluetoothOnlyAlert();
  }
  dismiss(false);
}
