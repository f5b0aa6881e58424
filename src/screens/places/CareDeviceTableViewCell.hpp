/*
 * Declares the Care load tile and the table row that hosts a grid of them. The row implements the
 * collection view's data source and delegate and both event delegates. Tiles report to the row,
 * and the row reports to the page that configured it. Every delegate link is a weak_ptr and keeps
 * nothing alive.
 */
#pragma once
// A Care devices section's row: a grid of load tiles, two per line, and the
// tile itself (icon, name, "On"/"Off", status line, connection dot, menu).
// A tap on a tile asks the Care tab to switch the load. Main thread.
#include <memory>
#include <vector>

#include "app/model/Device.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CollectionView.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "screens/places/CarePresenter.hpp"

// Tile height in points, shared by the grid's item size and the page's row-height sum.
inline constexpr double careTileHeight = 110;

// Receives a tile's menu tap, along with the tile's device.
class DeviceMenuPressedDelegate {
 public:
  virtual ~DeviceMenuPressedDelegate() = default;
  virtual void deviceMenuPressed(const std::shared_ptr<Device>& device) = 0;
};

class CareDeviceCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  // The row registers and dequeues tiles with this identifier.
  static constexpr const char* kReuseIdentifier = "CareDeviceCollectionViewCell";
  CareDeviceCollectionViewCell();
  const char* kind() const override { return "CareDeviceCollectionViewCell"; }

  std::shared_ptr<platform::ui::ImageView> deviceIconImageView;
  std::shared_ptr<platform::ui::Label> deviceNameLabel;
  std::shared_ptr<platform::ui::Label> deviceStatusLabel;
  std::shared_ptr<platform::ui::Button> menuActionButton;
  std::shared_ptr<platform::ui::View> gradientLineView;
  std::shared_ptr<platform::ui::View> bridgeStatusView;
  std::weak_ptr<DeviceMenuPressedDelegate> menuButtonDelegate;
  std::weak_ptr<PowerOnRoomOrDeviceDelegate> powerOnDelegate;
  // Held strongly; it is the device from the last configure call, or null when that call passed
  // null.
  std::shared_ptr<Device> selectedDevice;

  void awakeFromNib() override;
  void configure(const std::shared_ptr<Device>& device);
  void didTapOnMenu();

 private:
  void applyGradient();
};

class CareDeviceTableViewCell : public platform::ui::TableViewCell,
                                public platform::ui::CollectionViewDataSource,
                                public platform::ui::CollectionViewDelegate,
                                public DeviceMenuPressedDelegate,
                                public PowerOnRoomOrDeviceDelegate {
 public:
  // The page registers and dequeues rows with this identifier.
  static constexpr const char* kReuseIdentifier = "CareDeviceTableViewCell";
  CareDeviceTableViewCell();
  const char* kind() const override { return "CareDeviceTableViewCell"; }

  std::shared_ptr<platform::ui::CollectionView> collectionView;
  // One tile per entry, with the item index matching the vector index; configure replaces it as a
  // whole.
  std::vector<std::shared_ptr<Device>> devices;
  std::weak_ptr<DeviceMenuPressedDelegate> menuButtonDelegate;
  // Receives taps on whole tiles and the relayed power-on calls.
  std::weak_ptr<PowerOnRoomOrDeviceDelegate> powerOnDevOrRoomDelegate;

  // Stores the loads and redraws the grid on the next turn of the main queue.
  void configure(const std::optional<std::vector<std::shared_ptr<Device>>>& loads);

  int numberOfItemsInSection(platform::ui::CollectionView&, int) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(platform::ui::CollectionView&,
                                                                  const platform::ui::IndexPath&) override;
  std::optional<platform::ui::Size> sizeForItemAt(platform::ui::CollectionView&,
                                                  const platform::ui::IndexPath&) override;
  std::optional<platform::ui::EdgeInsets> insetForSectionAt(platform::ui::CollectionView&, int) override;
  std::optional<double> minimumLineSpacingForSectionAt(platform::ui::CollectionView&, int) override;
  void didSelectItemAt(platform::ui::CollectionView&, const platform::ui::IndexPath&) override;

  void deviceMenuPressed(const std::shared_ptr<Device>& device) override;
  void powerOn(const std::shared_ptr<Room>& room, const std::shared_ptr<Device>& device) override;
};
