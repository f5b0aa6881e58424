/*
 * Builds the empty-state grid cell. The constructor creates the picture, the text and the add
 * button and places them in the content view; configureForSwitch or configureForDevice then fills
 * all three with the switch or the smart-device empty state. Calling either method again replaces
 * every value the other set, so a reused cell can switch between the two states.
 */
#include "screens/home/ZonePlaceHolderCVCell.hpp"

#include "platform/ui/Image.hpp"

using namespace platform::ui;

ZonePlaceHolderCVCell::ZonePlaceHolderCVCell()
    : placeHolderImageView(std::make_shared<ImageView>()),
      placeHolderLabel(std::make_shared<Label>()),
      addDeviceButton(std::make_shared<Button>()) {
  contentView()->addSubview(placeHolderImageView);
  contentView()->addSubview(placeHolderLabel);
  contentView()->addSubview(addDeviceButton);
}

void ZonePlaceHolderCVCell::configureForSwitch() {
  placeHolderImageView->image = Image::named("switchEmptyState");
  placeHolderLabel->setText("No Switches Added? Start Adding Switches");
  addDeviceButton->setTitle("Add Switches");
}

void ZonePlaceHolderCVCell::configureForDevice() {
  placeHolderImageView->image = Image::named("smartdevice_placeholder");
  placeHolderLabel->setText("No smart device found ");
  addDeviceButton->setTitle("Add Smart Device");
}
