/*
 * A scan-list row whose shadowed card holds the device name and a selection button. showSelected
 * switches the button between a filled blue tick ("Selected") and a white circle checkbox
 * ("Select").
 */
#include "setup/mesh/ScanTableViewCell.hpp"

#include "platform/ui/Image.hpp"
#include "utilities/ColorHelpers.hpp"
#include "utilities/ViewStyles.hpp"

using namespace platform::ui;

ScanTableViewCell::ScanTableViewCell() : TableViewCell(CellStyle::Default, kReuseIdentifier) {
  auto card = std::make_shared<View>();
  auto name = std::make_shared<Label>();
  auto box = std::make_shared<Button>();
  card->addSubview(name);
  card->addSubview(box);
  contentView()->addSubview(card);
  applyCardShadow(*card);
  backgroundColor = Color::clear();
  nameLabel = name;
  selectionButton = box;
  customView = card;
}

// Both branches set the tint, image, title and background, so a reused cell should get this call
// for every row it shows.
void ScanTableViewCell::showSelected(bool selected) {
  auto box = selectionButton.lock();
  if (!box) return;
  if (selected) {
    box->backgroundColor = colorFromHex("#3b7cff");
    // Half the current width makes the button a circle, for example radius 12 for a 24-point
    // width. This relies on the frame already being laid out.
    box->layer().cornerRadius = box->frame().size.width / 2;
    box->setClipsToBounds(true);
    box->contentMode = ContentMode::ScaleAspectFit;
    box->tintColor = Color::whiteColor();
    box->setImage(Image::named("tick"));
    box->setTitle("Selected");
  } else {
    box->tintColor = Color::blue();
    box->setImage(Image::named("checkboxcircle"));
    box->setTitle("Select");
    box->backgroundColor = Color::whiteColor();
  }
}
