/*
 * Draws one Care load as a tile and lays out the tiles of one section as a grid inside a table
 * row. The row owns a collection view, keeps the section's loads in devices, and acts as its data
 * source and delegate. Each tile it dequeues gets the row as its menu and power-on delegate and is
 * configured with the load at that index. A tile's menu tap and a tap on a whole tile both travel
 * up through the row to the row's own weakly held delegates, so the page decides what happens.
 */
#include "screens/places/CareDeviceTableViewCell.hpp"

#include "connectivity/BLEManager.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/WiFiManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/Image.hpp"
#include "screens/places/RoomTexts.hpp"
#include "utilities/ColorHelpers.hpp"

using namespace platform::ui;
using platform::runOnMainWhileAlive;

CareDeviceCollectionViewCell::CareDeviceCollectionViewCell()
    : deviceIconImageView(std::make_shared<ImageView>()),
      deviceNameLabel(std::make_shared<Label>()),
      deviceStatusLabel(std::make_shared<Label>()),
      menuActionButton(std::make_shared<Button>()),
      gradientLineView(std::make_shared<View>(Rect{0, 0, 60, 3})),
      bridgeStatusView(std::make_shared<View>(Rect{0, 0, 8, 8})) {
  for (auto v : std::initializer_list<std::shared_ptr<View>>{deviceIconImageView, deviceNameLabel, deviceStatusLabel,
                                                             menuActionButton, gradientLineView, bridgeStatusView})
    contentView()->addSubview(v);
  // The tile is built in code, so the setup in awakeFromNib is run here by hand.
  awakeFromNib();
}

void CareDeviceCollectionViewCell::awakeFromNib() {
  CollectionViewCell::awakeFromNib();
  layer().masksToBounds = false;
  layer().cornerRadius = 6;
  backgroundColor = Color::whiteColor();
  layer().shadowColor = Color::black();
  layer().shadowOpacity = 0.2;
  layer().shadowRadius = 5;
  layer().shadowOffset = {1, 1};
  // Half the 8-point width makes the dot round: a radius of 4.
  bridgeStatusView->layer().cornerRadius = bridgeStatusView->frame().width() / 2;
  // Removing this target first keeps a repeated awakeFromNib from attaching a second menu handler.
  menuActionButton->removeTarget(this);
  menuActionButton->addTarget(this, [this](Control&) { didTapOnMenu(); }, TouchUpInside);
}

void CareDeviceCollectionViewCell::configure(const std::shared_ptr<Device>& device) {
  // Stored before the null check, so a null device changes what the menu reports while the earlier
  // texts stay on screen.
  selectedDevice = device;
  if (!device) return;
  deviceNameLabel->setText(device->name);
  // Any non-zero status counts as on.
  const bool on = device->status != 0;
  deviceStatusLabel->setText(on ? "On" : "Off");
  // Without a deviceType, the icon, menu image, colours, status line and dot keep whatever an
  // earlier configure left on a reused tile.
  if (!device->deviceType) return;
  const std::string base = room_texts::iconBase(device->deviceType);
  if (on) {
    menuActionButton->setImage(Image::named("more_active"));
    deviceNameLabel->textColor = Color::black();
    applyGradient();
  } else {
    menuActionButton->setImage(Image::named("more_inactive"));
    deviceNameLabel->textColor = Color::gray();
    // Walks a copy of the sublayer list, since removeFromSuperlayer changes the list; this strips
    // the gradient an earlier on-state added.
    for (auto sub : std::vector<std::shared_ptr<Layer>>(gradientLineView->layer().sublayers())) sub->removeFromSuperlayer();
    gradientLineView->backgroundColor = Color::lightGray();
  }
  auto& connectivity = ConnectivityManager::shared();
  // The dot is green when either wifiManager.isGWConncted or bleManager.isBridgeConnected is set,
  // and red otherwise.
  const bool connected = connectivity.wifiManager.isGWConncted || connectivity.bleManager.isBridgeConnected;
  bridgeStatusView->backgroundColor = connected ? Color::green() : Color::red();
  // The icon name is the type's base name with "_on" or "_off" appended.
  deviceIconImageView->image = Image::named(base + (on ? "_on" : "_off"));
}

void CareDeviceCollectionViewCell::applyGradient() {
  auto& line = gradientLineView->layer();
  line.cornerRadius = 1.4;
  line.masksToBounds = true;
  auto gradient = std::make_shared<GradientLayer>();
  // The gradient takes the line's bounds at this moment, 60 by 3 as built.
  gradient->frame = gradientLineView->bounds();
  // The last stop is the third colour made fully transparent, so the line fades out at its end.
  gradient->colors = {colorFromHex("#00BB43"), colorFromHex("#00D04B"), colorFromHex("#0AF58D"),
                      colorFromHex("#0AF58D").withAlphaComponent(0)};
  line.addSublayer(gradient);
  gradientLineView->backgroundColor = Color::whiteColor();
}

