#pragma once
// Chooses the type (and so the icon) of a room or a load from a fixed grid:
// 14 room types or 23 load types, the current one outlined. Saving writes the
// type with the item's name to the cache, then on the item, and tells the
// delegate false. The stored type is kept unless the user picked a new one. Scene
// "DeviceTypeViewController", opened with open(). Main thread; the write runs on the cache queue.
//
// A closed cache or a failed write is a failure: the item keeps its type and
// the screen stays open and says so.
#include <memory>
#include <string>

#include "app/model/Device.hpp"
#include "app/model/Place.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CollectionView.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/common/SuccessAlertStruct.hpp"

class DeviceTypeCVCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "DeviceTypeCVCell";
  DeviceTypeCVCell();
  const char* kind() const override { return "DeviceTypeCVCell"; }
  std::shared_ptr<platform::ui::ImageView> iconImageView;
  std::shared_ptr<platform::ui::Label> nameLabel;
  void configure(const std::string& imageName, bool isSelected);
  bool selectedType = false;
};

class DeviceTypeViewController : public BaseViewController,
                                 public platform::ui::CollectionViewDataSource,
                                 public platform::ui::CollectionViewDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "DeviceTypeViewController";
  static constexpr const char* kNotSavedMessage = "The icon could not be saved. Please try again";
  // Presents the type choice of `room` (or of the load `device`) full screen over
  // `opener`; `delegate` hears of a save. Nothing opens without an item.
  static std::shared_ptr<DeviceTypeViewController> open(platform::ui::ViewController& opener, std::shared_ptr<Room> room,
                                    std::weak_ptr<EditSucessDelegate> delegate, bool animated);
  static std::shared_ptr<DeviceTypeViewController> open(platform::ui::ViewController& opener, std::shared_ptr<Device> device,
                                    std::weak_ptr<EditSucessDelegate> delegate, bool animated);
  const char* kind() const override { return "DeviceTypeViewController"; }

  std::string selectedType;
  bool typeChosen = false;
  std::weak_ptr<platform::ui::Label> titleLable;
  std::weak_ptr<platform::ui::CollectionView> collectionView;
  std::weak_ptr<platform::ui::Button> saveButton;
  int type = 0;  // 0 a room, 1 a load

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void saveButtonAction();

  int numberOfItemsInSection(platform::ui::CollectionView&, int) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(platform::ui::CollectionView&,
                                                                  const platform::ui::IndexPath&) override;
  void didSelectItemAt(platform::ui::CollectionView&, const platform::ui::IndexPath&) override;
  std::optional<platform::ui::Size> sizeForItemAt(platform::ui::CollectionView&, const platform::ui::IndexPath&) override;

  // The room it types (a blank one for a load) and whom it tells, as it was
  // opened.
  const std::shared_ptr<Room>& room() const { return room_; }
  const std::weak_ptr<EditSucessDelegate>& delegate() const { return delegate_; }

 private:
  template <typename Editor, typename Item>
  friend std::shared_ptr<Editor> presentItemEditor(platform::ui::ViewController& opener, std::shared_ptr<Item> item,
                                                   std::weak_ptr<EditSucessDelegate> delegate, bool animated);
  std::string entry(int row) const;
  static std::shared_ptr<DeviceTypeViewController> instantiate();

  std::shared_ptr<Room> room_ = std::make_shared<Room>();
  std::shared_ptr<Device> device_ = std::make_shared<Device>();
  std::weak_ptr<EditSucessDelegate> delegate_;
};
