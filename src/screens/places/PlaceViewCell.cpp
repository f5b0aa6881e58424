/*
 * Builds the room tile in code and switches it between two looks. configure shows a room with
 * counts, and setRoomName shows a plain named tile. The constructor makes the views and two
 * constraints, then styles and empties them through awakeFromNib. configure picks the icon suffix,
 * colours and constraint constants from the counts, and both calls set which of the menu, dot and
 * status line show.
 */
#include "screens/places/PlaceViewCell.hpp"

#include "platform/ui/Image.hpp"
#include "screens/places/RoomTexts.hpp"
#include "utilities/ColorHelpers.hpp"
#include "utilities/ViewStyles.hpp"

using namespace platform::ui;

PlaceViewCell::PlaceViewCell()
    : imageView(std::make_shared<ImageView>()),
      textLabel(std::make_shared<Label>()),
      statusLabel(std::make_shared<Label>()),
      menuButton(std::make_shared<Button>()),
      statusDot_(std::make_shared<View>(Rect{0, 0, 7, 7})) {
  // Width 7 matches the dot's frame; configure drops it to 0 and the label's leading gap from 15
  // to 8.5 when no load is on.
  statusWidthConstraint = LayoutConstraint::make(statusDot_.get(), LayoutAttribute::Width, LayoutRelation::Equal,
                                                 nullptr, LayoutAttribute::NotAnAttribute, 1, 7);
  statusLblLeadingCnstrnt = LayoutConstraint::make(statusLabel.get(), LayoutAttribute::Leading, LayoutRelation::Equal,
                                                   statusDot_.get(), LayoutAttribute::Trailing, 1, 15);
  for (auto view : std::initializer_list<std::shared_ptr<View>>{imageView, textLabel, statusDot_, statusLabel, menuButton})
    contentView()->addSubview(view);
  menuButton->accessibilityLabel = "Menu";
  // statusView only observes the dot; statusDot_ owns it.
  statusView = statusDot_;
  // Called here so a tile built in code gets the same style and empty texts as one from a nib.
  awakeFromNib();
}

void PlaceViewCell::awakeFromNib() {
  CollectionViewCell::awakeFromNib();
  applyTileStyle(*this);
  // Half the 7-point width, 3.5, makes the dot round.
  statusDot_->layer().cornerRadius = statusDot_->frame().width() / 2;
  statusDot_->setClipsToBounds(true);
  statusDot_->setHidden(true);
  textLabel->setText("");
  statusLabel->setText("");
}

std::string PlaceViewCell::tileName(const std::string& name) { return room_texts::joinedWords(name); }

void PlaceViewCell::configure(const std::string& iconBaseName, const std::string& roomName, int64_t loadsOn,
                              int64_t loads) {
  // The "_on" icon is the default; with loadsOn 0 and loads 0 neither branch runs, so the label
  // text, colours and constraints keep their last values but stay hidden.
  imageView->image = Image::named(iconBaseName + "_on");
  const std::string counts = " Active / " + std::to_string(loads) + " Devices";
  // loadsOn 0 and loads 3 give "0 Active / 3 Devices", a grey name, the "_off" icon and a
  // collapsed dot.
  if (loadsOn == 0 && loads >= 1) {
    statusLabel->setText("0" + counts);
    statusWidthConstraint->constant = 0.0;
    statusLblLeadingCnstrnt->constant = 8.5;
    textLabel->textColor = Color::gray();
    imageView->image = Image::named(iconBaseName + "_off");
    menuButton->setImage(Image::named("more_inactive"));
  } else if (loadsOn >= 1 && loads >= 1) {
    // loadsOn 2 and loads 5 give "2 Active / 5 Devices" with the green dot shown.
    statusLabel->setText(std::to_string(loadsOn) + counts);
    statusDot_->backgroundColor = colorFromHex(kActiveDot);
    statusWidthConstraint->constant = 7.0;
    statusLblLeadingCnstrnt->constant = 15.0;
    textLabel->textColor = Color::black();
    imageView->image = Image::named(iconBaseName + "_on");
    menuButton->setImage(Image::named("more_active"));
  }
  // Every call sets what shows of the status, so that a reused tile keeps
  // nothing of its last room (a Smart Loads tile hides the menu and the
  // status line; a room with loads on shows the dot).
  menuButton->setHidden(false);
  statusLabel->setHidden(loads < 1);
  // The dot needs both counts at least 1; loadsOn 1 with loads 0 hides it as well as the label.
  statusDot_->setHidden(loadsOn < 1 || loads < 1);
  textLabel->setText(tileName(roomName));
}

void PlaceViewCell::setRoomName(const std::string& imageName, const std::string& roomName) {
  textLabel->setText(tileName(roomName));
  imageView->image = Image::named(imageName);
  // setRoomName hides all three; a later configure shows the menu again.
  menuButton->setHidden(true);
  statusDot_->setHidden(true);
  statusLabel->setHidden(true);
}