void CareDeviceCollectionViewCell::didTapOnMenu() {
  // Reports the last configured device, which may be null.
  if (auto d = menuButtonDelegate.lock()) d->deviceMenuPressed(selectedDevice);
}

CareDeviceTableViewCell::CareDeviceTableViewCell()
    : TableViewCell(CellStyle::Default, kReuseIdentifier),
      collectionView(std::make_shared<CollectionView>(Rect{0, 0, 375, 240}, std::make_shared<CollectionViewFlowLayout>())) {
  contentView()->addSubview(collectionView);
  // Must match the identifier cellForItemAt dequeues with.
  collectionView->registerClass<CareDeviceCollectionViewCell>(CareDeviceCollectionViewCell::kReuseIdentifier);
  backgroundColor = Color::systemGroupedBackground();
  collectionView->backgroundColor = Color::systemGroupedBackground();
}

void CareDeviceTableViewCell::configure(const std::optional<std::vector<std::shared_ptr<Device>>>& loads) {
  // An absent list becomes empty, giving a grid with no tiles.
  devices = loads.value_or(std::vector<std::shared_ptr<Device>>{});
  // Needs the row to be owned by a shared_ptr; the collection view holds it only weakly.
  auto self = std::static_pointer_cast<CareDeviceTableViewCell>(shared_from_this());
  collectionView->setDataSource(std::weak_ptr<CollectionViewDataSource>(self));
  collectionView->setDelegate(std::weak_ptr<CollectionViewDelegate>(self));
  // The reload waits for a later turn of the main queue and is dropped if the row is gone by then.
  runOnMainWhileAlive(self, [](CareDeviceTableViewCell& cell) {
    cell.collectionView->isScrollEnabled = false;
    cell.collectionView->reloadData();
  });
}

int CareDeviceTableViewCell::numberOfItemsInSection(CollectionView&, int) { return static_cast<int>(devices.size()); }

std::shared_ptr<CollectionViewCell> CareDeviceTableViewCell::cellForItemAt(CollectionView& grid, const IndexPath& path) {
  auto tile = std::dynamic_pointer_cast<CareDeviceCollectionViewCell>(
      grid.dequeueReusableCell(CareDeviceCollectionViewCell::kReuseIdentifier, path));
  // A wrong cell type or an index past the loads gives a blank cell instead of a tile.
  if (!tile || path.item() >= static_cast<int>(devices.size())) return std::make_shared<CollectionViewCell>();
  auto self = std::static_pointer_cast<CareDeviceTableViewCell>(shared_from_this());
  // The row becomes the tile's delegate, so tile events pass through the row before reaching the
  // page.
  tile->menuButtonDelegate = std::weak_ptr<DeviceMenuPressedDelegate>(self);
  tile->powerOnDelegate = std::weak_ptr<PowerOnRoomOrDeviceDelegate>(self);
  tile->configure(devices[path.item()]);
  return tile;
}

std::optional<Size> CareDeviceTableViewCell::sizeForItemAt(CollectionView& grid, const IndexPath&) {
  // Width over 2.25 fits two tiles on a line: on a 375-point grid each is 166.7 wide, 333.3 in
  // all, plus the 10-point insets on both sides.
  return Size{grid.frame().width() / 2.25, careTileHeight};
}

std::optional<EdgeInsets> CareDeviceTableViewCell::insetForSectionAt(CollectionView&, int) {
  return EdgeInsets{10, 10, 5, 10};
}

// The 10 points between lines match the 10 per line in the page's row height.
std::optional<double> CareDeviceTableViewCell::minimumLineSpacingForSectionAt(CollectionView&, int) { return 10; }

void CareDeviceTableViewCell::didSelectItemAt(CollectionView&, const IndexPath& path) {
  if (path.item() < 0 || path.item() >= static_cast<int>(devices.size())) return;
  // A tap on a tile asks for that load alone; the room is passed as null.
  if (auto d = powerOnDevOrRoomDelegate.lock()) d->powerOn(nullptr, devices[path.item()]);
}

// This relay and powerOn below forward tile events unchanged to the row's own delegates; nothing
// happens when those are gone.
void CareDeviceTableViewCell::deviceMenuPressed(const std::shared_ptr<Device>& device) {
  if (auto d = menuButtonDelegate.lock()) d->deviceMenuPressed(device);
}

void CareDeviceTableViewCell::powerOn(const std::shared_ptr<Room>& room, const std::shared_ptr<Device>& device) {
  if (auto d = powerOnDevOrRoomDelegate.lock()) d->powerOn(room, device);
}
