/*
 * Builds the empty-state grid cell and fills it with one of two fixed contents. The constructor
 * creates the picture, text and button and adds them to the content view, so the three members are
 * never null. awakeFromNib styles the button, and configureForDevice or configureForSwitch copies
 * one PlaceHolderContent into the parts.
 */
#include "screens/common/ZonePlaceHolderCVCell.hpp"

#include "platform/ui/Image.hpp"
#include "platform/ui/Layer.hpp"
#include "platform/ui/Nib.hpp"
#include "utilities/ViewStyles.hpp"

using namespace platform::ui;

namespace {
// One empty state: its picture, its text (each ends with a blank, as the
// artwork's layout expects) and the add button's title.
struct PlaceHolderContent {
  const char* imageName;
  const char* text;
  const char* buttonTitle;
};
constexpr PlaceHolderContent kDeviceContent{"smartdevice_placeholder", "No smart device found ", "Add Smart Device"};
constexpr PlaceHolderContent kSwitchContent{"halvern_placeholder", "No smart switch found ", "Add Smart Switch"};

// Sets all three parts each time, so a reused cell shows nothing left over from its other state.
void fillPlaceHolder(ZonePlaceHolderCVCell& cell, const PlaceHolderContent& content) {
  cell.deviceIconImageView->image = Image::named(content.imageName);
  cell.decpLabel->setText(content.text);
  cell.addDeviceButton->setTitle(content.buttonTitle);
}
}  // namespace

// Registers a factory for the cell under its reuse identifier when this file's statics are
// initialised.
static const NibRegistration kZonePlaceHolderNib(ZonePlaceHolderCVCell::kReuseIdentifier,
                                                 [] { return std::make_shared<ZonePlaceHolderCVCell>(); });

ZonePlaceHolderCVCell::ZonePlaceHolderCVCell()
    : deviceIconImageView(std::make_shared<ImageView>()),
      decpLabel(std::make_shared<Label>()),
      addDeviceButton(std::make_shared<Button>()) {
  contentView()->addSubview(deviceIconImageView);
  contentView()->addSubview(decpLabel);
  contentView()->addSubview(addDeviceButton);
}

void ZonePlaceHolderCVCell::awakeFromNib() {
  CollectionViewCell::awakeFromNib();
  addDeviceButton->layer().cornerRadius = 5.0;
  applyShadowStyle(*addDeviceButton);
  addDeviceButton->setClipsToBounds(true);
}

void ZonePlaceHolderCVCell::configureForDevice() { fillPlaceHolder(*this, kDeviceContent); }

void ZonePlaceHolderCVCell::configureForSwitch() { fillPlaceHolder(*this, kSwitchContent); }
