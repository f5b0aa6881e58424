/*
 * Builds the Care pages' two row kinds in code: a card for one Care room and the empty-state row.
 * The nib registration ties the room row's reuse identifier to a factory, awakeFromNib styles the
 * card and schedules the status band's mask, and configure sets icon, menu image, name colour and
 * the on/off text from a room and its count of loads that are on. The card's menu button reports
 * back through a weak delegate.
 */
#include "screens/places/CareRoomTableViewCell.hpp"

#include "platform/Dispatch.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Layer.hpp"
#include "platform/ui/Nib.hpp"
#include "screens/places/RoomTexts.hpp"
#include "screens/places/SwitchboardCommands.hpp"

using namespace platform::ui;
using platform::whileAlive;

// Registers a factory under the row's reuse identifier, the same string CareRoomsViewController
// passes to registerNib.
static const NibRegistration kCareRoomTableViewCellNib(CareRoomTableViewCell::kReuseIdentifier,
                                                       [] { return std::make_shared<CareRoomTableViewCell>(); });

CareRoomTableViewCell::CareRoomTableViewCell()
    : TableViewCell(CellStyle::Default, kReuseIdentifier),
      cellView(std::make_shared<View>()),
      roomNameLabel(std::make_shared<Label>()),
      roomPic(std::make_shared<ImageView>()),
      roomStatusView(std::make_shared<View>()),
      statusLabel(std::make_shared<Label>()),
      configButton(std::make_shared<Button>()) {
  for (auto v : std::initializer_list<std::shared_ptr<View>>{roomPic, roomNameLabel, statusLabel, configButton})
    cellView->addSubview(v);
  cellView->addSubview(roomStatusView);
  contentView()->addSubview(cellView);
  // The press is forwarded only while a delegate is still held; cellForRowAt sets it to the rooms
  // controller each time the row is filled.
  configButton->addTarget(this, [this](Control&) {
    if (auto d = menuButtonDelegate.lock()) d->menuButtonPressed(*this);
  }, TouchUpInside);
}

void CareRoomTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  backgroundColor = Color::systemGroupedBackground();
  contentView()->backgroundColor = Color::systemGroupedBackground();
  // Left unclipped so the card's shadow, drawn with a 4-point radius, can show past the cell's
  // bounds.
  layer().masksToBounds = false;
  cellView->layer().cornerRadius = 6;
  cellView->backgroundColor = Color::whiteColor();
  cellView->layer().shadowColor = Color::rgb255(78, 97, 128);
  cellView->layer().shadowOpacity = 0.2;
  cellView->layer().shadowRadius = 4;
  cellView->layer().shadowOffset = {1, 0.8};
  selectionStyle = CellSelectionStyle::None;
  platform::DispatchQueue::main().asyncAfter(
      kStatusShapeDelaySeconds, whileAlive(this, [](CareRoomTableViewCell& self) { self.shapeStatusView(); }));
}

void CareRoomTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const Rect b = bounds();
  // Example: a row of 375 by 140 gives a content frame at 10, 10 of 355 by 120.
  contentView()->setFrame({b.x() + 10, b.y() + 10, b.width() - 20, b.height() - 20});
}

void CareRoomTableViewCell::shapeStatusView() {
  const Rect band = roomStatusView->frame();
  auto mask = std::make_shared<ShapeLayer>();
  mask->frame = band;  // bounds of the band's size, centred on the band
  mask->path = BezierPath::roundedRect(band, BottomLeft | BottomRight, Size{6, 6});
  roomStatusView->layer().mask = mask;
}

std::string CareRoomTableViewCell::statusText(int64_t loadsOn, int64_t loads) {
  // Mixed case: with 2 of 5 loads on the text is "2 Devices On, 3 Devices Off"; zero on, including
  // a room with no loads, falls to the Off form.
  if (loadsOn >= 1 && loadsOn != loads)
    return std::to_string(loadsOn) + " Devices On, " + std::to_string(loads - loadsOn) + " Devices Off";
  if (loadsOn >= 1) return std::to_string(loads) + " Devices On";
  return std::to_string(loads) + " Devices Off";
}

void CareRoomTableViewCell::configure(const Room& room, int64_t loadsOn) {
  // A room without a type returns before anything is set, so a reused row keeps what it showed
  // before.
  if (!room.roomType) return;
  const std::string base = room_texts::iconBase(room.roomType);
  const int64_t loads = switchboard_commands::loadCount(room);
  const bool on = loadsOn >= 1;
  roomPic->image = Image::named(base + (on ? "_on" : "_off"));
  configButton->setImage(Image::named(on ? "more_active" : "more_inactive"));
  roomNameLabel->textColor = on ? Color::black() : Color::gray();
  statusLabel->setText(statusText(loadsOn, loads));
  if (room.name) roomNameLabel->setText(room_texts::blankLedWords(*room.name));
}

CarePlaceholderTableViewCell::CarePlaceholderTableViewCell()
    : TableViewCell(CellStyle::Default, kReuseIdentifier),
      placeHolderImageView(std::make_shared<ImageView>()),
      placeHolderLabel(std::make_shared<Label>()),
      addButton(std::make_shared<Button>()) {
  contentView()->addSubview(placeHolderImageView);
  contentView()->addSubview(placeHolderLabel);
  contentView()->addSubview(addButton);
  placeHolderImageView->image = Image::named("careEmptyState");
  contentView()->backgroundColor = Color::systemGroupedBackground();
}
