/*
 * Lets the user pick the icon type of a room or a device from a grid and store it. The open
 * overloads present it for a room or a device; viewDidLoad chooses room mode (type 0, kRoomTypes)
 * or device mode (type 1, kLoadTypes) from which item has a non-empty uuid. A tap stores the entry
 * in selectedType, sets typeChosen and reloads the grid; Save writes the item's name with the
 * chosen type through CacheManager and, once stored, updates the model on the main queue,
 * dismisses and tells the delegate.
 */
#include "screens/places/DeviceTypeViewController.hpp"

#include "screens/places/ItemEditorOpening.hpp"
#include "cache/CacheManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/ui/Image.hpp"
#include "screens/places/TypeNames.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/ColorHelpers.hpp"
#include "utilities/Helper.hpp"

using namespace platform::ui;

DeviceTypeCVCell::DeviceTypeCVCell() {
  setReuseIdentifier(kReuseIdentifier);
  iconImageView = std::make_shared<ImageView>();
  nameLabel = std::make_shared<Label>();
  contentView()->addSubview(iconImageView);
  contentView()->addSubview(nameLabel);
  contentView()->backgroundColor = Color::whiteColor();
}

// The label shows the image name as given, suffix included; a selected cell gets the blue border,
// others a faint white one.
void DeviceTypeCVCell::configure(const std::string& imageName, bool isSelected) {
  iconImageView->image = Image::named(imageName);
  nameLabel->setText(imageName);
  selectedType = isSelected;
  layer().borderWidth = 1.5;
  layer().borderColor = isSelected ? colorFromHex("#465AEF") : Color::white(0.67, 0.3);
}

std::shared_ptr<DeviceTypeViewController> DeviceTypeViewController::instantiate() {
  return instantiateScene<DeviceTypeViewController>();
}

std::shared_ptr<DeviceTypeViewController> DeviceTypeViewController::open(ViewController& opener, std::shared_ptr<Room> room,
                                    std::weak_ptr<EditSucessDelegate> delegate, bool animated) {
  return presentItemEditor<DeviceTypeViewController>(opener, std::move(room), std::move(delegate), animated);
}

std::shared_ptr<DeviceTypeViewController> DeviceTypeViewController::open(ViewController& opener, std::shared_ptr<Device> device,
                                    std::weak_ptr<EditSucessDelegate> delegate, bool animated) {
  return presentItemEditor<DeviceTypeViewController>(opener, std::move(device), std::move(delegate), animated);
}

void DeviceTypeViewController::loadView() {
  ViewController::loadView();
  auto back = std::make_shared<Button>();
  back->setTitle("< Back");
  back->addTarget(this, [this](Control&) { dismiss(false); }, TouchUpInside);
  auto title = std::make_shared<Label>();
  auto grid = std::make_shared<CollectionView>(Rect{0, 0, 375, 600}, nullptr);
  grid->registerClass<DeviceTypeCVCell>(DeviceTypeCVCell::kReuseIdentifier);
  auto save = std::make_shared<Button>();
  save->setTitle("Save");
  save->addTarget(this, [this](Control&) { saveButtonAction(); }, TouchUpInside);
  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{back, title, grid, save})
    view()->addSubview(v);
  titleLable = title;
  collectionView = grid;
  saveButton = save;
}

void DeviceTypeViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  // Both room_ and device_ are dereferenced, so both must be set; if both carry a uuid the device
  // checks run last and device mode wins.
  if (room_->uuid && !room_->uuid->empty()) {
    type = 0;
    // selectedType starts as the normalised stored type, but cellForItemAt only reads it once
    // typeChosen is set.
    if (room_->roomType) selectedType = normalisedType(*room_->roomType);
    if (auto title = titleLable.lock()) title->setText("Edit Room Icon");
  }
  if (device_->uuid && !device_->uuid->empty()) {
    type = 1;
    if (device_->deviceType) selectedType = normalisedType(*device_->deviceType);
    if (auto title = titleLable.lock()) title->setText("Edit Device Icon");
  }
  view()->backgroundColor = Color::whiteColor();
  if (auto grid = collectionView.lock()) {
    grid->setDataSource(weakAs<CollectionViewDataSource>());
    grid->setDelegate(weakAs<CollectionViewDelegate>());
    grid->reloadData();
  }
  if (auto save = saveButton.lock()) save->layer().cornerRadius = 10;
}

void DeviceTypeViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  AnalyticsManager::shared().logScreenView("Halvern_ChangeDeviceType", "DeviceTypeViewController");
}

std::string DeviceTypeViewController::entry(int row) const {
  // Out-of-range rows and any type other than 0 or 1 give an empty string, which callers take as
  // no entry.
  if (type == 0 && row >= 0 && static_cast<size_t>(row) < kRoomTypes.size()) return std::string(kRoomTypes[row]);
  if (type == 1 && row >= 0 && static_cast<size_t>(row) < kLoadTypes.size()) return std::string(kLoadTypes[row]);
  return {};
}

int DeviceTypeViewController::numberOfItemsInSection(CollectionView&, int) {
  return type == 0 ? static_cast<int>(kRoomTypes.size()) : type == 1 ? static_cast<int>(kLoadTypes.size()) : 0;
}

std::shared_ptr<CollectionViewCell> DeviceTypeViewController::cellForItemAt(CollectionView& grid, const IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<DeviceTypeCVCell>(grid.dequeueReusableCell(DeviceTypeCVCell::kReuseIdentifier, path));
  if (!cell) return std::make_shared<CollectionViewCell>();
  const std::string name = entry(path.item());
  if (name.empty()) return cell;
  // Before any tap the item's stored type is compared with the raw entry; after one, selectedType
  // is.
  const std::string current =
      typeChosen ? selectedType : (type == 1 ? device_->deviceType.value_or("") : room_->roomType.value_or(""));
  const bool selected = current == name;
  // A selected entry shows its normalised name with "_on", the others with "_off".
  cell->configure(normalisedType(name) + (selected ? "_on" : "_off"), selected);
  return cell;
}

void DeviceTypeViewController::didSelectItemAt(CollectionView& grid, const IndexPath& path) {
  const std::string name = entry(path.item());
  if (name.empty()) return;
  selectedType = name;
  typeChosen = true;
  grid.reloadData();
}

std::optional<Size> DeviceTypeViewController::sizeForItemAt(CollectionView& grid, const IndexPath&) {
  const double w = grid.frame().width();
  // Example: a grid 375 wide gives cells about 85.2 by 95.2, so four cells take about 341 of the
  // 375 points in a row.
  return Size{w / 4.4, w / 4.4 + 10};
}

void DeviceTypeViewController::saveButtonAction() {
  // Any type other than 0 saves as a device.
  const bool isLoad = type != 0;
  const auto& uuid = isLoad ? device_->uuid : room_->uuid;
  const auto& name = isLoad ? device_->name : room_->name;
  // Without a pick the stored type is written back as it is.
  const std::optional<std::string> stored = isLoad ? device_->deviceType : room_->roomType;
  const std::optional<std::string> chosen = typeChosen && !selectedType.empty() ? std::optional(selectedType) : stored;
  // Without a uuid, a name or any type to write, Save returns silently.
  if (!uuid || !name || !chosen) return;
  // A closed cache shows kNotSavedMessage and nothing is written.
  if (!CacheManager::shared().isOpen()) return Helper::showToast(kNotSavedMessage);
  // The completion holds this strong pointer, keeping the controller alive until the write reports
  // back.
  std::shared_ptr<DeviceTypeViewController> self = std::static_pointer_cast<DeviceTypeViewController>(shared_from_this());
  auto written = [self, isLoad, chosen](bool ok) {
    // The result is handled on the main queue; the model is changed only after a successful write,
    // so a failure leaves it and the screen as they were.
    platform::DispatchQueue::main().async([self, isLoad, chosen, ok] {
      if (!ok) return Helper::showToast(kNotSavedMessage);
      if (isLoad) self->device_->deviceType = chosen;
      else self->room_->roomType = chosen;
      // The delegate is taken before dismiss, then told after it, with false.
      auto told = self->delegate_.lock();
      self->dismiss(false);
      if (told) told->editDidSucceed(false);
    });
  };
  if (isLoad) CacheManager::shared().updateDeviceName(*uuid, *name, *chosen, written);
  else CacheManager::shared().updateRoomName(*uuid, *name, *chosen, written);
}
