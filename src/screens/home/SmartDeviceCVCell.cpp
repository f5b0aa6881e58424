/*
 * Builds a device tile from eight subviews the cell owns. configure fills the tile from a
 * SmartDeviceObject, and WifiFan items also get their speed line and connection mark. The menu and
 * power taps pass the index stored by configure to the weak delegate. Before the first configure,
 * or without a delegate, taps do nothing.
 */
#include "screens/home/SmartDeviceCVCell.hpp"

#include "app/model/WifiFan.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Layer.hpp"
#include "utilities/ViewStyles.hpp"

using namespace platform::ui;

SmartDeviceCVCell::SmartDeviceCVCell()
    : deviceIconImageView(std::make_shared<ImageView>()),
      roomNameLabel(std::make_shared<Label>()),
      deviceStatusLabel(std::make_shared<Label>()),
      menuActionButton(std::make_shared<Button>()),
      gradientLineView(std::make_shared<View>(Rect{0, 0, 8, 8})),
      bridgeStatusView(std::make_shared<View>()),
      bridgeStatusImageView(std::make_shared<ImageView>()),
      powerButton(std::make_shared<Button>()) {
  setReuseIdentifier(kReuseIdentifier);
  menuActionButton->setTitle("...");
  menuActionButton->accessibilityLabel = "Menu";
  powerButton->setTitle("Power");
  bridgeStatusView->addSubview(bridgeStatusImageView);
  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{
           deviceIconImageView, roomNameLabel, deviceStatusLabel, gradientLineView, bridgeStatusView, powerButton,
           menuActionButton})
    contentView()->addSubview(v);
  applyTileStyle(*this);
  // The view is created 8 by 8, so a radius of 4 makes it a round dot.
  gradientLineView->layer().cornerRadius = gradientLineView->frame().width() / 2;
  menuActionButton->addTarget(this, [this](Control&) { didTapOnMenu(); }, TouchUpInside);
  powerButton->addTarget(this, [this](Control&) { powerButtonAction(); }, TouchUpInside);
}

// Example: a fan with no speed and no set speed reads "Off - Speed 0".
std::string SmartDeviceCVCell::statusText(const WifiFan& fan) {
  const bool on = fan.speed && *fan.speed >= 1;
  return std::string(on ? "On" : "Off") + " - Speed " + std::to_string(fan.userSetSpeed.value_or(0));
}

void SmartDeviceCVCell::configure(const SmartDeviceObject* item, size_t itemIndex) {
  // A null item clears the name, hides the dot and shows the off icon.
  roomNameLabel->setText(item ? std::optional<std::string>(item->deviceName()) : std::nullopt);
  index = itemIndex;
  // Only a deviceStatus of exactly 1 counts as on.
  const bool on = item && item->deviceStatus() == 1;
  gradientLineView->setHidden(!on);
  if (on) gradientLineView->backgroundColor = Color::green();
  deviceIconImageView->image = Image::named(on ? "wifiFan_on" : "wifiFan_off");
  // Only WifiFan items update the status label and connection mark; for other items they stay as
  // they were.
  if (const auto* fan = dynamic_cast<const WifiFan*>(item)) configureWifiFan(*fan);
}

void SmartDeviceCVCell::configureWifiFan(const WifiFan& fan) {
  deviceStatusLabel->setText(statusText(fan));
  // Without a recent update time the mark shows disconnected on white; the connected branch leaves
  // the background unchanged.
  if (!fan.recentUpdatedTime) {
    bridgeStatusView->backgroundColor = Color::whiteColor();
    bridgeStatusImageView->image = Image::named("fan_disconnected");
  } else {
    bridgeStatusImageView->image = Image::named("fan_connected");
  }
}

void SmartDeviceCVCell::didTapOnMenu() {
  auto d = delegate.lock();
  // index is set only by configure, so a tile that was never configured sends nothing.
  if (index && d) d->didTapMenu(*index);
}

void SmartDeviceCVCell::powerButtonAction() {
  auto d = delegate.lock();
  if (index && d) d->didTapPower(*index);
}
